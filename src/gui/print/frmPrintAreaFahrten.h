#pragma once

#include "grid/GridModel.h"
#include "print/PageElement.h"
#include "print/PageForm.h"
#include "print/TripPage.h"

#include <QList>
#include <functional>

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

    // Prints every trip page of the selection, each as a document of its own; the last page
    // shows `fingerprint` between the rule and the table. `pagePrinted` is asked after each
    // page whether to go on. False when the target failed or the run was stopped (then
    // stopped() is true).
    bool setValues(OpenLogbook &logbook, const PrintSelection &selection, const QString &printDate,
        PrintTarget &target, const std::function<bool()> &pagePrinted = {},
        const QString &fingerprint = QString());
    bool stopped() const { return m_stopped; }

    // The number of trip pages the selection takes on paper of this height.
    static int pageCount(
        const OpenLogbook &logbook, const PrintSelection &selection, double paperHeightTwips);

    // Fills the form with one page: newPage, then the page's rows.
    void showPage(const TripPage &page);
    bool printPage(OpenLogbook &logbook, PrintTarget &target);

    const GridModel &printGrid() const { return m_printGrid; }
    const QList<PageElement> &elements() const { return m_elements; }

    QSizeF sizeTwips() const override { return { widthTwips, heightTwips }; }
    void paint(QPainter &painter) const override;

private:
    void paintGrid(QPainter &painter) const;

    QList<PageElement> m_elements; // header, Line1 and the fingerprint of the last page
    GridModel m_printGrid;
    QFont m_gridFont;
    bool m_stopped = false;
};
