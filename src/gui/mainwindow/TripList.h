#pragma once

#include <QObject>
#include <QString>

class GridModel;
class GridView;
class OpenLogbook;
class QWidget;
class fahrt;

// The trip list `fahrtenGrid`: one row per shown trip, sorted by departure.
// Row 0 is the header, row 1 starts as the invisible placeholder row "start".
class TripList : public QObject
{
    Q_OBJECT

public:
    enum Column {
        ColNr = 0,
        ColArt = 1,
        ColAbfahrt = 2,
        ColAnkunft = 3,
        ColAbfahrtsort = 4,
        ColAnkunftsort = 5,
        ColZweck = 6,
        ColEntfernung = 7,
        ColSort = 8,
        ColumnCount = 9,
    };
    static inline const QString placeholderKey = QStringLiteral("start");

    TripList(OpenLogbook &logbook, QWidget *parent);

    GridModel &grid() const { return *m_grid; }
    GridView &view() const { return *m_view; }

    void initFahrtenGrid();
    // Shows the trip unless it is deleted in a standard logbook; true when a row was added.
    // With doUpdateActions the list is sorted (the caller refreshes the status bar).
    bool addNewFahrt2Grid(const fahrt &currFahrt, bool doUpdateActions);
    void RemoveFahrtenGridRowWithKey(const QString &key);
    void fahrtenGridSort();
    void setRedraw(bool on);

    // True when the row shows a deleted trip or holds no trip at all.
    bool containsRowDeletedFahrt(int row) const;
    bool isFahrtenGridEmpty() const;
    void alignGridRow(int row);
    void strikeThroughGridRow(int row);

    // The selected row (RowSel): 0 when nothing or only the header is selected.
    int selectedRow() const;
    // The selected row when it holds a trip row (not the placeholder); otherwise 0.
    int selectedTripRow() const;
    QString selectedKey() const;
    bool isSelectedRowDeleted() const;
    // Row of the trip with this key, or -1.
    int rowOfKey(const QString &key) const;
    void selectRow(int row);

private:
    OpenLogbook &m_logbook;
    GridModel *m_grid = nullptr;
    GridView *m_view = nullptr;
};
