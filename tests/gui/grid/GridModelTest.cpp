/*
 * Tests GridModel, a table that keeps a fixed header row 0 in its grid API (Rows, TextMatrix). To
 * item views, that row is header data, so model row r is grid row r + 1. The tests cover text
 * storage and display, numeric sorting with keys beyond 32 bits, stability between equal keys, row
 * formats and heights that travel with their rows, batching of view signals while Redraw is off,
 * and removal of rows. The helpers fill and column build a grid of named rows and read a whole
 * column, header included. QAbstractItemModelTester checks the model's signals and indexes against
 * the item model rules during a mixed sequence of calls.
 */
#include "grid/GridModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A grid with a header row and one row per key in column 1; column 0 names the row.
void fill(GridModel &g, const QStringList &keys)
{
    // setRows(1) drops every row but the header. For keys {"5","1"}, row 1 becomes ("r0","5") and
    // row 2 becomes ("r1","1").
    g.setRows(1);
    for (int i = 0; i < keys.size(); ++i)
        g.addRow({ QStringLiteral("r%1").arg(i), keys[i] });
}

// Row 0 is included, so the list has Rows() entries, starting with the header text.
QStringList column(const GridModel &g, int col)
{
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

} // namespace

TEST(GridModel, KeepsTheItemModelContractThroughEveryOperation)
{
    GridModel g(2, 3);
    // In Fatal mode the first broken model rule ends the run at once.
    QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::Fatal);

    g.setTextMatrix(0, 0, QStringLiteral("Nr."));
    g.setTextMatrix(1, 2, QStringLiteral("a\r\nb"));
    g.AddItem(QStringLiteral("7"));
    g.addRow({ QStringLiteral("3"), QString(), QStringLiteral("x") });
    g.setCellStrikeThrough(2, 1, true);
    g.setRowAlignment(3, GridModel::LeftTop);
    g.sortByColumn(0, GridModel::NumericAscending);
    g.sortByColumn(0, GridModel::NumericDescending);
    g.RemoveItem(1);
    // With Redraw off, the 50 additions and the sort are reported to views only when Redraw is
    // switched on again.
    g.setRedraw(false);
    for (int i = 0; i < 50; ++i)
        g.AddItem(QString::number(i * 7 % 13));
    g.Sort(GridModel::NumericAscending);
    g.setRedraw(true);
    g.Clear();
    g.setRows(2);
    g.setCols(9);
    // Only the header is left, and it is not a model row.
    g.setRows(1);
    EXPECT_EQ(g.rowCount(), 0);
}

TEST(GridModel, AddItemAppendsTheLastRowAndHeaderIsNotAModelRow)
{
    // Two grid rows (header plus one) and nine columns, so the appended item lands in row 2.
    GridModel g(2, 9);
    g.setTextMatrix(0, 0, QStringLiteral("Nr."));
    const int row = g.AddItem(QStringLiteral("12"));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("12"));
    // rowCount excludes the header: Rows() 3 gives rowCount 2.
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr."));
    EXPECT_EQ(g.data(g.index(1, 0)).toString(), QStringLiteral("12"));

    // Removing row 0 does nothing, so the header is never removed.
    g.RemoveItem(0); // the header row stays
    EXPECT_EQ(g.Rows(), 3);
    // Reading outside the grid gives an empty string.
    EXPECT_EQ(g.TextMatrix(9, 9), QString());
}

TEST(GridModel, LineBreaksAreKeptInTheTextAndShownAsNewLines)
{
    GridModel g(2, 3);
    g.setTextMatrix(1, 1, QStringLiteral("05.11.2007\r\n09:30"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("05.11.2007\r\n09:30"));
    // Model index (0,1) is grid cell (1,1); data() shows "\r\n" as "\n" while TextMatrix keeps the
    // stored text.
    EXPECT_EQ(g.data(g.index(0, 1)).toString(), QStringLiteral("05.11.2007\n09:30"));
}

// Twelve-digit keys such as 201001010000 are larger than 4294967295, so the sort must compare
// 64-bit values.
TEST(GridModel, SortsNumericallyBeyond32BitsWithEmptyAsZero)
{
    struct Case
    {
        QStringList keys;
        int order;
        QStringList expected; // column 1 after sorting, header included
    };
    // fill never sets header text, so every expected column starts with an empty string.
    const QString h; // header text of column 1
    // An empty key sorts like 0: first when ascending, last when descending. In the last case
    // "abc" lands after -3 and before 9, where a 0 would fall.
    const QList<Case> cases = {
        { { QStringLiteral("201001010000"), QStringLiteral("200912312359"), QString() },
            GridModel::NumericAscending,
            { h, QString(), QStringLiteral("200912312359"), QStringLiteral("201001010000") } },
        { { QStringLiteral("200912312359"), QString(), QStringLiteral("201001010000") },
            GridModel::NumericDescending,
            { h, QStringLiteral("201001010000"), QStringLiteral("200912312359"), QString() } },
        // 1999 is keyed 2099..., after every key of 2000 to 2098
        { { QStringLiteral("209912310000"), QStringLiteral("209801010000"),
              QStringLiteral("200001010000") },
            GridModel::NumericAscending,
            { h, QStringLiteral("200001010000"), QStringLiteral("209801010000"),
                QStringLiteral("209912310000") } },
        // by value, not by text
        { { QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("-3"),
              QStringLiteral("abc") },
            GridModel::NumericAscending,
            { h, QStringLiteral("-3"), QStringLiteral("abc"), QStringLiteral("9"),
                QStringLiteral("10") } },
    };
    for (const Case &c : cases) {
        GridModel g(1, 2);
        fill(g, c.keys);
        // setCol picks the column that Sort() uses as its key.
        g.setCol(1);
        g.Sort(c.order);
        EXPECT_EQ(column(g, 1), c.expected) << c.keys.join(u',').toStdString();
    }
}

// Many rows with repeating keys across the whole 64-bit range: the order is the stable
// sort's in both directions.
TEST(GridModel, SortOfManyRowsIsStable)
{
    // The pool covers values around 2^32, the largest and nearly smallest 64-bit values, a
    // 20-digit number beyond 64 bits, and empty text.
    const QStringList pool { QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("1"),
        QStringLiteral("200701010815"), QStringLiteral("200701010816"),
        QStringLiteral("209912312359"), QStringLiteral("9223372036854775807"),
        QStringLiteral("-9223372036854775807"), QStringLiteral("99999999999999999999"),
        QStringLiteral("4294967296"), QStringLiteral("-4294967296"), QString() };
    QStringList keys;
    // A fixed seed and the classic rand() multiplier and increment make the 3000 keys the same on
    // every run.
    quint32 seed = 99;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits of the state pick one of the 12 pool entries.
        keys << pool[static_cast<int>((seed >> 16) % pool.size())];
    }
    for (const int order : { GridModel::NumericAscending, GridModel::NumericDescending }) {
        GridModel g(1, 2);
        fill(g, keys);
        g.setCol(1);
        g.Sort(order);

        // The expected order is the list of original indices, stable-sorted by key value; equal
        // keys keep their input order in both directions.
        QList<int> expected;
        for (int i = 0; i < keys.size(); ++i)
            expected << i;
        const auto value = [&](int i) {
            bool ok = false;
            const qlonglong v = keys[i].toLongLong(&ok);
            // A parsable key counts as its value and an empty key as 0. Other text, here only the
            // 20-digit number, counts as the largest value.
            return ok ? v : (keys[i].isEmpty() ? 0 : std::numeric_limits<qlonglong>::max());
        };
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return order == GridModel::NumericAscending ? value(a) < value(b) : value(b) < value(a);
        });
        // The leading empty entry is the header row's name.
        QStringList names { QString() };
        for (const int i : expected)
            names << QStringLiteral("r%1").arg(i);
        EXPECT_EQ(column(g, 0), names) << order;
    }
}

TEST(GridModel, SortMovesWholeRowsWithHeightsAndFormats)
{
    GridModel g(1, 3);
    g.setTextMatrix(0, 0, QStringLiteral("Nr."));
    // A minimum of 300 twips does not apply to row 1, which is hidden with height 0.
    g.setRowHeightMin(300);
    g.addRow({ QStringLiteral("start") });
    g.setRowHeight(1, 0);
    g.addRow({ QStringLiteral("1"), QStringLiteral("200801020000") });
    g.addRow({ QStringLiteral("2"), QStringLiteral("200801010000") });
    g.setRowStrikeThrough(3, true);
    g.setRowHeight(3, 700);

    // Descending order puts key 200801020000 first, then 200801010000, then the empty key of
    // "start", which sorts like 0.
    g.sortByColumn(1, GridModel::NumericDescending);

    EXPECT_EQ(column(g, 0),
        (QStringList { QStringLiteral("Nr."), QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("start") }));
    // Row 2 is now trip "2", and all of its cells carry its strike-through and height of 700.
    EXPECT_FALSE(g.cellStrikeThrough(1, 2));
    EXPECT_TRUE(g.cellStrikeThrough(2, 0));
    EXPECT_TRUE(g.cellStrikeThrough(2, 2));
    EXPECT_TRUE(g.cellFont(2, 1).strikeOut());
    EXPECT_EQ(g.RowHeight(2), 700);
    EXPECT_EQ(g.RowHeight(3), 0); // a hidden row stays hidden, RowHeightMin notwithstanding
    // Trip "1" had no height of its own, so it reports the default.
    EXPECT_EQ(g.RowHeight(1), g.defaultRowHeight());
}

TEST(GridModel, AppendedRowFindsItsPlaceAndEqualKeysKeepTheirOrder)
{
    // The single-row insertion and the full sort must agree.
    for (int order : { int(GridModel::NumericAscending), int(GridModel::NumericDescending) }) {
        GridModel g(1, 2);
        fill(g,
            { QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9") });
        g.sortByColumn(1, order);
        // The appended key 5 equals two existing keys; the re-sort has to place it after them, as
        // the reference does with its row 5.
        g.addRow({ QStringLiteral("new"), QStringLiteral("5") });
        g.sortByColumn(1, order);

        GridModel ref(1, 2);
        fill(ref,
            { QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9"),
                QStringLiteral("5") });
        // In the reference, the fifth row has the same key and name as the appended row, so both
        // grids must come out the same.
        ref.setTextMatrix(5, 0, QStringLiteral("new"));
        ref.sortByColumn(1, order);
        EXPECT_EQ(column(g, 0), column(ref, 0));
        EXPECT_EQ(column(g, 1), column(ref, 1));
    }
    GridModel g(1, 2);
    fill(g, { QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9") });
    g.sortByColumn(1, GridModel::NumericAscending);
    // Keys 5,1,5,9 sort to r1(1), r0(5), r2(5), r3(9); the two 5s keep their input order.
    EXPECT_EQ(column(g, 0),
        (QStringList { QString(), QStringLiteral("r1"), QStringLiteral("r0"), QStringLiteral("r2"),
            QStringLiteral("r3") }));
}

TEST(GridModel, SortNoticesAChangedKeyText)
{
    GridModel g(1, 2);
    fill(g, { QStringLiteral("1"), QStringLiteral("2") });
    g.sortByColumn(1, GridModel::NumericAscending);
    // Changing key 1 to 3 must be seen by the next sort, which then gives 2 before 3.
    g.setTextMatrix(1, 1, QStringLiteral("3"));
    g.sortByColumn(1, GridModel::NumericAscending);
    EXPECT_EQ(column(g, 1), (QStringList { QString(), QStringLiteral("2"), QStringLiteral("3") }));
}

TEST(GridModel, ClearEmptiesTextsAndFormatsButKeepsRowsAndHeights)
{
    GridModel g(3, 2);
    g.setTextMatrix(2, 1, QStringLiteral("x"));
    g.setCellBold(2, 1, true);
    g.setCellAlignmentAt(2, 0, GridModel::RightBottom);
    // Row 1 is hidden, and Clear must keep it hidden.
    g.setRowHeight(1, 0);
    g.Clear();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
    EXPECT_FALSE(g.cellBold(2, 1));
    EXPECT_EQ(g.cellAlignment(2, 0), GridModel::General);
    EXPECT_EQ(g.RowHeight(1), 0);
}

TEST(GridModel, CurrentCellPropertiesActOnRowAndCol)
{
    GridModel g(3, 3);
    // setRow and setCol set the current cell (2,1), which the following setters act on.
    g.setRow(2);
    g.setCol(1);
    g.setCellFontBold(true);
    g.setCellAlignment(GridModel::LeftTop);
    g.setCellFontStrikeThrough(true);
    EXPECT_TRUE(g.cellBold(2, 1));
    EXPECT_TRUE(g.cellStrikeThrough(2, 1));
    EXPECT_FALSE(g.cellBold(2, 0));
    // Model index (1,1) is grid cell (2,1); LeftTop maps to AlignLeft | AlignTop.
    EXPECT_EQ(
        g.data(g.index(1, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignTop));
    EXPECT_TRUE(g.data(g.index(1, 1), Qt::FontRole).value<QFont>().bold());
}

TEST(GridModel, RedrawOffGivesViewsOneResetForAnyNumberOfRows)
{
    GridModel g(2, 2);
    QSignalSpy resets(&g, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&g, &QAbstractItemModel::rowsInserted);
    QSignalSpy layouts(&g, &QAbstractItemModel::layoutChanged);
    // One reset while Redraw is off replaces the 100 row insertions and the layout change of the
    // sort.
    g.setRedraw(false);
    for (int i = 0; i < 100; ++i)
        g.addRow({ QString(), QString::number(100 - i) });
    g.sortByColumn(1, GridModel::NumericAscending);
    g.setRedraw(true);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(layouts.count(), 0);
    // Row 1 has an empty key that sorts as 0, so the smallest added key "1" ends up in row 2.
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("1"));
}

TEST(GridModel, RemovedRowsLeaveNoTraceInRowsAddedLater)
{
    GridModel g(1, 2);
    fill(g, { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") });
    // Grid row 2 is r1, whose strike-through and height must not reappear later.
    g.setRowStrikeThrough(2, true);
    g.setRowHeight(2, 900);
    // The removals take r1, then r0, then r2, leaving only r3 with key 4.
    g.RemoveItem(2);
    g.RemoveItem(1);
    g.RemoveItem(1); // more removed rows than kept ones: the storage is compacted
    const int row = g.addRow({ QStringLiteral("new"), QStringLiteral("0") });
    EXPECT_FALSE(g.cellStrikeThrough(row, 0));
    EXPECT_EQ(g.RowHeight(row), g.defaultRowHeight());
    g.addRow({ QStringLiteral("newer"), QStringLiteral("9") });
    // Keys 0, 4 and 9 give new, r3, newer.
    g.sortByColumn(1, GridModel::NumericAscending);
    EXPECT_EQ(column(g, 0),
        (QStringList {
            QString(), QStringLiteral("new"), QStringLiteral("r3"), QStringLiteral("newer") }));
    g.setRows(1);
    EXPECT_EQ(g.Rows(), 1);
    // After setRows(1), the next row is 1 again and holds no old text.
    EXPECT_EQ(g.AddItem(QStringLiteral("x")), 1);
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
}
