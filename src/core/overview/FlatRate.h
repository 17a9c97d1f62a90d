#pragma once

#include "common/WholeKm.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The flat-rate value of a company car's private use against the logbook value, for one year.
// An estimate for orientation: the rates follow German income tax law, the rest is the user's.
namespace FlatRate {

enum class Antrieb { Verbrenner, PluginHybrid, Elektro };

// "Verbrenner", "Plug-in-Hybrid", "Elektro": the names shown and stored.
QString antriebName(Antrieb antrieb);
std::optional<Antrieb> antriebFromName(const QString &name);

// The years the rate table covers.
inline constexpr int firstYear = 2013;
inline constexpr int lastYear = 2026;

// The share of the list price the monthly rates are taken from: the whole, a half or a quarter.
struct Rate
{
    int divisor = 1; // 1, 2 or 4
    QString basis; // in words, with the law it comes from
};

// The rate for a car used in `year`, first registered or acquired on `acquired`, with the
// list price `listPriceCents`; or, in `why`, the German reason there is none.
struct RateLookup
{
    std::optional<Rate> rate;
    QString why;
};
RateLookup rateFor(int year, Antrieb antrieb, const QDate &acquired, qint64 listPriceCents);

struct Inputs
{
    qint64 listPriceCents = 0;
    Antrieb antrieb = Antrieb::Verbrenner;
    QDate acquired;
    int wayKm = 0; // home to first place of work
    int months = 12; // months of the year the car was available
    qint64 costsCents = 0; // all vehicle costs of the year
};

struct Comparison
{
    bool flatComputed = false;
    bool logbookComputed = false;
    qint64 baseEuros = 0; // the list price the rates apply to, in full hundreds
    qint64 privatePerMonthCents = 0;
    qint64 wayPerMonthCents = 0;
    qint64 flatCents = 0; // the year's flat-rate value, private use and way to work
    qint64 logbookCents = 0; // the year's costs times the private share
    // Each line a result with its formula in words; the reasons where a value is missing.
    QStringList lines;
};

// `privatKm` and `gesamtKm` are the year's kilometres from the logbook.
Comparison compare(
    const Inputs &in, int year, const WholeKm::Number &privatKm, const WholeKm::Number &gesamtKm);

} // namespace FlatRate
