/*
 * Keeps all trips of a logbook in insertion order, with a map from key to 0-based index, and tells
 * a listener about added and removed trips so the grid follows. No shown code erases a trip:
 * Remove only flags it deleted, so stored indexes stay valid and Count and maxCount include
 * deleted trips. Add builds a trip from form values and gives it the next number. addNewFahrt
 * takes a finished trip under a given key without notifying the listener. Positions handed out are
 * 1-based.
 */
#include "model/Fahrten.h"

#include "model/LogbookListener.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString fullMessage()
{
    return u"Das Fahrtenbuch ist voll: es kann höchstens %1 Fahrten aufnehmen."_s.arg(
        Fahrten::maxCount);
}

} // namespace

Fahrten::Fahrten(LogbookListener *listener) : m_listener(listener) {}

Fahrten::AddResult Fahrten::Add(const QString &abfahrtsdatum, const QString &abfahrtszeit,
                                const QString &ankunftsdatum, const QString &ankunftszeit,
                                const QString &abfahrtsort, const QString &ankunftsort,
                                const QString &zweck, const QString &entfernung, bool bolPrivat,
                                const QString &oldID)
{
    AddResult result;
    // Refuse before the old trip is flagged, so a refused edit loses nothing.
    if (Count() >= maxCount) {
        result.ok = false;
        result.error = fullMessage();
        return result;
    }

    if (!oldID.isEmpty()) {
        // An edit flags the old trip and appends a new one, so the edited trip gets a new number;
        // a positionOfId result of 0 means the old ID is unknown and nothing is flagged.
        if (const int oldPosition = positionOfId(oldID)) {
            Remove(oldPosition);
            result.replaced = true;
        }
    }

    fahrt f;
    // Deleted trips still count toward the number: with 41 trips stored, some of them deleted, the
    // new trip becomes "42" and sits at index 41.
    const QString newID = QString::number(Count() + 1);
    f.setFahrtID(newID);
    f.setAbfahrtsdatum(abfahrtsdatum);
    f.setAnkunftsdatum(ankunftsdatum);
    f.setAbfahrtszeit(abfahrtszeit);
    f.setAnkunftszeit(ankunftszeit);
    f.setAbfahrtsort(abfahrtsort);
    f.setAnkunftsort(ankunftsort);
    f.setZweck(zweck);
    f.setBolPrivat(bolPrivat);
    f.setEntfernung(entfernung);
    f.setSortString(getSortableStringForDate(abfahrtsdatum, abfahrtszeit));
    f.setBolIsDeleted(false);

    m_indexByKey.insert(newID, Count());
    m_col.push_back(std::move(f));

    if (m_listener)
        m_listener->addNewFahrt2Grid(m_col.back(), true);
    return result;
}

Result Fahrten::addNewFahrt(const fahrt &newFahrt, const QString &key)
{
    // A duplicate key is reported before the full check, and neither failure changes the
    // collection.
    if (m_indexByKey.contains(key))
        return Result::failure(u"Die Fahrt mit der Nummer %1 ist doppelt vorhanden."_s.arg(key));
    if (Count() >= maxCount)
        return Result::failure(fullMessage());
    m_indexByKey.insert(key, Count());
    m_col.push_back(newFahrt);
    return Result::success();
}

bool Fahrten::Remove(const QString &key)
{
    fahrt *f = Item(key);
    if (!f)
        return false;
    f->setBolIsDeleted(true);
    if (m_listener)
        m_listener->RemoveFahrtenGridRowWithKey(key);
    return true;
}

bool Fahrten::Remove(int position)
{
    fahrt *f = Item(position);
    if (!f)
        return false;
    f->setBolIsDeleted(true);
    // The grid row is found by the trip's ID, which equals its key for every trip made by Add.
    if (m_listener)
        m_listener->RemoveFahrtenGridRowWithKey(f->fahrtID());
    return true;
}

bool Fahrten::fahrtExists(const QString &id) const
{
    return positionOfId(id) != 0;
}

int Fahrten::positionOfId(const QString &id) const
{
    const QString wanted = id.trimmed();
    const auto it = m_indexByKey.constFind(wanted);
    // The index entry is trusted only when the trip stored there has exactly the wanted ID; a key
    // such as " 7", stored with its blank, is missed by the map and found by the trimmed scan
    // below.
    if (it != m_indexByKey.cend() && m_col[static_cast<size_t>(it.value())].fahrtID() == wanted)
        return it.value() + 1;
    // Keys normally equal the IDs; only an ID with blanks of its own needs the scan.
    const auto found = std::find_if(m_col.begin(), m_col.end(),
                                    [&](const fahrt &f) { return f.fahrtID().trimmed() == wanted; });
    return found == m_col.end() ? 0 : static_cast<int>(found - m_col.begin()) + 1;
}

QStringList Fahrten::getFahrtenIDs() const
{
    QStringList ids;
    ids.reserve(Count());
    for (const fahrt &f : m_col)
        ids.append(f.fahrtID());
    return ids;
}

QList<const fahrt *> Fahrten::getSortedFahrten() const
{
    // A stable sort by key gives the order of inserting each trip after the last
    // one whose key is not greater, i.e. equal keys stay in insertion order.
    QList<const fahrt *> sorted;
    // Deleted trips are included in the sorted list as well.
    sorted.reserve(Count());
    for (const fahrt &f : m_col)
        sorted.append(&f);
    std::stable_sort(sorted.begin(), sorted.end(), [](const fahrt *a, const fahrt *b) {
        return a->sortString() < b->sortString();
    });
    return sorted;
}

const fahrt *Fahrten::Item(const QString &key) const
{
    // Lookup by key is exact, without the trimming that positionOfId applies.
    const auto it = m_indexByKey.constFind(key);
    return it == m_indexByKey.cend() ? nullptr : &m_col[static_cast<size_t>(it.value())];
}

const fahrt *Fahrten::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return &m_col[static_cast<size_t>(position - 1)];
}

fahrt *Fahrten::Item(const QString &key)
{
    // The non-const overloads reuse the const lookup and cast the constness away, which is sound
    // because the collection itself is not const.
    return const_cast<fahrt *>(std::as_const(*this).Item(key));
}

fahrt *Fahrten::Item(int position)
{
    return const_cast<fahrt *>(std::as_const(*this).Item(position));
}
