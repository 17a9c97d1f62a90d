/*
 * Tests that GridView mirrors GridModel's layout. Column widths and row heights are in twips and
 * are turned into pixels through twipsToPixels, and a size of 0 hides the column or row. View row
 * r shows grid row r + 1, since the header row is not a model row. The hidden state and the
 * selected row follow their rows when the model sorts, whether by moving rows or through a reset.
 */
#include "grid/GridView.h"

#include "grid/GridModel.h"

#include <QHeaderView>
#include <gtest/gtest.h>

TEST(GridView, HiddenRowsAndColumnsStayHiddenWhenRowsMove)
{
    GridModel g(1, 3);
    GridView view;
    view.setGridModel(&g);
    // Width 0 hides column 0.
    g.setColWidth(0, 0);
    g.setColWidth(1, 1440);
    g.setColWidth(2, 720);
    g.addRow({ QStringLiteral("start") });
    // Row 1 ("start") gets height 0 and is hidden as view row 0.
    g.setRowHeight(1, 0);
    for (int i = 1; i <= 5; ++i)
        g.addRow({ QString::number(i), QStringLiteral("20080101000%1").arg(i) });

    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_EQ(view.columnWidth(1), view.twipsToPixels(1440));
    EXPECT_TRUE(view.isRowHidden(0));

    // Grid row 3 holds trip "2", whose key is 200801010002.
    view.setRowSel(3); // the trip "2"
    g.sortByColumn(1, GridModel::NumericDescending);

    // Only the "start" row may be hidden after the sort moves rows, wherever it ends up.
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_EQ(view.isRowHidden(r - 1), g.TextMatrix(r, 0) == QStringLiteral("start")) << r;
    EXPECT_EQ(g.TextMatrix(view.RowSel(), 0), QStringLiteral("2"));

    // One appended row that moves into the middle.
    g.addRow({ QStringLiteral("6"), QStringLiteral("200801010003") });
    g.sortByColumn(1, GridModel::NumericDescending);
    EXPECT_EQ(g.TextMatrix(4, 0), QStringLiteral("6"));
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_EQ(view.isRowHidden(r - 1), g.TextMatrix(r, 0) == QStringLiteral("start")) << r;
    EXPECT_EQ(g.TextMatrix(view.RowSel(), 0), QStringLiteral("2"));

    // A reset (Redraw on again) keeps the hidden row hidden too.
    g.setRedraw(false);
    g.sortByColumn(1, GridModel::NumericAscending);
    g.setRedraw(true);
    EXPECT_TRUE(view.isRowHidden(0));
    EXPECT_FALSE(view.isRowHidden(5));
    // The reset clears the selection.
    EXPECT_EQ(view.RowSel(), 0); // a reset drops the selection
}

TEST(GridView, RowHeightsFollowTheModelInPixels)
{
    GridModel g(3, 2);
    GridView view;
    view.setGridModel(&g);
    g.setRowHeightMin(480);
    EXPECT_EQ(view.rowHeight(0), view.twipsToPixels(480));
    g.setRowHeight(2, 960);
    EXPECT_EQ(view.rowHeight(1), view.twipsToPixels(960));
    // A height of -1 drops the row's own height, so the row falls back to the 480-twip minimum.
    g.setRowHeight(2, -1);
    EXPECT_EQ(view.rowHeight(1), view.twipsToPixels(480));
}
