#pragma once

#include "model/fahrt.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class Einstellungen;
class Fahrten;
class OpenLogbook;

// The chain of check values over a logbook's history.
//
// The history is a sequence of events: a trip stored, a trip deleted, older trips sealed, a
// break the program found recorded. Slot k holds what happened while trip k was the newest
// (slot 0: before the first trip): its deletions ordered by deletion time and number, then its
// other events in the order of the settings field `ereignisse`.
//
// Every trip carries `pz`, the check value (CheckValue) of
//   "RTQ-FAHRT-2" RS <pz of the trip before, empty for the first> RS <slot> RS <content>
// where RS is byte 0x1E, <slot> joins by "," the `delkz` of each deletion of the slot before
// the trip and the text of each of its other events, and <content> is number, abdat, abzeit,
// andat, anzeit, abort, anort, priv, entf, zweck, erf and, for an imported trip only, quelle
// joined by byte 0x1F. Trips sealed by the previous format (before the head's first trip of this
// form) carry the value of
//   "RTQ-FAHRT-1" RS <pz before> RS <delkz of the slot's deletions in number order> RS <content>
// Every deleted trip carries `delkz`, the check value of
//   "RTQ-LOESCHUNG-1" RS number RS pz RS delzeit RS delnach RS <pz of trip delnach>
// where `delnach` is the newest trip when the deletion was made. The settings field
// `kettenkopf` holds "n f HEAD": the number of trips n, the first trip f of the second form,
// and the check value of
//   "RTQ-KOPF-1" RS n RS f RS <pz of trip n> RS <slot n> RS profmod RS versiegelt
// so the head covers every event, the mode and the record of the previous format. Texts are
// the bytes the logbook file gives back (Windows-1252, "|" as ",", controls as blanks).
//
// A value the program would have written and that is missing is a break; a save gives values
// only to the trips and deletions made since the file was read, so a break stays in the file.
// Whoever knows this description can compute a new chain: the values show changes made by
// other means unless the whole chain after them was recomputed, and a fingerprint kept
// elsewhere (a printout) fixes the history up to it. They are no signature.
namespace TripChain {

inline constexpr const char *timeFormat = "dd.MM.yyyy hh:mm:ss";

// The bytes a value gives back after a save and the next load.
void appendStoredForm(QByteArray &out, QStringView value);

// An event other than a trip or a deletion, as kept in `ereignisse`:
//   "V first-last slot dd.mm.yyyy hh:mm:ss"  trips first..last of an older file were sealed
//   "B trip slot dd.mm.yyyy hh:mm:ss"         a save found the chain broken at that trip
// joined by "; ".
struct Event
{
    enum Kind { Sealing, RecordedBreak };
    Kind kind = Sealing;
    int first = 0; // the sealed trips, or the trip of the break (first == last)
    int last = 0;
    int slot = 0; // the newest trip then
    qint64 time = 0; // yyyymmddhhmmss
    QString text() const;
};
// Empty with `ok` false when the text does not read as written.
QList<Event> parseEvents(const QString &text, bool *ok);

struct Break
{
    enum Kind {
        ContentChanged,
        ValueRemoved,
        DeletionUndone,
        DeletionChanged,
        DeletionUnsealed,
        HeadChanged, // the head does not match: a change after the newest trip, mode or sealing
        Truncated, // fewer trips than the head or a sealing names
        EventsChanged, // the events field does not read or does not fit
        Recorded, // a break an earlier save found and recorded
    };
    Kind kind = ContentChanged;
    int position = 0; // of the trip where the chain breaks, from 1
    QString fahrtID;
    QString text; // one German sentence
};

// One sealing of older trips.
struct Sealing
{
    int first = 0;
    int last = 0;
    QString time; // dd.mm.yyyy hh:mm:ss
    bool covered = false; // an event of the chain; otherwise only what an older file says
};

struct State
{
    QList<Break> breaks; // by trip
    int tripsWithoutValue = 0; // of an older file, sealed at the next save
    int tripsWithoutEntryTime = 0;
    int unsavedTrips = 0; // stored since the file was read, sealed at the next save
    int unsavedDeletions = 0;
    quint64 head = 0; // the fingerprint of the saved history, 0 when there is none
    int headPosition = 0; // the trips it covers: 1..headPosition
    bool previousFormat = false; // values without a head: the head is the newest trip's value
    QList<Sealing> sealings;
    // Deleted trips whose deletion time lies before their own entry time.
    QList<int> antedated;

    bool intact() const { return breaks.isEmpty(); }
    int firstBreak() const { return breaks.isEmpty() ? 0 : breaks.first().position; }
};

// Checks every stored value, the events and the head against the trips; reads only. One pass
// with one check value per trip: cheap enough to run on every open.
State verify(const Fahrten &fahrten, const Einstellungen &einstellungen);
// The check of the open logbook, such as right after it was opened.
State checkAtOpen(const OpenLogbook &logbook);

// What a save adds, computed without changing the logbook: the values of the trips and
// deletions made since the file was read, the sealing of an older file's trips, a break found
// now, and the new head.
struct SealPlan
{
    struct Value
    {
        int position = 0;
        quint64 pz = 0; // 0: keeps its own
        quint64 delkz = 0; // 0: keeps its own
        int delnach = 0;
    };
    std::vector<Value> values; // by position
    QString ereignisse;
    QString kettenkopf;
    bool changes = false; // false: the file is written as it stands
    int trips = 0;
    int deletions = 0;
    int firstSealed = 0; // trips of an older file sealed, 0 for none
    int lastSealed = 0;
};
SealPlan planSeal(const Fahrten &fahrten, const Einstellungen &einstellungen, const QDateTime &now);
// Takes over a plan once its file was written: the values, events and head, and the trips
// count as saved (their numbers are those written).
void applySeal(Fahrten &fahrten, Einstellungen &einstellungen, const SealPlan &plan);

using SealResult = SealPlan;
// planSeal and applySeal at once.
SealResult seal(Fahrten &fahrten, Einstellungen &einstellungen, const QDateTime &now);

// Whether a trip has every value a save gives it: its own, and its deletion's when deleted.
inline bool isSealed(const fahrt &f)
{
    return f.pzValue() != 0 && (!f.bolIsDeleted() || f.delkzValue() != 0);
}

// The head a save at `now` would write, without changing the logbook; 0 for none.
quint64 headValue(const Fahrten &fahrten, const Einstellungen &einstellungen, const QDateTime &now);

// A fingerprint typed back from a printout, found in the history.
struct HeadMatch
{
    enum Kind {
        None,
        Head, // the head after trip `position` and `events` events of its slot
        TripValue // a trip's own value, printed by the previous format: it covers the trips
                  // 1..position but no deletion made after the trip was stored
    };
    Kind kind = None;
    int position = 0;
    int events = 0;
    // What happened since, as far as the file shows it.
    int laterTrips = 0;
    int laterDeletions = 0;
    int laterEvents = 0; // sealings and recorded breaks
    QList<int> deletedSince; // the trips deleted since, by position
};
HeadMatch matchHead(const Fahrten &fahrten, const Einstellungen &einstellungen, quint64 value);

// Kept for the printout and tests: the position of the trip whose value is `value`, 0 for none.
int positionOfValue(const Fahrten &fahrten, quint64 value);

} // namespace TripChain
