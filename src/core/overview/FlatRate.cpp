#include "overview/FlatRate.h"

#include "overview/OverviewFormat.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace FlatRate {

namespace {

using OverviewFormat::grouped;
using OverviewFormat::money;

// One rate of the table: for the years of use `fromYear`..`toYear`, a drive, a first
// registration or acquisition from `acquiredFrom` to `acquiredTo` (yyyymmdd) and a list price
// of at most `priceLimitEuros` (0: any), the monthly rates are taken from 1/`divisor` of the
// list price. The first row that fits counts.
struct RateRow
{
    int fromYear;
    int toYear;
    Antrieb antrieb;
    int acquiredFrom;
    int acquiredTo;
    qint64 priceLimitEuros;
    int divisor;
    const char16_t *basis;
};

// The figures as German income tax law sets them, § 6 Abs. 1 Nr. 4 Satz 2 EStG (private use,
// 1 % of the list price per month) with § 8 Abs. 2 Satz 2 and 3 EStG (employees; the way to
// work at 0.03 % per km and month of the same list price), as amended up to mid-2025.
constexpr RateRow rateTable[] = {
    // Combustion engine: the whole list price, unchanged since 1996.
    { 2013, 2026, Antrieb::Verbrenner, 0, 99991231, 0, 1, u"der volle Bruttolistenpreis" },
    // Electric, acquired in 2019, in 2019: half (Satz 2 Nr. 1 as enacted by the
    // Jahressteuergesetz 2018); the quarter only applies from 2020.
    { 2019, 2019, Antrieb::Elektro, 20190101, 20191231, 0, 2,
        u"die Hälfte des Bruttolistenpreises (Elektrofahrzeug, angeschafft 2019)" },
    // Electric without CO2 emission, acquired 2019 to 2023, list price at most 60,000 euros:
    // a quarter from 2020 (Satz 2 Nr. 2, Gesetz zur weiteren steuerlichen Förderung der
    // Elektromobilität of December 2019; limit raised from 40,000 to 60,000 euros from 2020 by
    // the Zweites Corona-Steuerhilfegesetz of June 2020).
    { 2020, 2026, Antrieb::Elektro, 20190101, 20231231, 60000, 4,
        u"ein Viertel des Bruttolistenpreises (Elektrofahrzeug, angeschafft 2019 bis 2023, "
        u"Listenpreis höchstens 60.000 €)" },
    // Acquired from 2024: limit 70,000 euros (Wachstumschancengesetz of March 2024).
    { 2024, 2026, Antrieb::Elektro, 20240101, 20250630, 70000, 4,
        u"ein Viertel des Bruttolistenpreises (Elektrofahrzeug, angeschafft ab 2024, "
        u"Listenpreis höchstens 70.000 €)" },
    // Acquired from July 2025: limit 100,000 euros (Gesetz für ein steuerliches
    // Investitionssofortprogramm of July 2025).
    { 2025, 2026, Antrieb::Elektro, 20250701, 20301231, 100000, 4,
        u"ein Viertel des Bruttolistenpreises (Elektrofahrzeug, angeschafft ab Juli 2025, "
        u"Listenpreis höchstens 100.000 €)" },
    // Electric above the limit: half (Satz 2 Nr. 1 for acquisitions 2019 to 2021, Nr. 3 for
    // 2022 to 2024, Nr. 4 for 2025 to 2030).
    { 2020, 2026, Antrieb::Elektro, 20190101, 20301231, 0, 2,
        u"die Hälfte des Bruttolistenpreises (Elektrofahrzeug über der Preisgrenze für ein "
        u"Viertel)" },
    // Plug-in hybrids: half when CO2 at most 50 g/km or an electric range of at least 40 km
    // (acquired 2019 to 2021, Satz 2 Nr. 1), 60 km (2022 to 2024, Nr. 3), 80 km (2025 to 2030,
    // Nr. 4).
    { 2019, 2026, Antrieb::PluginHybrid, 20190101, 20211231, 0, 2,
        u"die Hälfte des Bruttolistenpreises (Plug-in-Hybrid, angeschafft 2019 bis 2021, sofern "
        u"höchstens 50 g CO₂/km oder mindestens 40 km elektrische Reichweite)" },
    { 2022, 2026, Antrieb::PluginHybrid, 20220101, 20241231, 0, 2,
        u"die Hälfte des Bruttolistenpreises (Plug-in-Hybrid, angeschafft 2022 bis 2024, sofern "
        u"höchstens 50 g CO₂/km oder mindestens 60 km elektrische Reichweite)" },
    { 2025, 2026, Antrieb::PluginHybrid, 20250101, 20301231, 0, 2,
        u"die Hälfte des Bruttolistenpreises (Plug-in-Hybrid, angeschafft 2025 bis 2030, sofern "
        u"höchstens 50 g CO₂/km oder mindestens 80 km elektrische Reichweite)" },
};

int dayNumber(const QDate &d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

qint64 roundedCents(double value)
{
    return static_cast<qint64>(std::llround(value));
}

QString monthsText(int months)
{
    return months == 1 ? u"1 Monat"_s : u"%1 Monate"_s.arg(months);
}

} // namespace

QString antriebName(Antrieb antrieb)
{
    switch (antrieb) {
    case Antrieb::Verbrenner:
        return u"Verbrenner"_s;
    case Antrieb::PluginHybrid:
        return u"Plug-in-Hybrid"_s;
    case Antrieb::Elektro:
        return u"Elektro"_s;
    }
    return QString();
}

std::optional<Antrieb> antriebFromName(const QString &name)
{
    for (Antrieb a : { Antrieb::Verbrenner, Antrieb::PluginHybrid, Antrieb::Elektro }) {
        if (antriebName(a) == name)
            return a;
    }
    return std::nullopt;
}

RateLookup rateFor(int year, Antrieb antrieb, const QDate &acquired, qint64 listPriceCents)
{
    if (year < firstYear || year > lastYear) {
        return { std::nullopt,
            u"Für das Jahr %1 enthält die Tabelle der Pauschalsätze keine Werte (sie reicht von "
            u"%2 bis %3); die Pauschale wird nicht geschätzt."_s.arg(year)
                .arg(firstYear)
                .arg(lastYear) };
    }
    if (!acquired.isValid())
        return { std::nullopt, u"Das Datum der Erstzulassung oder Anschaffung fehlt."_s };
    if (acquired.year() > year) {
        return { std::nullopt,
            u"Das Fahrzeug wurde erst am %1 zugelassen oder angeschafft; für %2 gibt es keine "
            u"Pauschale."_s.arg(acquired.toString(u"dd.MM.yyyy"_s))
                .arg(year) };
    }
    const int day = dayNumber(acquired);
    for (const RateRow &row : rateTable) {
        if (year < row.fromYear || year > row.toYear || row.antrieb != antrieb
            || day < row.acquiredFrom || day > row.acquiredTo)
            continue;
        if (row.priceLimitEuros > 0 && listPriceCents > row.priceLimitEuros * 100)
            continue;
        return { Rate { row.divisor, QString::fromUtf16(row.basis) }, QString() };
    }
    if (antrieb != Antrieb::Verbrenner && acquired.year() < 2019) {
        return { std::nullopt,
            u"Bei Elektro- und Hybridfahrzeugen, die vor 2019 zugelassen oder angeschafft "
            u"wurden, mindert sich der Listenpreis um die Kosten des Batteriesystems; diese "
            u"Minderung rechnet die Auswertung nicht, die Pauschale wird nicht geschätzt."_s };
    }
    return { std::nullopt,
        u"Für diese Angaben enthält die Tabelle der Pauschalsätze keinen Satz; die Pauschale "
        u"wird nicht geschätzt."_s };
}

Comparison compare(
    const Inputs &in, int year, const WholeKm::Number &privatKm, const WholeKm::Number &gesamtKm)
{
    Comparison c;
    const RateLookup lookup = rateFor(year, in.antrieb, in.acquired, in.listPriceCents);
    if (lookup.rate) {
        const int divisor = lookup.rate->divisor;
        // Full hundreds of euros of the share of the list price.
        c.baseEuros = in.listPriceCents / (divisor * 10000LL) * 100;
        // 1 % of whole euros is as many cents; 0.03 % per km of full hundreds is exact in cents.
        c.privatePerMonthCents = c.baseEuros;
        c.wayPerMonthCents = c.baseEuros / 100 * 3 * in.wayKm;
        c.flatCents = (c.privatePerMonthCents + c.wayPerMonthCents) * in.months;
        c.flatComputed = true;
        const QString price = money(in.listPriceCents);
        if (divisor == 1) {
            c.lines << u"Listenpreis für die Pauschale: Bruttolistenpreis %1, abgerundet auf volle "
                       u"100 € = %2 €"_s.arg(price, grouped(c.baseEuros));
        } else {
            c.lines << u"Listenpreis für die Pauschale: %1 – also %2 von %3 = %4, abgerundet auf "
                       u"volle 100 € = %5 €"_s.arg(lookup.rate->basis,
                           divisor == 2 ? u"die Hälfte"_s : u"ein Viertel"_s, price,
                           money(in.listPriceCents / divisor), grouped(c.baseEuros));
        }
        c.lines << u"Private Nutzung: 1 % von %1 € = %2 je Monat × %3 = %4"_s.arg(
            grouped(c.baseEuros), money(c.privatePerMonthCents), monthsText(in.months),
            money(c.privatePerMonthCents * in.months));
        if (in.wayKm > 0) {
            c.lines << u"Fahrten zwischen Wohnung und erster Tätigkeitsstätte: 0,03 % von %1 € × "
                       u"%2 km = %3 je Monat × %4 = %5"_s.arg(grouped(c.baseEuros))
                           .arg(in.wayKm)
                           .arg(money(c.wayPerMonthCents), monthsText(in.months),
                               money(c.wayPerMonthCents * in.months));
        } else {
            c.lines << u"Fahrten zwischen Wohnung und erster Tätigkeitsstätte: keine Entfernung "
                       u"angegeben, 0,00 €"_s;
        }
        c.lines << u"Pauschale im Jahr %1: private Nutzung und Arbeitsweg zusammen %2"_s.arg(year)
                       .arg(money(c.flatCents));
    } else {
        c.lines << u"Pauschale: "_s + lookup.why;
    }

    const double all = gesamtKm.toString().toDouble();
    if (all <= 0) {
        c.lines << u"Fahrtenbuch: Im Jahr %1 sind keine Kilometer erfasst; der private Anteil "
                   u"lässt sich nicht berechnen."_s.arg(year);
    } else {
        const double share = privatKm.toString().toDouble() / all;
        c.logbookCents = roundedCents(static_cast<double>(in.costsCents) * share);
        c.logbookComputed = true;
        c.lines << u"Fahrtenbuch: Gesamtkosten %1 × privater Anteil (%2 km privat von %3 km = "
                   u"%4 %) = %5"_s.arg(money(in.costsCents), grouped(privatKm), grouped(gesamtKm),
                       OverviewFormat::oneDecimal(share * 100.0), money(c.logbookCents));
    }

    if (c.flatComputed && c.logbookComputed) {
        const qint64 diff = c.flatCents - c.logbookCents;
        if (diff > 0) {
            c.lines << u"Unterschied: Mit dem Fahrtenbuch ist der zu versteuernde Nutzungswert "
                       u"um %1 niedriger als mit der Pauschale – das Fahrtenbuch lohnt sich."_s.arg(
                           money(diff));
        } else if (diff < 0) {
            c.lines << u"Unterschied: Mit dem Fahrtenbuch ist der zu versteuernde Nutzungswert "
                       u"um %1 höher als mit der Pauschale – die Pauschale ist günstiger."_s.arg(
                           money(-diff));
        } else {
            c.lines << u"Unterschied: Beide Wege ergeben denselben Nutzungswert."_s;
        }
    }
    return c;
}

} // namespace FlatRate
