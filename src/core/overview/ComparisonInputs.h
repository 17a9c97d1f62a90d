#pragma once

#include "overview/FlatRate.h"

#include <QString>
#include <optional>

class KFZ;

// The inputs of the flat-rate comparison as the user types them: read, checked with a German
// message, and kept with the vehicle of the logbook.
namespace ComparisonInputs {

inline constexpr qint64 maxListPriceCents = 100000000; // 1.000.000,00 €
inline constexpr qint64 maxCostsCents = 100000000; // 1.000.000,00 €
inline constexpr int maxWayKm = 1000;

// A value read, or the German reason it was refused.
template <typename T> struct Read
{
    std::optional<T> value;
    QString error;
};

// Euros in German notation: digits, thousands dots in groups of three, up to two decimals after
// a comma, a "€" after it allowed ("40.000,00", "40000", "40.000 €"). `what` names the field
// in the message ("Der Bruttolistenpreis"). Empty text is refused.
Read<qint64> readMoney(const QString &text, const QString &what, qint64 maxCents);
// Whole kilometres from 0 to maxWayKm; empty text reads as 0.
Read<int> readWayKm(const QString &text);
// dd.mm.yyyy from 1990 on.
Read<QDate> readDate(const QString &text);

// The stored form of an amount: "40000,00".
QString moneyText(qint64 cents);

// The value kept for `year` in a "yyyy:value;yyyy:value" field; empty when there is none.
QString yearValue(const QString &field, int year);
// The field with `value` for `year` (removed when empty), years in order.
QString withYearValue(const QString &field, int year, const QString &value);

// The inputs as the vehicle keeps them for `year`; nothing when one that the flat rate needs
// is missing or does not read. Months default to 12, costs to 0.
std::optional<FlatRate::Inputs> stored(const KFZ &kfz, int year);

} // namespace ComparisonInputs
