/*
 * Keeps a grid of text cells as a Qt table model. Grid row 0 is the header: views get it through
 * headerData, and grid row r appears as model row r-1. Cell texts lie in one flat vector, m_cols
 * strings per storage slot, with one RowInfo per slot; m_order maps each grid row to its slot.
 * Freed slots are reused and are compacted away once they outnumber the rows. Sorting uses a
 * whole-number key cached per row and remembers how many leading rows are known to be sorted, so
 * an appended row can be inserted with a binary search. setRedraw(false) suspends all change
 * signals until it is turned back on. Sizes are in twips.
 */
#include "grid/GridModel.h"

#include "grid/SortKeys.h"

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// At 1440 twips per inch, 960 twips are 64 pixels at 96 dpi.
constexpr int defaultColWidth = 960; // twips

} // namespace

// There is at least one row, the header, and one column.
GridModel::GridModel(int rows, int cols, QObject *parent)
    : QAbstractTableModel(parent)
{
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPointSizeF(8.25);
    m_cols = std::max(cols, 1);
    m_colWidths.assign(static_cast<size_t>(m_cols), defaultColWidth);
    const int count = std::max(rows, 1);
    for (int r = 0; r < count; ++r)
        appendRow();
}

// A freed slot is reused, the last one freed first. Otherwise a new slot is appended, with an
// empty RowInfo and m_cols empty texts starting at slot*m_cols.
int GridModel::takeSlot()
{
    if (!m_freeSlots.empty()) {
        const int slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        return slot;
    }
    m_info.emplace_back();
    m_texts.resize(m_texts.size() + static_cast<size_t>(m_cols));
    return static_cast<int>(m_info.size()) - 1;
}

// The slot's texts and RowInfo are blanked so that a later takeSlot hands it out empty.
void GridModel::releaseSlot(int slot)
{
    const auto first = m_texts.begin() + static_cast<std::ptrdiff_t>(slot) * m_cols;
    std::fill(first, first + m_cols, QString());
    m_info[static_cast<size_t>(slot)] = RowInfo();
    m_freeSlots.push_back(slot);
}

void GridModel::compactIfSparse()
{
    // Compaction runs when free slots outnumber live rows: with 10 rows and 11 free slots, storage
    // is rebuilt.
    if (m_freeSlots.size() > m_order.size())
        compact();
}

// Storage is rebuilt in grid order, so afterwards row r uses slot r and no slot is free.
void GridModel::compact()
{
    std::vector<QString> texts(m_order.size() * static_cast<size_t>(m_cols));
    std::vector<RowInfo> infos(m_order.size());
    for (size_t r = 0; r < m_order.size(); ++r) {
        const auto first = m_texts.begin() + static_cast<std::ptrdiff_t>(m_order[r]) * m_cols;
        std::move(first, first + m_cols, texts.begin() + static_cast<std::ptrdiff_t>(r) * m_cols);
        infos[r] = std::move(m_info[static_cast<size_t>(m_order[r])]);
        m_order[r] = static_cast<int>(r);
    }
    m_texts.swap(texts);
    m_info.swap(infos);
    m_freeSlots.clear();
}

bool GridModel::validCell(int row, int col) const
{
    return row >= 0 && row < Rows() && col >= 0 && col < m_cols;
}

// The header row cannot go, so the count is at least 1.
void GridModel::setRows(int rows)
{
    rows = std::max(rows, 1);
    const int old = Rows();
    if (rows == old)
        return;
    if (rows > old) {
        if (!m_suspended)
            beginInsertRows(QModelIndex(), old - 1, rows - 2);
        for (int r = old; r < rows; ++r)
            appendRow();
        if (!m_suspended)
            endInsertRows();
    } else {
        if (!m_suspended)
            beginRemoveRows(QModelIndex(), rows - 1, old - 2);
        // The test asks whether, after the release, free slots would outnumber the remaining rows.
        // Going from 10 rows to 2 with no free slots gives 0+8 > 2, so the order is cut and
        // compact() copies only the rows that are kept.
        if (m_freeSlots.size() + static_cast<size_t>(old - rows) > static_cast<size_t>(rows)) {
            // Most storage goes: keep the remaining rows and drop the rest at once.
            m_order.resize(static_cast<size_t>(rows));
            compact();
        } else {
            for (int r = rows; r < old; ++r)
                releaseSlot(m_order[static_cast<size_t>(r)]);
            m_order.resize(static_cast<size_t>(rows));
        }
        // The known sorted prefix cannot be longer than the rows that remain.
        m_sortedRows = std::min(m_sortedRows, rows);
        if (!m_suspended)
            endRemoveRows();
    }
}

// A column change rebuilds all storage in grid order and is announced as a model reset.
void GridModel::setCols(int cols)
{
    cols = std::max(cols, 1);
    if (cols == m_cols)
        return;
    if (!m_suspended)
        beginResetModel();
    const int n = Rows();
    std::vector<QString> texts(static_cast<size_t>(n) * cols);
    std::vector<RowInfo> infos(static_cast<size_t>(n));
    const int keep = std::min(cols, m_cols);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < keep; ++c)
            texts[static_cast<size_t>(r) * cols + c] = std::move(cell(r, c));
        RowInfo moved = std::move(info(r));
        // Per-cell formats follow the new width, and added cells take the row format.
        if (!moved.formats.empty())
            moved.formats.resize(static_cast<size_t>(cols), moved.rowFormat);
        if (moved.keyCol >= cols)
            moved.keyCol = -1;
        infos[static_cast<size_t>(r)] = std::move(moved);
    }
    m_texts.swap(texts);
    m_info.swap(infos);
    m_freeSlots.clear();
    for (int r = 0; r < n; ++r)
        m_order[static_cast<size_t>(r)] = r;
    m_cols = cols;
    // The sorted state is dropped because the sorted column may be gone. New columns get the
    // default width.
    m_sortedRows = 0;
    m_colWidths.resize(static_cast<size_t>(cols), defaultColWidth);
    if (!m_suspended)
        endResetModel();
}

QString GridModel::TextMatrix(int row, int col) const
{
    // A cell outside the grid reads as an empty string.
    if (!validCell(row, col))
        return QString();
    return cell(row, col);
}

void GridModel::setTextMatrix(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return;
    cell(row, col) = text;
    RowInfo &rowInfo = info(row);
    // A new text makes the cached sort key of this cell stale, and it breaks the sorted prefix if
    // the cell lies inside it.
    if (rowInfo.keyCol == col)
        rowInfo.keyCol = -1;
    if (col == m_sortedCol && row < m_sortedRows)
        m_sortedRows = 0;
    cellChanged(row, col);
}

// No signal is sent here; callers announce the insertion themselves.
int GridModel::appendRow()
{
    m_order.push_back(takeSlot());
    return Rows() - 1;
}

int GridModel::AddItem(const QString &text)
{
    return addRow({ text });
}

// Texts beyond m_cols are dropped, and missing ones leave the cells empty. The sorted prefix is
// not extended, so the new last row is the one a later sort can move with a binary search.
int GridModel::addRow(const QStringList &texts)
{
    const int row = Rows();
    // With only the header present, the new grid row 1 is announced as model row 0.
    if (!m_suspended)
        beginInsertRows(QModelIndex(), row - 1, row - 1);
    appendRow();
    const int n = std::min(static_cast<int>(texts.size()), m_cols);
    for (int c = 0; c < n; ++c)
        cell(row, c) = texts[c];
    if (!m_suspended)
        endInsertRows();
    return row;
}

int GridModel::addRow(std::initializer_list<QString> texts)
{
    const int row = Rows();
    if (!m_suspended)
        beginInsertRows(QModelIndex(), row - 1, row - 1);
    appendRow();
    int c = 0;
    for (const QString &text : texts) {
        if (c >= m_cols)
            break;
        cell(row, c++) = text;
    }
    if (!m_suspended)
        endInsertRows();
    return row;
}

void GridModel::RemoveItem(int row)
{
    // The header row always stays.
    if (row < 1 || row >= Rows())
        return;
    if (!m_suspended)
        beginRemoveRows(QModelIndex(), row - 1, row - 1);
    releaseSlot(m_order[static_cast<size_t>(row)]);
    m_order.erase(m_order.begin() + row);
    // A removed row inside the sorted prefix shortens it by one; the rows that remain keep their
    // order.
    if (row < m_sortedRows)
        --m_sortedRows;
    compactIfSparse();
    if (!m_suspended)
        endRemoveRows();
}

// This only reserves capacity; the row count does not change.
void GridModel::reserveRows(int rows)
{
    if (rows > 0) {
        m_order.reserve(static_cast<size_t>(rows));
        m_info.reserve(static_cast<size_t>(rows));
        m_texts.reserve(static_cast<size_t>(rows) * m_cols);
    }
}

// Every text, format and cached key is emptied, but the rows, row heights and column widths stay.
void GridModel::Clear()
{
    std::fill(m_texts.begin(), m_texts.end(), QString());
    m_sortedRows = 0;
    for (RowInfo &rowInfo : m_info) {
        rowInfo.rowFormat = CellFormat();
        rowInfo.formats.clear();
        rowInfo.keyCol = -1;
    }
    if (!m_suspended) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        if (Rows() > 1)
            Q_EMIT dataChanged(index(0, 0), index(Rows() - 2, m_cols - 1));
    }
}

int GridModel::ColWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        return 0;
    return m_colWidths[static_cast<size_t>(col)];
}

void GridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        return;
    // A negative width is stored as 0.
    m_colWidths[static_cast<size_t>(col)] = std::max(twips, 0);
    if (!m_suspended)
        Q_EMIT colWidthChanged(col);
}

int GridModel::defaultRowHeight() const
{
    // One line of the grid font with a little room above and below.
    const double line = m_font.pointSizeF() > 0 ? m_font.pointSizeF() * 20.0 * 1.15 : 240.0;
    return std::max(m_rowHeightMin, static_cast<int>(std::lround(line)) + 60);
}

int GridModel::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        return 0;
    // A stored height of -1 means the default. 0 stays 0 even below the minimum, and any other
    // height is raised to m_rowHeightMin.
    const int h = info(row).height;
    if (h < 0)
        return defaultRowHeight();
    if (h == 0)
        return 0;
    return std::max(h, m_rowHeightMin);
}

void GridModel::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        return;
    // Any negative height is stored as -1, which means the default.
    info(row).height = twips < 0 ? -1 : twips;
    if (!m_suspended)
        Q_EMIT rowHeightChanged(row);
}

bool GridModel::hasOwnRowHeight(int row) const
{
    return row >= 0 && row < Rows() && info(row).height >= 0;
}

void GridModel::setRowHeightMin(int twips)
{
    m_rowHeightMin = std::max(twips, 0);
    if (!m_suspended)
        Q_EMIT rowHeightMinChanged();
}

GridModel::CellFormat GridModel::format(int row, int col) const
{
    if (!validCell(row, col))
        return CellFormat();
    const RowInfo &rowInfo = info(row);
    // Empty formats mean every cell of the row shares rowFormat.
    return rowInfo.formats.empty() ? rowInfo.rowFormat : rowInfo.formats[static_cast<size_t>(col)];
}

GridModel::CellFormat &GridModel::formatRef(int row, int col)
{
    RowInfo &rowInfo = info(row);
    // The first per-cell change copies rowFormat into one format per column, and the row keeps
    // these from then on.
    if (rowInfo.formats.empty())
        rowInfo.formats.assign(static_cast<size_t>(m_cols), rowInfo.rowFormat);
    return rowInfo.formats[static_cast<size_t>(col)];
}

int GridModel::cellAlignment(int row, int col) const
{
    return format(row, col).alignment;
}

void GridModel::setCellAlignmentAt(int row, int col, int alignment)
{
    // Codes outside LeftTop..General are ignored.
    if (!validCell(row, col) || alignment < LeftTop || alignment > General)
        return;
    formatRef(row, col).alignment = static_cast<std::uint8_t>(alignment);
    cellChanged(row, col);
}

bool GridModel::cellBold(int row, int col) const
{
    return format(row, col).bold;
}

void GridModel::setCellBold(int row, int col, bool on)
{
    if (!validCell(row, col))
        return;
    formatRef(row, col).bold = on;
    cellChanged(row, col);
}

bool GridModel::cellStrikeThrough(int row, int col) const
{
    return format(row, col).strike;
}

void GridModel::setCellStrikeThrough(int row, int col, bool on)
{
    if (!validCell(row, col))
        return;
    formatRef(row, col).strike = on;
    cellChanged(row, col);
}

void GridModel::setRowAlignment(int row, int alignment)
{
    if (row < 0 || row >= Rows() || alignment < LeftTop || alignment > General)
        return;
    RowInfo &rowInfo = info(row);
    rowInfo.rowFormat.alignment = static_cast<std::uint8_t>(alignment);
    // A row-wide setting also overwrites every per-cell format already made for that row.
    for (CellFormat &f : rowInfo.formats)
        f.alignment = static_cast<std::uint8_t>(alignment);
    rowChanged(row);
}

void GridModel::setRowStrikeThrough(int row, bool on)
{
    if (row < 0 || row >= Rows())
        return;
    RowInfo &rowInfo = info(row);
    rowInfo.rowFormat.strike = on;
    for (CellFormat &f : rowInfo.formats)
        f.strike = on;
    rowChanged(row);
}

void GridModel::cellChanged(int row, int col)
{
    if (m_suspended)
        return;
    // Grid row 0 is the header, so its change goes out as header data.
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - 1, col);
        Q_EMIT dataChanged(i, i);
    }
}

void GridModel::rowChanged(int row)
{
    if (m_suspended)
        return;
    if (row == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    else
        Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, m_cols - 1));
}

std::int64_t GridModel::keyOf(int row, int col)
{
    // The key is cached for one column per row. setTextMatrix, setCols and Clear invalidate it by
    // resetting keyCol.
    RowInfo &rowInfo = info(row);
    if (rowInfo.keyCol != col) {
        rowInfo.key = SortKeys::leadingWholeNumber(cell(row, col));
        rowInfo.keyCol = col;
    }
    return rowInfo.key;
}

template <typename Before> void GridModel::moveLastRowIntoPlace(int col, Before before)
{
    // Only the appended row moves, behind the rows with an equal key, as a stable
    // sort would put it.
    const int n = Rows();
    // This is a binary search over rows 1 to n-2 for the first row whose key sorts after the new
    // key. Ascending keys 3,5,5,8 with a new 5 as row 5 give to = 4, so the row with 8 moves down
    // to row 5.
    const std::int64_t key = keyOf(n - 1, col);
    int lo = 1;
    int hi = n - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (before(key, keyOf(mid, col)))
            hi = mid;
        else
            lo = mid + 1;
    }
    const int to = lo;
    // All n rows count as sorted, even when the row is already in place.
    m_sortedRows = n;
    if (to == n - 1)
        return;
    const bool notify
        = !m_suspended && beginMoveRows(QModelIndex(), n - 2, n - 2, QModelIndex(), to - 1);
    std::rotate(m_order.begin() + to, m_order.end() - 1, m_order.end());
    if (notify)
        endMoveRows();
}

void GridModel::Sort(int order)
{
    sortByColumn(m_col, order);
}

void GridModel::sortByColumn(int col, int order)
{
    // At least two data rows are needed, and only the two numeric orders are handled.
    if (col < 0 || col >= m_cols || Rows() < 3)
        return;
    if (order != NumericAscending && order != NumericDescending)
        return;
    const bool ascending = order == NumericAscending;
    const auto before
        = [ascending](std::int64_t a, std::int64_t b) { return ascending ? a < b : b < a; };

    const int n = Rows();
    const bool knownSorted = col == m_sortedCol && order == m_sortedOrder;
    // If all rows are known to be sorted the same way, nothing moves. If only the last row is new,
    // it is inserted on its own.
    if (knownSorted && m_sortedRows >= n)
        return;
    if (knownSorted && m_sortedRows == n - 1) {
        moveLastRowIntoPlace(col, before);
        return;
    }

    std::vector<std::int64_t> keys(static_cast<size_t>(n));
    for (int r = 1; r < n; ++r)
        keys[static_cast<size_t>(r)] = keyOf(r, col);
    m_sortedCol = col;
    m_sortedOrder = order;
    m_sortedRows = n;

    // The scan stops at the first key strictly out of order, so equal neighbours do not count. If
    // none is found nothing moves, and if only the last row is out of order a binary insertion is
    // enough.
    int firstUnsorted = 2;
    while (firstUnsorted < n
        && !before(
            keys[static_cast<size_t>(firstUnsorted)], keys[static_cast<size_t>(firstUnsorted - 1)]))
        ++firstUnsorted;
    if (firstUnsorted == n)
        return;
    if (firstUnsorted == n - 1) {
        moveLastRowIntoPlace(col, before);
        return;
    }

    const std::vector<int> perm = SortKeys::stableOrder(keys, ascending); // new position -> old row

    const bool notify = !m_suspended;
    if (notify)
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // New grid row r takes the slot that old row perm[r] used; perm covers all n grid rows, index
    // 0 included.
    std::vector<int> slots(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        slots[static_cast<size_t>(r)] = m_order[static_cast<size_t>(perm[static_cast<size_t>(r)])];
    m_order.swap(slots);

    if (notify) {
        // newPos inverts perm so that each persistent index moves with its row, converting model
        // rows to grid rows and back with the offset of one.
        std::vector<int> newPos(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            newPos[static_cast<size_t>(perm[static_cast<size_t>(r)])] = r;
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &i : from)
            to.append(index(newPos[static_cast<size_t>(i.row() + 1)] - 1, i.column()));
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
}

void GridModel::setWordWrap(bool on)
{
    m_wordWrap = on;
    if (!m_suspended)
        Q_EMIT wordWrapChanged(on);
}

void GridModel::setFont(const QFont &font)
{
    m_font = font;
    // A font change affects the header and every cell, and the cells are told that only their font
    // role changed.
    if (!m_suspended) {
        Q_EMIT fontChanged();
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        if (Rows() > 1)
            Q_EMIT dataChanged(index(0, 0), index(Rows() - 2, m_cols - 1), { Qt::FontRole });
    }
}

QFont GridModel::cellFont(int row, int col) const
{
    const CellFormat f = format(row, col);
    // Cells with neither bold nor strike-through get the grid font unchanged.
    if (!f.bold && !f.strike)
        return m_font;
    QFont font = m_font;
    if (f.bold)
        font.setBold(true);
    if (f.strike)
        font.setStrikeOut(true);
    return font;
}

Qt::Alignment GridModel::toQtAlignment(int alignment)
{
    switch (alignment) {
    case LeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case LeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case LeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case CenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case CenterCenter:
        return Qt::AlignCenter;
    case CenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case RightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case RightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case RightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    // General and any unknown code are drawn left aligned and vertically centred.
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void GridModel::setRedraw(bool on)
{
    // A call that matches the current state is ignored, so beginResetModel and endResetModel stay
    // paired.
    if (on == !m_suspended)
        return;
    if (!on) {
        // Views must not read the rows while they change unannounced.
        beginResetModel();
        m_suspended = true;
        Q_EMIT redrawChanged(false);
    } else {
        // endResetModel makes views read everything again, including changes made while no signals
        // were sent.
        m_suspended = false;
        endResetModel();
        Q_EMIT redrawChanged(true);
    }
}

int GridModel::twipsToPixels(int twips, double dpi)
{
    // 1440 twips make one inch: 960 twips at 96 dpi give 64 pixels.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // The header row is not counted as a model row.
    return parent.isValid() ? 0 : Rows() - 1;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();
    // Model row 0 is grid row 1. Stored CRLF line breaks are shown as LF.
    const int row = index.row() + 1;
    const int col = index.column();
    if (!validCell(row, col))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        QString text = cell(row, col);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text;
    }
    case Qt::FontRole:
        return cellFont(row, col);
    case Qt::TextAlignmentRole:
        return static_cast<int>(toQtAlignment(cellAlignment(row, col)));
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header comes from grid row 0; vertical headers use the base class.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= m_cols)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        QString text = cell(0, section);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text;
    }
    case Qt::FontRole:
        return cellFont(0, section);
    case Qt::TextAlignmentRole:
        return static_cast<int>(toQtAlignment(cellAlignment(0, section)));
    default:
        return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but never edited in a view.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
