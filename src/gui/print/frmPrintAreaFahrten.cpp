/*
 * Lays out and paints the trip pages. The constructor fixes a header, a rule and a hidden
 * fingerprint line, and sets up a two-row, nine-column grid. setValues runs the trip page pass,
 * loads each page into the grid and sends it to the target as its own document, holding each page
 * back until the next is known. paintGrid draws cell text row by row and then the silver grid
 * lines. pageCount runs the same pass only to count pages.
 */
#include "print/frmPrintAreaFahrten.h"

#include "common/NumberText.h"
#include "model/OpenLogbook.h"
#include "print/GridTextMeasure.h"
#include "print/PageText.h"
#include "print/PrintBorder.h"
#include "print/PrintTarget.h"
#include "print/TripPagePass.h"
#include "print/frmPrintArea.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>

// The grid's room on the form must equal the table room the page pass plans with, or page breaks
// would not match what is drawn.
static_assert(
    frmPrintAreaFahrten::heightTwips - frmPrintAreaFahrten::gridTop == TripPagePass::tableRoom);

namespace {
const QColor silver(0xC0, 0xC0, 0xC0);

QFont tableFont()
{
    return PageText::font(QStringLiteral("Arial"), 9);
}

// Number, distance and odometer: a number broken over two lines reads as two numbers.
bool isNumberColumn(int col)
{
    return col == 0 || col == 7 || col == 8;
}

// Draws each line of a number cell on one line: into the cell's padding when it is
// too wide for the inner width, and in a smaller font when it is wider than the cell.
void drawUnbroken(QPainter &painter, const QRectF &cell, const QString &text, const QFont &font)
{
    constexpr double edge = 8; // keeps the text off the grid lines
    QString t = text;
    // Line breaks are unified so that splitting leaves no stray carriage returns.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetricsF metrics(font);
    double y = cell.top() + PageText::cellPaddingTop;
    for (const QString &line : t.split(QLatin1Char('\n'))) {
        // Lines starting below the cell are dropped rather than drawn outside it.
        if (y >= cell.bottom())
            break;
        const double advance = metrics.horizontalAdvance(line);
        double x = cell.left() + PageText::cellPaddingX;
        if (advance > cell.width() - 2 * PageText::cellPaddingX) {
            x = cell.left() + edge;
            const double room = cell.width() - 2 * edge;
            if (advance > room) {
                QFont smaller = font;
                // The pixel size scales by room over advance; for example, 30 px with a room of
                // 600 and an advance of 800 gives 22.
                smaller.setPixelSize(
                    std::max(1, static_cast<int>(font.pixelSize() * room / advance)));
                painter.save();
                painter.setFont(smaller);
                painter.drawText(QPointF(x, y + metrics.ascent()), line);
                painter.restore();
                // The unshrunk font's line spacing keeps following lines where they would be
                // without shrinking.
                y += metrics.lineSpacing();
                continue;
            }
        }
        painter.drawText(QPointF(x, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}
} // namespace

frmPrintAreaFahrten::frmPrintAreaFahrten()
    : m_printGrid(2, 9)
{
    PageElement header;
    header.name = QStringLiteral("header");
    header.left = 120;
    header.top = 240;
    header.width = 6375;
    header.height = 255;
    header.fontFamily = QStringLiteral("MS Sans Serif");
    header.fontPt = 8.25;
    header.singleLine = true;
    PageElement line;
    line.kind = PageElement::Kind::Line;
    line.name = QStringLiteral("Line1");
    line.left = 120;
    line.top = 480;
    line.width = 10680 - 120;
    PageElement fingerprint;
    fingerprint.name = QStringLiteral("fingerprint");
    fingerprint.left = 120;
    fingerprint.top = 510;
    fingerprint.width = 10680 - 120;
    fingerprint.height = 200;
    fingerprint.fontPt = 7.5;
    fingerprint.alignRight = true;
    fingerprint.shrinkToFit = true; // one line below the header, every character of it
    fingerprint.visible = false;
    // Order matters: setValues and showPage reach the header as index 0 and the fingerprint as
    // index 2.
    m_elements << header << line << fingerprint;

    m_printGrid.setRedraw(false); // never shown in a view
    m_gridFont = tableFont();
    m_printGrid.setFont(m_gridFont);
    m_printGrid.setRowHeightMin(TripPagePass::rowHeightMin);
    m_printGrid.setWordWrap(true);
    m_printGrid.setLeft(gridLeft);
    m_printGrid.setWidth(gridWidth);
}

bool frmPrintAreaFahrten::setValues(OpenLogbook &logbook, const PrintSelection &selection,
    const QString &printDate, PrintTarget &target, const std::function<bool()> &pagePrinted,
    const QString &fingerprint)
{
    // The stop flag is reset so a form reused for another run does not report an old stop.
    m_stopped = false;
    const GridTextMeasure measure(m_gridFont);
    // Each page is printed once the next one is known, so the last one can show the
    // fingerprint.
    std::optional<TripPage> pending;
    // Only the last page shows the fingerprint, and only when it is not empty.
    const auto printPending = [&](bool last) {
        m_elements[2].text = fingerprint;
        m_elements[2].visible = last && !fingerprint.isEmpty();
        showPage(*pending);
        if (!printPage(logbook, target))
            return false;
        // Without a callback, the run is never stopped.
        m_stopped = pagePrinted && !pagePrinted();
        return !m_stopped;
    };
    // Returning false from the callback ends the pass. With pages A, B and C, A is held when it
    // arrives, B's arrival prints A, C's arrival prints B, and C is printed after the pass as the
    // last page.
    const bool ok = TripPagePass::run(logbook, selection, printDate, target.paperHeightTwips(),
        measure, [&](const TripPage &page) {
            if (pending && !printPending(false))
                return false;
            pending = page;
            return true;
        });
    if (!ok)
        return false;
    // A selection with no trip pages prints nothing and succeeds.
    return !pending || printPending(true);
}

int frmPrintAreaFahrten::pageCount(
    const OpenLogbook &logbook, const PrintSelection &selection, double paperHeightTwips)
{
    const GridTextMeasure measure(tableFont());
    int pages = 0;
    // Counting needs no print date, and the pass's result is not needed for a count.
    TripPagePass::run(
        logbook, selection, QString(), paperHeightTwips, measure, [&](const TripPage &) {
            ++pages;
            return true;
        });
    return pages;
}

void frmPrintAreaFahrten::showPage(const TripPage &page)
{
    m_elements[0].text = page.header;

    GridModel &g = m_printGrid;
    // The grid is cut back to its two fixed rows before the page's trip rows are appended.
    g.setRows(2);
    g.Clear();
    const QStringList headers = TripPagePass::headerTexts();
    for (int c = 0; c < 9; ++c) {
        g.setTextMatrix(0, c, headers[c]);
        g.setCellBold(0, c, true);
        g.setColWidth(c, page.columnWidths[static_cast<size_t>(c)]);
    }
    g.setRowHeight(0, page.headerRowHeight);
    // Row 1 gets zero height, so paintGrid skips it.
    g.setRowHeight(1, 0);

    for (const TripPageRow &r : page.rows) {
        const int row = g.AddItem(r.cells[0]);
        for (int c = 1; c < 9; ++c)
            g.setTextMatrix(row, c, r.cells[static_cast<size_t>(c)]);
        g.setRowAlignment(row, GridModel::LeftTop);
        g.setRowHeight(row, r.height);
        if (r.struck)
            g.setRowStrikeThrough(row, true);
    }
    // The grid's height comes from the page the pass measured, not from the rows' sum here.
    g.setHeight(page.gridHeight());
}

bool frmPrintAreaFahrten::printPage(OpenLogbook &logbook, PrintTarget &target)
{
    // Elements and grid move right for this page only; the second call moves them back. The grid
    // width is narrowed only when the border setting yields a width, rounded half to even.
    frmPrintArea::moveAllElementsXPixel(m_elements, &m_printGrid, logbook, false);
    if (const auto narrowed = PrintBorder::narrowedGridWidth(logbook.printLeftBorderSetting))
        m_printGrid.setWidth(static_cast<int>(NumberText::roundHalfEven(*narrowed)));
    // Each trip page is a document of its own at the target.
    const bool ok = target.beginDocument() && target.drawPage(*this) && target.endDocument();
    frmPrintArea::moveAllElementsXPixel(m_elements, &m_printGrid, logbook, true);
    return ok;
}

void frmPrintAreaFahrten::paint(QPainter &painter) const
{
    painter.fillRect(QRectF(QPointF(0, 0), sizeTwips()), Qt::white);
    for (const PageElement &e : m_elements)
        PageText::drawElement(painter, e);
    paintGrid(painter);
}

void frmPrintAreaFahrten::paintGrid(QPainter &painter) const
{
    const GridModel &g = m_printGrid;
    // The grid is placed at its own left edge but always at the form's fixed grid top.
    const QRectF area(g.Left(), gridTop, g.Width(), g.Height());
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);

    // Fonts by bold (bit 0) and strike-through (bit 1).
    std::array<QFont, 4> fonts;
    // QFontMetricsF has no default constructor, so the array starts from copies that the loop then
    // replaces.
    std::array<QFontMetricsF, 4> metrics { QFontMetricsF(m_gridFont), QFontMetricsF(m_gridFont),
        QFontMetricsF(m_gridFont), QFontMetricsF(m_gridFont) };
    for (int i = 0; i < 4; ++i) {
        fonts[i] = g.Font();
        fonts[i].setBold(i & 1);
        fonts[i].setStrikeOut(i & 2);
        metrics[i] = QFontMetricsF(fonts[i]);
    }

    painter.setPen(Qt::black);
    int current = -1;
    double y = area.top();
    // The grid's top edge is the first row line; each drawn row adds its bottom edge, while
    // zero-height rows add none.
    QList<double> rowLines { y };
    for (int r = 0; r < g.Rows(); ++r) {
        const int h = g.RowHeight(r);
        if (h == 0)
            continue;
        double x = area.left();
        for (int c = 0; c < g.Cols(); ++c) {
            const int w = g.ColWidth(c);
            if (w == 0)
                continue;
            const QString text = g.TextMatrix(r, c);
            if (!text.isEmpty()) {
                // The font index combines the flags; for example, a bold struck cell gives 1 | 2 =
                // 3.
                const int f = (g.cellBold(r, c) ? 1 : 0) | (g.cellStrikeThrough(r, c) ? 2 : 0);
                // The painter's font is only changed when the index differs from the last one set.
                if (f != current) {
                    painter.setFont(fonts[f]);
                    current = f;
                }
                const double inner = w - 2 * PageText::cellPaddingX;
                // Rows 0 and 1 are the header rows, so only trip rows get unbroken number cells.
                if (r >= 2 && isNumberColumn(c)) {
                    drawUnbroken(painter, QRectF(x, y, w, h), text, fonts[f]);
                    x += w;
                    continue;
                }
                const QStringList lines = PageText::wrap(text, metrics[f], fonts[f], inner);
                const Qt::Alignment a = GridModel::toQtAlignment(g.cellAlignment(r, c));
                double top = y + PageText::cellPaddingTop;
                // Vertical centring splits the spare height; for example, h = 600 with two lines
                // of spacing 200 puts the text 100 below the row top.
                if (a & Qt::AlignVCenter)
                    top = y + (h - lines.size() * metrics[f].lineSpacing()) / 2;
                PageText::drawLines(painter,
                    QRectF(x + PageText::cellPaddingX, top, inner, y + h - top), lines, metrics[f],
                    (a & Qt::AlignRight) != 0);
            }
            x += w;
        }
        y += h;
        rowLines << y;
    }

    // Grid lines are drawn after all text, in silver at 15 twips, spanning the whole width and
    // height of the drawn rows.
    painter.setPen(QPen(silver, 15));
    double x = area.left();
    QList<double> colLines { x };
    // Zero-width columns still add a line, drawn at the same x as their neighbour.
    for (int c = 0; c < g.Cols(); ++c) {
        x += g.ColWidth(c);
        colLines << x;
    }
    for (double ly : rowLines)
        painter.drawLine(QPointF(colLines.first(), ly), QPointF(colLines.last(), ly));
    for (double lx : colLines)
        painter.drawLine(QPointF(lx, rowLines.first()), QPointF(lx, rowLines.last()));
    // Restoring also removes the grid clip, so later drawing is not cut to the grid area.
    painter.restore();
}
