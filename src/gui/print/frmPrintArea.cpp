/*
 * Holds the cover page. Populating builds its content from the logbook and selection, adds the
 * fingerprint line and lays the content out into page elements. The static shift moves any list of
 * elements, plus an optional grid, left or right by the border setting, and the trip page form
 * uses it too. Painting fills the page white and draws each element.
 */
#include "print/frmPrintArea.h"

#include "grid/GridModel.h"
#include "model/OpenLogbook.h"
#include "print/CoverPageLayout.h"
#include "print/PageText.h"
#include "print/PrintBorder.h"

#include <QPainter>

void frmPrintArea::populatePrintArea(const OpenLogbook &logbook, const PrintSelection &selection,
    QDate today, const QString &fingerprint)
{
    m_content = CoverPageContent::populate(logbook, selection, today);
    m_content.fingerprint = fingerprint;
    m_elements = CoverPageLayout::elements(m_content);
}

void frmPrintArea::moveAllElementsXPixel(
    QList<PageElement> &elements, GridModel *grid, OpenLogbook &logbook, bool toLeft)
{
    // The normalised setting is written back into the logbook, so later shifts read a valid value.
    logbook.printLeftBorderSetting = PrintBorder::normalised(logbook.printLeftBorderSetting);
    // The same shift with the opposite sign undoes a move; a right move followed by a left move
    // restores every position.
    const int shift = PrintBorder::shift(logbook.printLeftBorderSetting) * (toLeft ? -1 : 1);
    for (PageElement &e : elements)
        e.left += shift; // a line keeps its length, so both ends move
    if (grid)
        grid->setLeft(grid->Left() + shift);
}

void frmPrintArea::moveAllElementsXPixelToRight(OpenLogbook &logbook)
{
    moveAllElementsXPixel(m_elements, nullptr, logbook, false);
}

void frmPrintArea::moveAllElementsXPixelToLeft(OpenLogbook &logbook)
{
    moveAllElementsXPixel(m_elements, nullptr, logbook, true);
}

QSizeF frmPrintArea::sizeTwips() const
{
    return { CoverPageLayout::widthTwips, CoverPageLayout::heightTwips };
}

void frmPrintArea::paint(QPainter &painter) const
{
    // The white fill covers the whole form size before any element is drawn.
    painter.fillRect(QRectF(QPointF(0, 0), sizeTwips()), Qt::white);
    for (const PageElement &e : m_elements)
        PageText::drawElement(painter, e);
}
