/*
 * Table model over a grid of text rows in which grid row 0 is the header, served by headerData().
 * Grid row r appears as model row r - 1, which is why every signal subtracts one. Widths and
 * heights are kept in twips and converted with twipsToPixels(). Bold, strike-through and alignment
 * are stored per cell in a format vector that a row allocates only on first use. setRedraw(false)
 * wraps a run of changes in one model reset and silences all signals in between. Sorting is
 * numeric on a cached leading whole number per row, and the header row never moves.
 */
#include "grid/GridModel.h"

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// At 96 dpi this is 960 * 96 / 1440 = 64 pixels.
constexpr int defaultColWidth = 960; // twips

// The whole number at the start of `text` after blanks, with an optional sign;
// 0 when there is none. Saturates instead of overflowing.
std::int64_t leadingWholeNumber(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace

GridModel::GridModel(int rows, int cols, QObject *parent)
    : QAbstractTableModel(parent)
{
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPointSizeF(8.25);
    // The grid always keeps at least one column and one row, the header row.
    m_cols = std::max(cols, 1);
    m_colWidths.assign(static_cast<size_t>(m_cols), defaultColWidth);
    const int count = std::max(rows, 1);
    m_rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        m_rows.push_back(makeRow());
}

GridModel::GridRow GridModel::makeRow() const
{
    GridRow row;
    // Formats are left empty here and allocated by formatRef() when first needed.
    row.texts.resize(static_cast<size_t>(m_cols));
    return row;
}

bool GridModel::validCell(int row, int col) const
{
    return row >= 0 && row < Rows() && col >= 0 && col < m_cols;
}

void GridModel::setRows(int rows)
{
    rows = std::max(rows, 1);
    const int old = Rows();
    if (rows == old)
        return;
    if (rows > old) {
        // Converted to model rows: growing from 1 to 3 grid rows inserts model rows 0 to 1.
        if (!m_suspended)
            beginInsertRows(QModelIndex(), old - 1, rows - 2);
        m_rows.reserve(static_cast<size_t>(rows));
        for (int r = old; r < rows; ++r)
            m_rows.push_back(makeRow());
        if (!m_suspended)
            endInsertRows();
    } else {
        if (!m_suspended)
            beginRemoveRows(QModelIndex(), rows - 1, old - 2);
        m_rows.resize(static_cast<size_t>(rows));
        if (!m_suspended)
            endRemoveRows();
    }
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 1);
    if (cols == m_cols)
        return;
    // A column change resets the model, because every row's cells shift.
    if (!m_suspended)
        beginResetModel();
    m_cols = cols;
    m_colWidths.resize(static_cast<size_t>(cols), defaultColWidth);
    for (GridRow &row : m_rows) {
        row.texts.resize(static_cast<size_t>(cols));
        // Rows that never had formats stay without them; keys cached for a vanished column are
        // dropped.
        if (!row.formats.empty())
            row.formats.resize(static_cast<size_t>(cols));
        if (row.keyCol >= cols)
            row.keyCol = -1;
    }
    if (!m_suspended)
        endResetModel();
}

QString GridModel::TextMatrix(int row, int col) const
{
    if (!validCell(row, col))
        return QString();
    return m_rows[static_cast<size_t>(row)].texts[static_cast<size_t>(col)];
}

void GridModel::setTextMatrix(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return;
    GridRow &r = m_rows[static_cast<size_t>(row)];
    r.texts[static_cast<size_t>(col)] = text;
    // Editing the column whose key is cached invalidates the cache, so the next sort rereads the
    // text.
    if (r.keyCol == col)
        r.keyCol = -1;
    cellChanged(row, col);
}

int GridModel::AddItem(const QString &text)
{
    return addRow(QStringList { text });
}

int GridModel::addRow(const QStringList &texts)
{
    const int row = Rows();
    GridRow r = makeRow();
    // Texts beyond the column count are dropped, and missing ones stay empty. The return value is
    // the new grid row index, not the model row.
    const int n = std::min(static_cast<int>(texts.size()), m_cols);
    for (int c = 0; c < n; ++c)
        r.texts[static_cast<size_t>(c)] = texts[c];
    if (!m_suspended)
        beginInsertRows(QModelIndex(), row - 1, row - 1);
    m_rows.push_back(std::move(r));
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
    m_rows.erase(m_rows.begin() + row);
    if (!m_suspended)
        endRemoveRows();
}

void GridModel::Clear()
{
    // Keeps the row count, column widths and row heights; only texts, formats and cached keys are
    // cleared.
    for (GridRow &row : m_rows) {
        std::fill(row.texts.begin(), row.texts.end(), QString());
        row.formats.clear();
        row.keyCol = -1;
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
    // A negative height means the row follows defaultRowHeight(). Zero hides the row and is not
    // raised to the minimum, and any other value is at least m_rowHeightMin.
    const int h = m_rows[static_cast<size_t>(row)].height;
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
    // Every negative value is stored as -1, which returns the row to the default height.
    m_rows[static_cast<size_t>(row)].height = twips < 0 ? -1 : twips;
    if (!m_suspended)
        Q_EMIT rowHeightChanged(row);
}

bool GridModel::hasOwnRowHeight(int row) const
{
    return row >= 0 && row < Rows() && m_rows[static_cast<size_t>(row)].height >= 0;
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
    const GridRow &r = m_rows[static_cast<size_t>(row)];
    // A row without formats reads as default formats in every column.
    return r.formats.empty() ? CellFormat() : r.formats[static_cast<size_t>(col)];
}

// Does no bounds check; every caller validates row and column first. The first use allocates
// formats for all columns of the row.
GridModel::CellFormat &GridModel::formatRef(int row, int col)
{
    GridRow &r = m_rows[static_cast<size_t>(row)];
    if (r.formats.empty())
        r.formats.resize(static_cast<size_t>(m_cols));
    return r.formats[static_cast<size_t>(col)];
}

int GridModel::cellAlignment(int row, int col) const
{
    return format(row, col).alignment;
}

void GridModel::setCellAlignmentAt(int row, int col, int alignment)
{
    // Alignment values outside LeftTop to General are ignored rather than clamped.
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
    for (int c = 0; c < m_cols; ++c)
        formatRef(row, c).alignment = static_cast<std::uint8_t>(alignment);
    rowChanged(row);
}

void GridModel::setRowStrikeThrough(int row, bool on)
{
    if (row < 0 || row >= Rows())
        return;
    for (int c = 0; c < m_cols; ++c)
        formatRef(row, c).strike = on;
    rowChanged(row);
}

void GridModel::cellChanged(int row, int col)
{
    if (m_suspended)
        return;
    // A change in grid row 0 is reported as a header change, since that row is not among the
    // model's rows.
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

// Each row caches the key of one column only, so sorting by another column recomputes it.
std::int64_t GridModel::keyOf(GridRow &row, int col) const
{
    if (row.keyCol != col) {
        row.key = leadingWholeNumber(row.texts[static_cast<size_t>(col)]);
        row.keyCol = col;
    }
    return row.key;
}

void GridModel::Sort(int order)
{
    // m_col selects the column to sort by.
    sortByColumn(m_col, order);
}

void GridModel::sortByColumn(int col, int order)
{
    // With fewer than two data rows there is nothing to order. Orders other than the two numeric
    // ones are ignored.
    if (col < 0 || col >= m_cols || Rows() < 3)
        return;
    if (order != NumericAscending && order != NumericDescending)
        return;
    const bool ascending = order == NumericAscending;
    const auto before
        = [ascending](std::int64_t a, std::int64_t b) { return ascending ? a < b : b < a; };

    const int n = Rows();
    std::vector<std::int64_t> keys(static_cast<size_t>(n));
    for (int r = 1; r < n; ++r)
        keys[static_cast<size_t>(r)] = keyOf(m_rows[static_cast<size_t>(r)], col);

    // The usual case is a sorted list with one row appended: find the first row
    // out of order, and if it is the last one, move only that row.
    int firstUnsorted = 2;
    while (firstUnsorted < n
        && !before(
            keys[static_cast<size_t>(firstUnsorted)], keys[static_cast<size_t>(firstUnsorted - 1)]))
        ++firstUnsorted;
    // Already in order: no layout change is announced at all.
    if (firstUnsorted == n)
        return;

    std::vector<int> perm(static_cast<size_t>(n)); // new position -> old row
    for (int r = 0; r < n; ++r)
        perm[static_cast<size_t>(r)] = r;
    if (firstUnsorted == n - 1) {
        // upper_bound places the appended row after rows with an equal key, giving the same order
        // stable_sort would. In the example the key 2 lands before 3, and perm becomes 0, 1, 4, 2,
        // 3.
        const auto pos
            = std::upper_bound(perm.begin() + 1, perm.end() - 1, n - 1, [&](int a, int b) {
                  return before(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
              });
        std::rotate(pos, perm.end() - 1, perm.end());
    } else {
        // Row 0 is excluded from sorting and stays the header.
        std::stable_sort(perm.begin() + 1, perm.end(), [&](int a, int b) {
            return before(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
        });
    }

    const bool notify = !m_suspended;
    if (notify)
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    std::vector<GridRow> sorted;
    sorted.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        sorted.push_back(std::move(m_rows[static_cast<size_t>(perm[static_cast<size_t>(r)])]));
    m_rows.swap(sorted);

    if (notify) {
        // newPos inverts perm, mapping each old grid row to its new position, so persistent
        // indexes can follow their rows. Subtracting one converts back to model rows. This never
        // goes negative because the header stays at position 0.
        std::vector<int> newPos(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            newPos[static_cast<size_t>(perm[static_cast<size_t>(r)])] = r;
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &i : from) {
            const int gridRow = i.row() + 1;
            to.append(index(newPos[static_cast<size_t>(gridRow)] - 1, i.column()));
        }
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
    if (!m_suspended) {
        Q_EMIT fontChanged();
        // A font change affects the header and every cell, so both are announced; the cells are
        // announced for FontRole only.
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        if (Rows() > 1)
            Q_EMIT dataChanged(index(0, 0), index(Rows() - 2, m_cols - 1), { Qt::FontRole });
    }
}

QFont GridModel::cellFont(int row, int col) const
{
    const CellFormat f = format(row, col);
    // The shared font is copied only when the cell needs bold or strike-through.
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
    // General and any unknown value display left-aligned and vertically centred.
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void GridModel::setRedraw(bool on)
{
    // Requests for the current state do nothing, so begin and end calls on the reset always pair
    // up.
    if (on == !m_suspended)
        return;
    if (!on) {
        // Views must not read the rows while they change unannounced.
        beginResetModel();
        m_suspended = true;
        Q_EMIT redrawChanged(false);
    } else {
        m_suspended = false;
        endResetModel();
        Q_EMIT redrawChanged(true);
    }
}

int GridModel::twipsToPixels(int twips, double dpi)
{
    // 1440 twips make one inch.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Rows() - 1;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // An index from another model is rejected, because its row would be read as one of this grid's
    // rows.
    if (!index.isValid() || index.model() != this)
        return QVariant();
    const int row = index.row() + 1;
    const int col = index.column();
    if (!validCell(row, col))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        QString text = m_rows[static_cast<size_t>(row)].texts[static_cast<size_t>(col)];
        // CR LF pairs in cell texts are shown as single line breaks.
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
    // Vertical headers fall back to the base class, which numbers the rows.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= m_cols)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        QString text = m_rows.front().texts[static_cast<size_t>(section)];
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
    // No cell is ever editable; texts change only through setTextMatrix() and the row methods.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
