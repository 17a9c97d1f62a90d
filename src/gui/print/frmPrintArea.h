#pragma once

#include "print/CoverPageContent.h"
#include "print/PageElement.h"
#include "print/PageForm.h"

#include <QList>

class GridModel;
class OpenLogbook;
class PrintSelection;

// The cover page form.
class frmPrintArea : public PageForm
{
public:
    // `fingerprint`: the logbook's check value line, shown below the other elements.
    void populatePrintArea(const OpenLogbook &logbook, const PrintSelection &selection, QDate today,
        const QString &fingerprint = QString());

    // Moves every element of a page form (and its grid) by the border shift. An
    // unreadable printLeftBorderSetting becomes "0" first.
    static void moveAllElementsXPixel(
        QList<PageElement> &elements, GridModel *grid, OpenLogbook &logbook, bool toLeft);
    void moveAllElementsXPixelToRight(OpenLogbook &logbook);
    void moveAllElementsXPixelToLeft(OpenLogbook &logbook);

    const CoverPageContent &content() const { return m_content; }
    const QList<PageElement> &elements() const { return m_elements; }
    const QString &printDate() const { return m_content.printDate; }

    QSizeF sizeTwips() const override;
    void paint(QPainter &painter) const override;

private:
    CoverPageContent m_content;
    QList<PageElement> m_elements;
};
