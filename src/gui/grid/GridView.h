#pragma once

#include <QPoint>
#include <QTableView>

class GridModel;

// Shows a GridModel as a grid control does: column widths and row heights from
// the model in twips (0 hides), the model's font and word wrap, painting held
// back while the model's Redraw is off, whole-row single selection.
class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);

    void setGridModel(GridModel *model);
    GridModel *gridModel() const { return m_model; }

    // The grid row at which the selection ends; 0 (the header row) when none is selected.
    int RowSel() const;
    // Selects the grid row and makes it current (row 0 clears the selection).
    void setRowSel(int gridRow);

    int twipsToPixels(int twips) const;

Q_SIGNALS:
    // Key pressed in the grid, with Qt's key code; sent before the grid's own handling.
    void keyDown(int key);
    void gridDoubleClicked();
    void mouseUp(Qt::MouseButton button, const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyColWidth(int col);
    void applyAllColWidths();
    void applyRowHeight(int gridRow);
    void applyAllRowHeights();
    void applyDefaultRowHeight();
    void applyFont();

    GridModel *m_model = nullptr;
};
