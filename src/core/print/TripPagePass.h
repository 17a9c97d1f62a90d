#pragma once

#include "common/Result.h"
#include "common/WholeKm.h"
#include "print/TripPage.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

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
    // The table's height the trip page form can show: from the table's top to the
    // form's bottom edge.
    static constexpr int tableRoom = 15630 - 720;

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
    static std::array<QString, 9> rowCells(
        const fahrt &trip, int rowNumber, const QString &odometerCell, bool suppressTime);
    // "before CR LF after": the odometer column of a trip of `entfernung` that ends at `after`,
    // every digit written out.
    static QString odometerCell(const WholeKm::Number &after, const QString &entfernung);
    // Grows from the minimum height by whole lines of the place and purpose cells.
    static int rowHeight(const std::array<QString, 9> &cells, const std::array<int, 9> &widths,
        const TextLineCounter &counter);

    // Cuts a row too tall for any page into pieces of whole lines of its place and
    // purpose cells: the first piece takes `firstLines` lines and keeps the other
    // cells, every further piece at most `linesPerPage`.
    static std::vector<TripPageRow> splitRow(const TripPageRow &row,
        const std::array<int, 9> &widths, const TextLineCounter &counter, int firstLines,
        int linesPerPage);

    // Runs the pass and hands every page to `sink`; fails when the sink fails. The
    // values must have passed PrintDataCheck.
    static bool run(const OpenLogbook &logbook, const PrintSelection &selection,
        const QString &printDate, double paperHeightTwips, const TextLineCounter &counter,
        const PageSink &sink);
};
