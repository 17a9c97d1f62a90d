#pragma once

#include <QString>
#include <array>
#include <optional>

// The extra left margin of the printout: a share (0..100 %) of 765 twips by which
// every element of a page moves right, and what it does to the trip table.
class PrintBorder
{
public:
    static constexpr double fullShift = 765;

    // `printLeftBorderSetting` as a number; nothing when it does not read.
    static std::optional<double> percent(const QString &setting);
    // The setting as the print run keeps it: "0" when it does not read.
    static QString normalised(const QString &setting);
    // 765 x setting / 100, unrounded; 0 when the setting does not read.
    static double shiftUnrounded(const QString &setting);
    // The shift in whole twips, halves to the even neighbour.
    static int shift(const QString &setting);

    // Width of each place column: 1971 up to a shift of 222, narrower above.
    static int placeWidth(double shiftUnrounded);
    static std::array<int, 9> columnWidths(double shiftUnrounded);
    // The trip table's width for a setting above 0, so its right edge stays at 10695.
    static std::optional<double> narrowedGridWidth(const QString &setting);
};
