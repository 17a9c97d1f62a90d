#pragma once

#include "grid/GridModel.h"
#include "print/PageElement.h"
#include "print/PageForm.h"
#include "print/TripPage.h"

#include <QList>

class OpenLogbook;
class PrintSelection;
class PrintTarget;

// The trip page form: a page header, a rule and the table printGrid, filled with
// the rows of one page at a time and printed page by page.
class frmPrintAreaFahrten : public PageForm
{
public:
    static constexpr double widthTwips = 11085;
    static constexpr double heightTwips = 15630;
    static constexpr int gridTop = 720;
    static constexpr int gridLeft = 120;
    static constexpr int gridWidth = 10575;

    frmPrintAreaFahrten();

    // Prints every trip page of the selection, each as a document of its own.
    // False when the target failed.
    bool setValues(OpenLogbook &logbook, const PrintSelection &selection, const QString &printDate,
        PrintTarget &target);

    // Fills the form with one page: newPage, then the page's rows.
    void showPage(const TripPage &page);
    bool printPage(OpenLogbook &logbook, PrintTarget &target);

    const GridModel &printGrid() const { return m_printGrid; }
    const QList<PageElement> &elements() const { return m_elements; }

    QSizeF sizeTwips() const override { return { widthTwips, heightTwips }; }
    void paint(QPainter &painter) const override;

private:
    void paintGrid(QPainter &painter) const;

    QList<PageElement> m_elements; // header and Line1
    GridModel m_printGrid;
    QFont m_gridFont;
};
