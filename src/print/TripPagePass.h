#pragma once

#include "common/Result.h"
#include "print/TripPage.h"

#include <QString>
#include <QStringList>
#include <functional>

class OpenLogbook;
class PrintSelection;
class TextLineCounter;
class fahrt;

// The pass over the trips that cuts the selected ones into trip pages: running
// numbers, odometer column, row heights and the page breaks at the page-height
// share. Only one page of rows is held at a time.
class TripPagePass
{
public:
    static constexpr int rowHeightMin = 500;
    static constexpr int lineHeight = 250; // half the minimum row height
    static constexpr int breakLength = 18;

    // Called with each full page; returning false stops the pass (a printer failure).
    using PageSink = std::function<bool(const TripPage &)>;

    static QStringList headerTexts();
    static QString pageHeader(const QString &printDate, const QString &kennzeichen, int page);
    // The limit in twips the table's height may reach before a new page starts.
    static double pageHeightLimit(double paperHeightTwips, const QString &printSetting);
    static QString breakLongText(const QString &text, int n = breakLength);
    // The nine cells of a trip row.
    static std::array<QString, 9> rowCells(
        const fahrt &trip, int rowNumber, double odometer, double distance, bool suppressTime);
    // Grows from the minimum height by whole lines of the place and purpose cells.
    static int rowHeight(const std::array<QString, 9> &cells, const std::array<int, 9> &widths,
        const TextLineCounter &counter);

    // Runs the pass and hands every page to `sink`; fails when the sink fails. The
    // values must have passed PrintDataCheck.
    static bool run(const OpenLogbook &logbook, const PrintSelection &selection,
        const QString &printDate, double paperHeightTwips, const TextLineCounter &counter,
        const PageSink &sink);
};
