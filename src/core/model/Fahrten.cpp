#include "model/Fahrten.h"

#include "common/Clock.h"
#include "model/LogbookListener.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace Qt::StringLiterals;

namespace {

QString fullMessage()
{
    return u"Das Fahrtenbuch ist voll: es kann höchstens %1 Fahrten aufnehmen."_s.arg(
        Fahrten::maxCount);
}

// The position a key names when it is a decimal number without sign, blanks or
// leading zeros from 1 to maxCount; 0 otherwise.
int naturalPosition(QStringView key)
{
    if (key.isEmpty() || key.size() > 5 || key.front() == u'0')
        return 0;
    int value = 0;
    for (QChar c : key) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= Fahrten::maxCount ? value : 0;
}

} // namespace

QString Fahrten::keyText(int position)
{
    // "1" to "32767" in one table built once and never freed, each with a terminating zero:
    // a full logbook would otherwise allocate and release a string per trip.
    struct Table
    {
        std::vector<char16_t> chars;
        std::vector<std::uint32_t> offsets; // of each key, and of the end
    };
    static const Table *table = [] {
        auto *t = new Table;
        t->offsets.reserve(maxCount + 2);
        t->offsets.push_back(0);
        t->offsets.push_back(0); // position 0 is no key
        for (int n = 1; n <= maxCount; ++n) {
            for (const char c : std::to_string(n))
                t->chars.push_back(static_cast<char16_t>(c));
            t->chars.push_back(0);
            t->offsets.push_back(static_cast<std::uint32_t>(t->chars.size()));
        }
        return t;
    }();
    if (position < 1 || position > maxCount)
        return QString::number(position);
    const auto at = static_cast<std::size_t>(position);
    const std::uint32_t begin = table->offsets[at];
    return QString::fromRawData(reinterpret_cast<const QChar *>(table->chars.data() + begin),
        static_cast<qsizetype>(table->offsets[at + 1] - begin - 1));
}

Fahrten::Fahrten(LogbookListener *listener)
    : m_listener(listener)
{
}

Result Fahrten::Add(const QString &abfahrtsdatum, const QString &abfahrtszeit,
    const QString &ankunftsdatum, const QString &ankunftszeit, const QString &abfahrtsort,
    const QString &ankunftsort, const QString &zweck, const QString &entfernung, bool bolPrivat,
    const QString &oldID, const QString &quelle)
{
    // Refuse before the old trip is flagged, so a refused edit loses nothing.
    if (Count() >= maxCount)
        return Result::failure(fullMessage());
    const QString newID = keyText(Count() + 1);
    // Only a file with foreign keys can hold the next ID already.
    if (positionOfKey(newID) != 0)
        return Result::failure(u"Die Fahrt mit der Nummer %1 ist doppelt vorhanden."_s.arg(newID));

    // An edit deletes and stores at one moment, which tells the history which trip replaced which.
    const qint64 moment = nextMoment();
    if (!oldID.isEmpty()) {
        if (const int oldPosition = positionOfId(oldID)) {
            markDeleted(oldPosition, moment);
            if (m_listener)
                m_listener->RemoveFahrtenGridRowWithKey(Item(oldPosition)->fahrtID());
        }
    }

    fahrt f;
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
    f.setErfasstStamp(moment);
    f.setStoredNow(true);
    f.setQuelle(quelle);

    if (Result r = append(std::move(f), newID); !r)
        return r;
    if (m_listener)
        m_listener->addNewFahrt2Grid(m_col.back(), true);
    return Result::success();
}

template <typename Trip> Result Fahrten::append(Trip &&newFahrt, const QString &key)
{
    if (Count() >= maxCount)
        return Result::failure(fullMessage());
    const int position = Count() + 1;
    const bool natural = naturalPosition(key) == position;
    // A natural key at the new position cannot be taken yet except as a foreign key.
    if (natural ? m_otherKeys.contains(key) : positionOfKey(key) != 0)
        return Result::failure(u"Die Fahrt mit der Nummer %1 ist doppelt vorhanden."_s.arg(key));
    if (!natural)
        m_otherKeys.insert(key, position);
    m_col.push_back(std::forward<Trip>(newFahrt));
    m_naturalKey.push_back(natural);
    m_latestMoment
        = std::max({ m_latestMoment, m_col.back().erfasstStamp(), m_col.back().delzeitStamp() });
    return Result::success();
}

Result Fahrten::addNewFahrt(const fahrt &newFahrt, const QString &key)
{
    return append(newFahrt, key);
}

Result Fahrten::addNewFahrt(fahrt &&newFahrt, const QString &key)
{
    return append(std::move(newFahrt), key);
}

void Fahrten::reserve(int count)
{
    m_col.reserve(static_cast<size_t>(count));
    m_naturalKey.reserve(static_cast<size_t>(count));
}

int Fahrten::positionOfKey(const QString &key) const
{
    const int p = naturalPosition(key);
    if (p > 0 && p <= Count() && m_naturalKey[static_cast<size_t>(p - 1)])
        return p;
    if (m_otherKeys.isEmpty())
        return 0;
    return m_otherKeys.value(key, 0);
}

qint64 Fahrten::now() const
{
    return m_clock ? ProofText::stamp(QDateTime(m_clock->today(), m_clock->now())) : 0;
}

qint64 Fahrten::nextMoment() const
{
    const qint64 moment = now();
    return moment == 0 ? 0 : std::max(moment, m_latestMoment);
}

void Fahrten::markDeleted(int position, qint64 moment)
{
    fahrt &f = m_col[static_cast<size_t>(position - 1)];
    if (f.bolIsDeleted())
        return; // the first deletion is the one that counts
    f.setBolIsDeleted(true);
    f.setDeletedNow(true);
    f.setDelzeitStamp(moment);
    m_latestMoment = std::max(m_latestMoment, moment);
    // The newest trip by the number the next save writes for it.
    f.setDelnachNumber(Count());
}

bool Fahrten::Remove(const QString &key)
{
    const int position = positionOfKey(key);
    if (position == 0)
        return false;
    markDeleted(position, nextMoment());
    if (m_listener)
        m_listener->RemoveFahrtenGridRowWithKey(key);
    return true;
}

bool Fahrten::Remove(int position)
{
    fahrt *f = Item(position);
    if (!f)
        return false;
    markDeleted(position, nextMoment());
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
    if (const int p = positionOfKey(wanted);
        p != 0 && m_col[static_cast<size_t>(p - 1)].fahrtID() == wanted)
        return p;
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
    sorted.reserve(Count());
    for (const fahrt &f : m_col)
        sorted.append(&f);
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const fahrt *a, const fahrt *b) { return a->sortString() < b->sortString(); });
    return sorted;
}

const fahrt *Fahrten::Item(const QString &key) const
{
    const int p = positionOfKey(key);
    return p == 0 ? nullptr : &m_col[static_cast<size_t>(p - 1)];
}

const fahrt *Fahrten::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return &m_col[static_cast<size_t>(position - 1)];
}

fahrt *Fahrten::Item(const QString &key)
{
    return const_cast<fahrt *>(std::as_const(*this).Item(key));
}

fahrt *Fahrten::Item(int position)
{
    return const_cast<fahrt *>(std::as_const(*this).Item(position));
}
