/*
 * Lays out the trip pages of a printout. Each selected trip becomes a row of nine cells, and its
 * height grows with the lines its place and purpose cells wrap to. Rows collect on the current
 * page until its table crosses the page-height limit. run() walks the trips in sorted order and
 * keeps a running odometer over every trip that is not deleted. It hands each finished page to the
 * sink before opening the next, and a false from the sink ends the pass. A row taller than an
 * empty page is cut by splitRow into pieces that continue over several pages.
 */
#include "print/TripPagePass.h"

#include "common/NumberText.h"
#include "model/OpenLogbook.h"
#include "print/CoverPageContent.h"
#include "print/PrintBorder.h"
#include "print/PrintDataCheck.h"
#include "print/PrintSelection.h"
#include "print/TextLineCounter.h"

#include <algorithm>
#include <cmath>

namespace {
// The line break used inside cells; the printed table starts a new line at every CR LF.
const QString crlf = QStringLiteral("\r\n");
}

QStringList TripPagePass::headerTexts()
{
    return { QStringLiteral("Nr."), QStringLiteral(" "), QStringLiteral("Datum Abfahrt"),
        QStringLiteral("Datum Ankunft"), QStringLiteral("Abfahrtsort"),
        QStringLiteral("Ankunftsort"), QStringLiteral("Fahrtzweck"),
        QStringLiteral("Entfernung (km)"), QStringLiteral("km-") + crlf + QStringLiteral("Stand") };
}

QString TripPagePass::pageHeader(const QString &printDate, const QString &kennzeichen, int page)
{
    QString h
        = QStringLiteral("Rutavo - ") + printDate + QStringLiteral(" - \u00DCbersicht der Fahrten");
    if (!kennzeichen.isEmpty())
        h += QStringLiteral(", ") + kennzeichen;
    return h + QStringLiteral(", Seite ") + QString::number(page);
}

double TripPagePass::pageHeightLimit(double paperHeightTwips, const QString &printSetting)
{
    // Without a readable setting the limit is 80 percent of the paper height. A readable setting
    // is rounded half to even and capped at 100. Example: paper of 16838 twips with "90" gives
    // 15154.2.
    double share = 80;
    if (const auto v = NumberText::toNumber(printSetting))
        share = NumberText::roundHalfEven(*v);
    return paperHeightTwips * std::min(share, 100.0) / 100.0;
}

QString TripPagePass::breakLongText(const QString &text, int n)
{
    // Texts shorter than n characters (17 or fewer by default) stay as they are.
    if (text.size() < n)
        return text;
    const auto spaces = text.count(QLatin1Char(' '));
    // Example with n = 18: a 40-character text stays unchanged with round(40 / 18) = 2 spaces or
    // more. With fewer, a break follows every hyphen, semicolon and comma.
    if (spaces >= NumberText::roundHalfEven(static_cast<double>(text.size()) / n))
        return text; // enough spaces for word wrap
    QString result = text;
    for (const QChar mark : { u'-', u';', u',' })
        result.replace(mark, mark + crlf);
    return result;
}

std::array<QString, 9> TripPagePass::rowCells(
    const fahrt &trip, int rowNumber, double odometer, double distance, bool suppressTime)
{
    // The reading before the trip goes above, the reading after below.
    return rowCells(trip, rowNumber,
        PrintDataCheck::numberText(odometer - distance) + crlf
            + PrintDataCheck::numberText(odometer),
        suppressTime);
}

std::array<QString, 9> TripPagePass::rowCells(
    const fahrt &trip, int rowNumber, const QString &odometerCell, bool suppressTime)
{
    std::array<QString, 9> c;
    c[0] = QString::number(rowNumber);
    c[1] = trip.bolPrivatGridDisplay();
    c[2] = suppressTime ? trip.abfahrtsdatum() : trip.abfahrtsdatum() + crlf + trip.abfahrtszeit();
    c[3] = suppressTime ? trip.ankunftsdatum() : trip.ankunftsdatum() + crlf + trip.ankunftszeit();
    c[4] = breakLongText(trip.abfahrtsort());
    c[5] = breakLongText(trip.ankunftsort());
    c[6] = breakLongText(trip.zweck());
    c[7] = trip.entfernung();
    c[8] = odometerCell;
    return c;
}

QString TripPagePass::odometerCell(const WholeKm::Number &after, const QString &entfernung)
{
    const QString end = after.toString();
    const std::optional<WholeKm::Reading> distance = WholeKm::read(entfernung);
    // A distance that does not read leaves the reading unchanged, so both lines show the end
    // reading.
    if (!distance)
        return end + crlf + end;
    // A distance with a fraction shows the reading before as the difference, with its
    // decimals, where a double holds both numbers exactly.
    if (distance->fraction != WholeKm::Reading::Fraction::None && end.size() < 15) {
        if (const auto d = PrintDataCheck::distance(entfernung); d && std::fabs(*d) < 1e15)
            return PrintDataCheck::numberText(end.toDouble() - *d) + crlf + end;
    }
    // Otherwise the reading before is the negated distance added to the end reading in whole
    // kilometres. Example: end 12345 with "45" gives "12300" over "12345".
    WholeKm::Reading back = *distance;
    back.negative = !distance->negative;
    return back.addedTo(after).toString() + crlf + end;
}

std::vector<TripPageRow> TripPagePass::splitRow(const TripPageRow &row,
    const std::array<int, 9> &widths, const TextLineCounter &counter, int firstLines,
    int linesPerPage)
{
    // Only the departure place, arrival place and purpose columns wrap. The row's line count is
    // that of the longest of them.
    constexpr std::array<int, 3> tall { 4, 5, 6 };
    std::array<QStringList, 3> lines;
    qsizetype total = 0;
    for (size_t i = 0; i < tall.size(); ++i) {
        const auto col = static_cast<size_t>(tall[i]);
        lines[i] = counter.lines(row.cells[col], widths[col]);
        total = std::max(total, lines[i].size());
    }

    std::vector<TripPageRow> pieces;
    qsizetype start = 0;
    // Example: 50 lines with firstLines 10 and linesPerPage 30 give pieces of 10, 30 and 10 lines,
    // 2500, 7500 and 2500 twips tall. A column with fewer lines is empty in the later pieces.
    while (start < total) {
        const qsizetype take
            = std::min<qsizetype>(pieces.empty() ? firstLines : linesPerPage, total - start);
        TripPageRow piece;
        if (pieces.empty()) {
            piece.cells = row.cells; // number, kind, dates, distance and odometer
        } else {
            // A page that starts inside a row says whose row it is.
            piece.cells[0] = row.cells[0];
            // Continuation pieces carry only the number and, in the departure cell, "(Forts.)"
            // over the departure date. Their other cells stay empty apart from the wrapped
            // columns.
            piece.cells[2] = QStringLiteral("(Forts.)") + crlf + row.cells[2].section(crlf, 0, 0);
        }
        for (size_t i = 0; i < tall.size(); ++i)
            piece.cells[static_cast<size_t>(tall[i])] = lines[i].mid(start, take).join(crlf);
        piece.height = std::max(rowHeightMin, lineHeight * static_cast<int>(take));
        piece.struck = row.struck;
        pieces.push_back(std::move(piece));
        start += take;
    }
    return pieces;
}

int TripPagePass::rowHeight(const std::array<QString, 9> &cells, const std::array<int, 9> &widths,
    const TextLineCounter &counter)
{
    // Only a column needing more than the minimum raises the height: three lines need 750 twips,
    // while one or two stay at 500.
    int height = rowHeightMin;
    for (int col : { 4, 5, 6 }) {
        const int needed = lineHeight * counter.lineCount(cells[col], widths[col]);
        if (needed > rowHeightMin && needed > height)
            height = needed;
    }
    return height;
}

bool TripPagePass::run(const OpenLogbook &logbook, const PrintSelection &selection,
    const QString &printDate, double paperHeightTwips, const TextLineCounter &counter,
    const PageSink &sink)
{
    const double limit = pageHeightLimit(paperHeightTwips, logbook.printSetting);
    const bool suppressTime = OpenLogbook::isOn(logbook.settingsSuppressEnterTime);
    const double shift = PrintBorder::shiftUnrounded(logbook.printLeftBorderSetting);

    TripPage page;
    // Each new page gets its number, its header with the plate, no rows, and column widths shifted
    // by the left-border setting.
    auto newPage = [&](int number) {
        page.number = number;
        page.header = pageHeader(printDate, logbook.dasKFZ.kennzeichen(), number);
        page.rows.clear();
        page.columnWidths = PrintBorder::columnWidths(shift);
        page.narrowedWidth = PrintBorder::narrowedGridWidth(logbook.printLeftBorderSetting);
    };

    // Exact whole kilometres: a reading from the file may have more digits than a double.
    WholeKm::Number odometer
        = WholeKm::rounded(logbook.dasKFZ.anfangsKM()).value_or(WholeKm::Number());
    newPage(1);
    int nextPage = 2;
    int rowNumber = 1;
    // An empty page's table is 505 twips (the header row plus 5). emptyHeight keeps that value to
    // decide whether a row fits on any page.
    int gridHeight = page.gridHeight();
    const int emptyHeight = gridHeight;
    // A share above the form's height breaks pages below the form's edge, and rows are
    // cut off there as the print settings warn; pieces of a split row always end
    // within the form.
    const bool limitWithinForm = limit < tableRoom;
    const int pieceEnd = static_cast<int>(std::min(limit, static_cast<double>(tableRoom)));
    constexpr int minPieceLines = rowHeightMin / lineHeight;
    // Split pieces end at the lower of the limit and the form's edge, and each piece has at least
    // two lines, which is the minimum row height. Example: a limit of 13470 gives (13470 − 505) /
    // 250 = 51 lines per continuation page.
    const int linesPerPage = std::max(minPieceLines, (pieceEnd - emptyHeight) / lineHeight);
    // Hands the current page over and opens the next one with its own fresh height. A false from
    // the sink is passed back so that run stops.
    auto nextPageFor = [&] {
        if (!sink(page))
            return false;
        newPage(nextPage++);
        gridHeight = page.gridHeight();
        return true;
    };

    const bool markUnsaved = CoverPageContent::marksUnsaved(logbook);
    const QList<const fahrt *> sorted = logbook.alleFahrten.getSortedFahrten();
    // The odometer advances before the selection check, over every trip that is not deleted and
    // whose distance reads. A selected trip therefore shows its place in the running reading of
    // the whole logbook. Selected deleted trips are printed struck through but not counted.
    for (const fahrt *trip : sorted) {
        if (!trip->bolIsDeleted())
            if (const auto distance = WholeKm::read(trip->entfernung()))
                odometer = distance->addedTo(odometer);
        const auto departure = PrintSelection::readDate(trip->abfahrtsdatum());
        if (!departure || !selection.isSelected(*trip, *departure))
            continue;

        TripPageRow row;
        row.cells = rowCells(
            *trip, rowNumber++, odometerCell(odometer, trip->entfernung()), suppressTime);
        if (markUnsaved && CoverPageContent::isUnsaved(*trip))
            row.cells[0] += QLatin1Char('*');
        row.height = rowHeight(row.cells, page.columnWidths, counter);
        row.struck = trip->bolIsDeleted();

        // A row that would run off the form's bottom moves to a new page when it fits
        // there whole; one taller than the form is continued over as many as it needs.
        if (emptyHeight + row.height > tableRoom) {
            // These are the lines still free above the piece end on this page. With fewer than two
            // on a page that already has rows, the split starts on a new page.
            int first = (pieceEnd - gridHeight) / lineHeight;
            if (first < minPieceLines && !page.rows.empty()) {
                if (!nextPageFor())
                    return false;
                first = linesPerPage;
            }
            std::vector<TripPageRow> pieces = splitRow(
                row, page.columnWidths, counter, std::max(first, minPieceLines), linesPerPage);
            // The last piece is placed like an ordinary row below, while each earlier piece fills
            // a page and sends it.
            row = std::move(pieces.back());
            pieces.pop_back();
            for (TripPageRow &piece : pieces) {
                page.rows.push_back(std::move(piece));
                if (!nextPageFor())
                    return false;
            }
        } else if (limitWithinForm && gridHeight + row.height > tableRoom && !page.rows.empty()) {
            // This applies only when the limit lies within the form. A row that fits an empty page
            // but would cross the form's edge here moves to a new page first; on an empty page it
            // stays anyway.
            if (!nextPageFor())
                return false;
        }
        gridHeight += row.height;
        page.rows.push_back(std::move(row));

        // The row that crosses the limit stays on the page it crossed it on.
        if (gridHeight > limit && !nextPageFor())
            return false;
    }
    // The page in progress is always handed over at the end; with no selected trip, that is page 1
    // without rows.
    return sink(page);
}
