/*
 * Converts the left-border setting into a shift in twips and into the narrowed trip-table columns
 * that follow from it.
 */
#include "print/PrintBorder.h"

#include "common/NumberText.h"

std::optional<double> PrintBorder::percent(const QString &setting)
{
    return NumberText::toNumber(setting);
}

QString PrintBorder::normalised(const QString &setting)
{
    return percent(setting) ? setting : QStringLiteral("0");
}

double PrintBorder::shiftUnrounded(const QString &setting)
{
    return fullShift * percent(setting).value_or(0) / 100.0;
}

int PrintBorder::shift(const QString &setting)
{
    // Example: "50" gives 382.5 unrounded, which rounds to the even 382.
    return static_cast<int>(NumberText::roundHalfEven(shiftUnrounded(setting)));
}

int PrintBorder::placeWidth(double s)
{
    if (s <= 222)
        return 1971;
    // Above 222, each place column loses half the extra shift: 422 gives 1971 - 100 = 1871.
    return static_cast<int>(NumberText::roundHalfEven(1971 - (s - 222) / 2));
}

std::array<int, 9> PrintBorder::columnWidths(double s)
{
    const int place = placeWidth(s);
    return { 404, 232, 1025, 1025, place, place, 1911, 1024, 1010 };
}

std::optional<double> PrintBorder::narrowedGridWidth(const QString &setting)
{
    const auto p = percent(setting);
    if (!p || *p <= 0)
        return std::nullopt;
    // A setting of 0, below 0 or unreadable keeps the full width; 100 gives 10575 - 765 = 9810.
    return 10575 - fullShift * *p / 100.0;
}
