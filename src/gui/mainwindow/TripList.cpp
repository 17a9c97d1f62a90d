/*
 * Fills and maintains the main window's trip grid. It is a GridModel whose row 0 holds the headers
 * and whose row 1 is a zero-height placeholder carrying placeholderKey; trip rows follow after
 * that. Each trip row keeps the trip's id in the Nr. column and a sortable key in the hidden
 * SortCol column, and fahrtenGridSort sorts numerically on that column. Selection, deletion checks
 * and key lookups all read the Nr. column text. Deleted trips get rows only in professional mode,
 * where they are struck through.
 */
#include "mainwindow/TripList.h"

#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "model/OpenLogbook.h"
#include "model/fahrt.h"

#include <QFont>

using namespace Qt::StringLiterals;

namespace {

struct ColumnSpec
{
    QString header;
    // A width of 0 hides the Nr. and SortCol columns but keeps their text available for lookups
    // and sorting.
    int width; // twips
};

const ColumnSpec columns[TripList::ColumnCount] = {
    { u"Nr."_s, 0 },
    { u" "_s, 222 },
    { u"Abfahrts-\r\ndatum"_s, 1100 },
    { u"Ankunfts-\r\ndatum"_s, 1100 },
    { u"Abfahrtsort"_s, 2445 },
    { u"Ankunftsort"_s, 2445 },
    { u"Fahrtzweck"_s, 2790 },
    { u"Entfernung"_s, 1234 },
    { u"SortCol"_s, 0 },
};

// Two lines of the list's font with room around them.
constexpr int tripRowHeight = 500;

} // namespace

TripList::TripList(OpenLogbook &logbook, QWidget *parent)
    : QObject(parent)
    , m_logbook(logbook)
{
    // The two rows are the header and the placeholder, the same two rows initFahrtenGrid resets
    // to.
    m_grid = new GridModel(2, ColumnCount, this);
    QFont font(u"Arial"_s);
    font.setPointSize(9);
    m_grid->setFont(font);
    m_grid->setRowHeightMin(tripRowHeight);
    // The view belongs to the parent widget, while the model belongs to this object.
    m_view = new GridView(parent);
    m_view->setObjectName(u"fahrtenGrid"_s);
    m_view->setGridModel(m_grid);
    initFahrtenGrid();
}

void TripList::initFahrtenGrid()
{
    // One removal for all trip rows rather than one per row, and before the
    // clearing so that only the two remaining rows need it.
    m_grid->setRows(2);
    m_grid->Clear();
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setTextMatrix(0, c, columns[c].header);
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setColWidth(c, columns[c].width);
    alignGridRow(0);
    // Zero height hides the placeholder; its key lets selectedTripRow recognise it when it is
    // selected.
    m_grid->setRowHeight(1, 0);
    m_grid->setTextMatrix(1, ColNr, placeholderKey);
}

bool TripList::addNewFahrt2Grid(const fahrt &currFahrt, bool doUpdateActions)
{
    // In standard mode a deleted trip gets no row, and false tells the caller that nothing was
    // added.
    if (currFahrt.bolIsDeleted() && !m_logbook.dieEinstellungen.profModus())
        return false;
    const bool withTime = !OpenLogbook::isOn(m_logbook.settingsSuppressEnterTime);
    // With times shown, a cell is the date, CR LF, then the time, so its length is date.size() + 2
    // + time.size(). Without times it is the date alone.
    const auto dateCell = [withTime](const QString &date, const QString &time) {
        if (!withTime)
            return date;
        // One allocation and a plain loop for the few characters: this runs for every row
        // of a full list, and a library call per copy took twice as long as all the rest.
        QString text(date.size() + 2 + time.size(), Qt::Uninitialized);
        // The buffer is written directly. The three writes fill exactly the allocated length, so
        // no character is left uninitialised.
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto append = [&out](const QString &part) {
            const char16_t *in = reinterpret_cast<const char16_t *>(part.constData());
            for (qsizetype i = 0, n = part.size(); i < n; ++i)
                *out++ = in[i];
        };
        append(date);
        *out++ = u'\r';
        *out++ = u'\n';
        append(time);
        return text;
    };
    // The trip carries its key already; building it again would cost a string per row.
    const QString &stored = currFahrt.sortString();
    // A key is built from the departure date and time only when the trip carries none.
    QString sortKey = stored.isEmpty()
        ? getSortableStringForDate(currFahrt.abfahrtsdatum(), currFahrt.abfahrtszeit())
        : stored;
    const int row = m_grid->addRowOf(currFahrt.fahrtID(), currFahrt.bolPrivatGridDisplay(),
        dateCell(currFahrt.abfahrtsdatum(), currFahrt.abfahrtszeit()),
        dateCell(currFahrt.ankunftsdatum(), currFahrt.ankunftszeit()), currFahrt.abfahrtsort(),
        currFahrt.ankunftsort(), currFahrt.zweck(), currFahrt.entfernung(), std::move(sortKey));
    alignGridRow(row);
    if (currFahrt.bolIsDeleted())
        strikeThroughGridRow(row);
    // Sorting after each add is optional, so a bulk load can add every row and sort once.
    if (doUpdateActions)
        fahrtenGridSort();
    return true;
}

void TripList::RemoveFahrtenGridRowWithKey(const QString &key)
{
    const int row = rowOfKey(key);
    if (row < 0)
        return;
    // Professional mode keeps the row visible and strikes it through; standard mode removes it.
    if (m_logbook.dieEinstellungen.profModus())
        strikeThroughGridRow(row);
    else
        m_grid->RemoveItem(row);
}

int TripList::rowOfKey(const QString &key) const
{
    // The scan is linear from row 1 past the header, and it also compares the placeholder row.
    for (int r = 1; r < m_grid->Rows(); ++r) {
        if (m_grid->TextMatrix(r, ColNr) == key)
            return r;
    }
    return -1;
}

void TripList::fahrtenGridSort()
{
    m_grid->setCol(ColSort);
    // Sorts on the hidden SortCol column as numbers, in the direction chosen in the settings.
    m_grid->Sort(OpenLogbook::isOn(m_logbook.settingsSortOrderAscending)
            ? GridModel::NumericAscending
            : GridModel::NumericDescending);
}

void TripList::setRedraw(bool on)
{
    // Before a bulk update this reserves rows for all trips, the header, the placeholder and 1024
    // more; 500 trips reserve 1526 rows.
    if (!on)
        m_grid->reserveRows(m_logbook.alleFahrten.Count() + 2 + 1024); // room for trips added later
    m_grid->setRedraw(on);
}

bool TripList::containsRowDeletedFahrt(int row) const
{
    bool ok = false;
    const int position = m_grid->TextMatrix(row, ColNr).toInt(&ok);
    // A Nr. that is not a number counts as deleted; the header text "Nr." makes row 0 count as
    // deleted.
    if (!ok)
        return true;
    const fahrt *f = m_logbook.alleFahrten.Item(position);
    // A number with no matching trip also counts as deleted.
    return f == nullptr || f->bolIsDeleted();
}

bool TripList::isFahrtenGridEmpty() const
{
    // Two rows means only the header and the placeholder are left.
    return m_grid->Rows() <= 2;
}

void TripList::alignGridRow(int row)
{
    m_grid->setRowAlignment(row, GridModel::LeftTop);
}

void TripList::strikeThroughGridRow(int row)
{
    m_grid->setRowStrikeThrough(row, true);
}

int TripList::selectedRow() const
{
    return m_view->RowSel();
}

int TripList::selectedTripRow() const
{
    const int row = selectedRow();
    // Nothing selected, the header or the placeholder all give 0, so callers need only test for
    // row >= 1.
    if (row < 1 || m_grid->TextMatrix(row, ColNr) == placeholderKey)
        return 0;
    return row;
}

QString TripList::selectedKey() const
{
    const int row = selectedTripRow();
    return row > 0 ? m_grid->TextMatrix(row, ColNr) : QString();
}

bool TripList::isSelectedRowDeleted() const
{
    // This uses the raw selection, so the header or no selection is reported as deleted through
    // containsRowDeletedFahrt.
    return containsRowDeletedFahrt(selectedRow());
}

void TripList::selectRow(int row)
{
    m_view->setRowSel(row);
}
