#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

// A table of text cells with per-cell formats, addressed like a grid control:
// rows and columns count from 0 and row 0 is the one fixed header row.
// Lengths are in twips (1/1440 inch); a width or height of 0 hides the column or row.
//
// As a Qt item model it shows grid row r + 1 as model row r and gives the texts
// of grid row 0 as the horizontal header, so a view keeps the header in place.
// The printout reads the grid directly through TextMatrix, cellFont, ColWidth,
// RowHeight and cellAlignment.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Cell alignments of the grid control; 0 is left and top.
    enum Alignment {
        LeftTop = 0,
        LeftCenter = 1,
        LeftBottom = 2,
        CenterTop = 3,
        CenterCenter = 4,
        CenterBottom = 5,
        RightTop = 6,
        RightCenter = 7,
        RightBottom = 8,
        General = 9,
    };
    // Sort orders of Sort(): numeric ascending and descending.
    enum SortOrder { NumericAscending = 3, NumericDescending = 4 };

    explicit GridModel(int rows = 2, int cols = 2, QObject *parent = nullptr);

    // --- grid interface -------------------------------------------------------------
    int Rows() const { return static_cast<int>(m_order.size()); }
    void setRows(int rows); // at least 1 (the header row); new rows are empty
    int Cols() const { return m_cols; }
    void setCols(int cols);

    QString TextMatrix(int row, int col) const; // empty for a cell that does not exist
    void setTextMatrix(int row, int col, const QString &text);

    // Appends a row; `text` becomes its column 0. Returns the new row's index (Rows() - 1).
    int AddItem(const QString &text);
    // Appends a row with the given cell texts (surplus texts are dropped).
    int addRow(const QStringList &texts);
    int addRow(std::initializer_list<QString> texts);
    // Appends a row taking the given texts as they are, without copies.
    template <typename... Texts> int addRowOf(Texts &&...texts)
    {
        static_assert(sizeof...(Texts) > 0);
        const int row = Rows();
        if (!m_suspended)
            beginInsertRows(QModelIndex(), row - 1, row - 1);
        appendRow();
        int c = 0;
        ((c < m_cols ? void(cell(row, c++) = std::forward<Texts>(texts)) : void()), ...);
        if (!m_suspended)
            endInsertRows();
        return row;
    }
    void RemoveItem(int row);
    // Room for this many rows in all, for filling many rows at once.
    void reserveRows(int rows);
    // Empties the text and format of every cell; rows, heights and widths stay.
    void Clear();

    int ColWidth(int col) const; // twips
    void setColWidth(int col, int twips);
    // The row's height in twips: 0 for a hidden row, otherwise at least RowHeightMin.
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips); // a negative value returns to the default
    bool hasOwnRowHeight(int row) const;
    int RowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(int twips);
    // Height of a row without a height of its own.
    int defaultRowHeight() const;

    // The current cell, on which the Cell* properties act.
    int Row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int Col() const { return m_col; }
    void setCol(int col) { m_col = col; }
    int CellAlignment() const { return cellAlignment(m_row, m_col); }
    void setCellAlignment(int alignment) { setCellAlignmentAt(m_row, m_col, alignment); }
    bool CellFontBold() const { return cellBold(m_row, m_col); }
    void setCellFontBold(bool on) { setCellBold(m_row, m_col, on); }
    bool CellFontStrikeThrough() const { return cellStrikeThrough(m_row, m_col); }
    void setCellFontStrikeThrough(bool on) { setCellStrikeThrough(m_row, m_col, on); }

    // The same formats addressed directly.
    int cellAlignment(int row, int col) const;
    void setCellAlignmentAt(int row, int col, int alignment);
    bool cellBold(int row, int col) const;
    void setCellBold(int row, int col, bool on);
    bool cellStrikeThrough(int row, int col) const;
    void setCellStrikeThrough(int row, int col, bool on);
    // Sets one format on every cell of a row with a single change notice.
    void setRowAlignment(int row, int alignment);
    void setRowStrikeThrough(int row, bool on);

    // Sorts every row but the header by the text of column Col() read as a whole
    // number (64 bits; an empty or unreadable text counts as 0). Whole rows move
    // with their heights and formats; rows with equal keys keep their order.
    void Sort(int order);
    void sortByColumn(int col, int order);

    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    const QFont &Font() const { return m_font; }
    void setFont(const QFont &font);
    // The grid font with the cell's bold and strike-through.
    QFont cellFont(int row, int col) const;
    static Qt::Alignment toQtAlignment(int alignment);

    // false holds back every change notice until it is set to true again, when
    // views see one reset. For filling many rows at once.
    bool Redraw() const { return !m_suspended; }
    void setRedraw(bool on);

    // Size and place of the control for a painter user (the printed table), in twips.
    int Width() const { return m_width; }
    void setWidth(int twips) { m_width = twips; }
    int Height() const { return m_height; }
    void setHeight(int twips) { m_height = twips; }
    int Left() const { return m_left; }
    void setLeft(int twips) { m_left = twips; }

    static int twipsToPixels(int twips, double dpi);

    // --- item model -----------------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void colWidthChanged(int col);
    void rowHeightChanged(int row); // grid row
    void rowHeightMinChanged();
    void wordWrapChanged(bool on);
    void fontChanged();
    void redrawChanged(bool on);

private:
    struct CellFormat
    {
        std::uint8_t alignment = General;
        bool bold = false;
        bool strike = false;
    };
    struct RowInfo
    {
        CellFormat rowFormat; // the format of every cell while `formats` is empty
        std::vector<CellFormat> formats; // one per cell once a single cell differs
        int height = -1; // -1: default height
        // The sort key of column keyCol, cached; -1 when not computed.
        std::int64_t key = 0;
        int keyCol = -1;
    };

    bool validCell(int row, int col) const;
    size_t slotOf(int row) const { return static_cast<size_t>(m_order[static_cast<size_t>(row)]); }
    QString &cell(int row, int col) { return m_texts[slotOf(row) * m_cols + col]; }
    const QString &cell(int row, int col) const { return m_texts[slotOf(row) * m_cols + col]; }
    RowInfo &info(int row) { return m_info[slotOf(row)]; }
    const RowInfo &info(int row) const { return m_info[slotOf(row)]; }
    CellFormat format(int row, int col) const;
    CellFormat &formatRef(int row, int col);
    void cellChanged(int row, int col);
    void rowChanged(int row);
    std::int64_t keyOf(int row, int col);
    int appendRow(); // the new row's index; the caller announces it
    int takeSlot();
    void releaseSlot(int slot);
    // Drops the storage of released rows once most of it is unused.
    void compactIfSparse();
    // Keeps only the slots of the rows in m_order.
    void compact();
    template <typename Before> void moveLastRowIntoPlace(int col, Before before);

    // Cell texts and row data live in slots that never move; m_order lists the
    // slot of each grid row. Sorting and moving rows only reorder m_order.
    std::vector<QString> m_texts; // m_cols texts per slot
    std::vector<RowInfo> m_info; // one per slot
    std::vector<int> m_order; // grid row -> slot
    std::vector<int> m_freeSlots;
    int m_cols = 0;
    std::vector<int> m_colWidths;
    // Rows 1 to m_sortedRows - 1 are known to be in m_sortedOrder by m_sortedCol, so
    // sorting after an appended row needs only a binary search.
    int m_sortedRows = 0;
    int m_sortedCol = -1;
    int m_sortedOrder = 0;
    int m_rowHeightMin = 0;
    int m_row = 1;
    int m_col = 0;
    bool m_wordWrap = false;
    bool m_suspended = false;
    QFont m_font;
    int m_width = 0;
    int m_height = 0;
    int m_left = 0;
};
