#pragma once

#include "common/Result.h"
#include "model/fahrt.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <vector>

class Clock;
class LogbookListener;

// All trips of the open logbook in insertion order. Trip k has the ID "k" and
// stands at position k; nothing is ever taken out, deleting only flags a trip.
class Fahrten
{
public:
    static constexpr int maxCount = 32767; // IDs are 16-bit signed numbers in the file

    explicit Fahrten(LogbookListener *listener = nullptr);

    // The key of the trip at `position`, its number as text.
    static QString keyText(int position);

    void setListener(LogbookListener *listener) { m_listener = listener; }
    LogbookListener *listener() const { return m_listener; }
    // With a clock, every trip added and every deletion records its moment.
    void setClock(const Clock *clock) { m_clock = clock; }
    const Clock *clock() const { return m_clock; }

    // Stores a new trip as the next number. When `oldID` names a trip (an edit), that trip is
    // flagged deleted at the same moment. A refusal changes nothing. `quelle` names the file
    // an imported trip came from.
    Result Add(const QString &abfahrtsdatum, const QString &abfahrtszeit,
        const QString &ankunftsdatum, const QString &ankunftszeit, const QString &abfahrtsort,
        const QString &ankunftsort, const QString &zweck, const QString &entfernung, bool bolPrivat,
        const QString &oldID, const QString &quelle = QString());

    // Appends without touching the trip list. Fails on a duplicate key or a full logbook.
    Result addNewFahrt(const fahrt &newFahrt, const QString &key);
    Result addNewFahrt(fahrt &&newFahrt, const QString &key);
    // Room for `count` trips, so a load appends without reallocating.
    void reserve(int count);

    // Flags the trip deleted, records when and after which trip, and tells the listener.
    // Returns false when no such trip exists.
    bool Remove(const QString &key);
    bool Remove(int position);

    bool fahrtExists(const QString &id) const;
    QStringList getFahrtenIDs() const;
    // Chronological by sortString; equal keys keep insertion order. Pointers stay
    // valid until the next change of the collection.
    QList<const fahrt *> getSortedFahrten() const;

    // nullptr when the key or position (from 1) names no trip.
    const fahrt *Item(const QString &key) const;
    const fahrt *Item(int position) const;
    fahrt *Item(const QString &key);
    fahrt *Item(int position);

    int Count() const { return static_cast<int>(m_col.size()); }
    bool hasValues() const { return Count() > 0; }

    // Enumeration in insertion order.
    std::vector<fahrt>::const_iterator begin() const { return m_col.begin(); }
    std::vector<fahrt>::const_iterator end() const { return m_col.end(); }

private:
    // Position (from 1) of the trip whose ID equals `id` once both are trimmed; 0 when none.
    int positionOfId(const QString &id) const;
    // 0 when the key names no trip.
    int positionOfKey(const QString &key) const;
    template <typename Trip> Result append(Trip &&newFahrt, const QString &key);
    void markDeleted(int position, qint64 moment);
    qint64 now() const;
    // The clock's moment, but never before a moment already recorded: the deletions made while
    // one trip is the newest are ordered by their times, and that order must be the order they
    // were made in, also when the clock was set back.
    qint64 nextMoment() const;

    // Trip k normally has the key "k" at position k; only other keys are hashed, so
    // filling and looking up a logbook of 32,767 trips needs no hashing at all.
    std::vector<fahrt> m_col;
    std::vector<bool> m_naturalKey; // per position: its key is the position's number
    QHash<QString, int> m_otherKeys; // key -> position (from 1) for all other keys
    LogbookListener *m_listener = nullptr;
    const Clock *m_clock = nullptr;
    qint64 m_latestMoment = 0; // the latest entry or deletion time of any trip
};
