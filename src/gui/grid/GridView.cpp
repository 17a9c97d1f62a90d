/*
 * Mirrors a GridModel's grid settings into a QTableView. Twip widths and heights become pixel
 * section sizes at the widget's vertical logical DPI, and a size of 0 hides the column or row.
 * setGridModel connects the model's signals to the apply* methods and then applies every setting
 * once; a model reset reapplies all widths and heights, and a layout change reapplies all heights.
 * Grid row g is view row g - 1, because grid row 0 is the model's horizontal header. Key presses,
 * left double-clicks and mouse releases are passed on as signals.
 */
#include "grid/GridView.h"

#include "grid/GridModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

GridView::GridView(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place, and Tab moves focus out of the grid instead of moving
    // between cells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // The hidden vertical header still holds the row heights; a minimum section size of 1 lets
    // one-pixel rows and columns show, matching the std::max(1, ...) floors below.
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void GridView::setGridModel(GridModel *model)
{
    // Cuts every connection from the previous model to this view, so its signals no longer reach
    // the apply methods.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (!model)
        return;
    // Connected after the view's own handlers, so these run once the headers are rebuilt.
    connect(model, &GridModel::colWidthChanged, this, &GridView::applyColWidth);
    connect(model, &GridModel::rowHeightChanged, this, &GridView::applyRowHeight);
    connect(model, &GridModel::rowHeightMinChanged, this, [this] {
        applyDefaultRowHeight();
        applyAllRowHeights();
    });
    connect(model, &GridModel::wordWrapChanged, this, &GridView::setWordWrap);
    connect(model, &GridModel::fontChanged, this, &GridView::applyFont);
    connect(model, &GridModel::redrawChanged, this, [this](bool on) {
        setUpdatesEnabled(on);
        if (on)
            viewport()->update();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        applyAllColWidths();
        applyAllRowHeights();
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, &GridView::applyAllRowHeights);

    // The signals only report later changes, so the model's current settings are applied here
    // once.
    setWordWrap(model->WordWrap());
    applyFont();
    applyAllColWidths();
    applyAllRowHeights();
}

int GridView::twipsToPixels(int twips) const
{
    return GridModel::twipsToPixels(twips, logicalDpiY());
}

int GridView::RowSel() const
{
    const QModelIndex current = currentIndex();
    // The current index counts only while its row is selected; for example, a selected current
    // view row 4 gives grid row 5.
    if (!current.isValid() || !selectionModel()
        || !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return 0;
    return current.row() + 1;
}

void GridView::setRowSel(int gridRow)
{
    if (!m_model)
        return;
    if (gridRow < 1 || gridRow >= m_model->Rows()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    // The current cell goes to the first visible column; if every column before the last is
    // hidden, the last column is used even when it is hidden.
    int col = 0;
    while (col < m_model->Cols() - 1 && isColumnHidden(col))
        ++col;
    const QModelIndex index = m_model->index(gridRow - 1, col);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void GridView::applyFont()
{
    if (!m_model)
        return;
    setFont(m_model->Font());
    horizontalHeader()->setFont(m_model->Font());
    applyDefaultRowHeight();
}

void GridView::applyDefaultRowHeight()
{
    if (m_model)
        verticalHeader()->setDefaultSectionSize(
            std::max(1, twipsToPixels(m_model->defaultRowHeight())));
}

void GridView::applyColWidth(int col)
{
    if (!m_model)
        return;
    const int twips = m_model->ColWidth(col);
    if (twips == 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, std::max(1, twipsToPixels(twips)));
}

void GridView::applyAllColWidths()
{
    if (!m_model)
        return;
    for (int c = 0; c < m_model->Cols(); ++c)
        applyColWidth(c);
}

void GridView::applyRowHeight(int gridRow)
{
    // Grid row 0 is the header and has no view row, so it is ignored along with rows past the end.
    if (!m_model || gridRow < 1 || gridRow >= m_model->Rows())
        return;
    const int row = gridRow - 1;
    const int twips = m_model->RowHeight(gridRow);
    if (twips == 0) {
        // Hidden state and height are set only when they differ, which spares the header a
        // relayout for rows that already match.
        if (!isRowHidden(row))
            setRowHidden(row, true);
        return;
    }
    if (isRowHidden(row))
        setRowHidden(row, false);
    const int px = std::max(1, twipsToPixels(twips));
    if (rowHeight(row) != px)
        setRowHeight(row, px);
}

void GridView::applyAllRowHeights()
{
    if (!m_model)
        return;
    // Rows of default height need a look only when the header kept an old size or
    // hidden state for them, which is cheap to ask.
    const int defaultPx = verticalHeader()->defaultSectionSize();
    const int rows = m_model->Rows();
    for (int r = 1; r < rows; ++r) {
        if (m_model->hasOwnRowHeight(r)) {
            applyRowHeight(r);
        } else {
            // Rows without a height of their own get the header's default size, which undoes any
            // hidden state or older size left on that view row, for example after a sort reorders
            // rows.
            if (isRowHidden(r - 1))
                setRowHidden(r - 1, false);
            if (rowHeight(r - 1) != defaultPx)
                setRowHeight(r - 1, defaultPx);
        }
    }
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // keyDown is sent for every key, including the ones swallowed below.
    Q_EMIT keyDown(event->key());
    switch (event->key()) {
    // These keys are accepted and handled no further, so QTableView never acts on them.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        event->accept();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handling runs first; gridDoubleClicked follows only for the left button.
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT gridDoubleClicked();
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // Sent for every button, with the pointer position in global screen coordinates.
    Q_EMIT mouseUp(event->button(), event->globalPosition().toPoint());
}
