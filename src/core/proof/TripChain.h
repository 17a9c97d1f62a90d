#pragma once

#include "model/fahrt.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class Einstellungen;
class Fahrten;

// The chain of check values over a logbook's trip history.
//
// Every trip carries `pz`, the check value of
//   "RTQ-FAHRT-1" RS <pz of the trip before, empty for the first> RS <deletions> RS <content>
// where RS is byte 0x1E, <content> is id, abdat, abzeit, andat, anzeit, abort, anort, priv,
// entf, zweck and erf joined by byte 0x1F, and <deletions> are the `delkz` values of the
// deletions made while the trip before was the newest, in ID order, joined by ",".
// Every deleted trip carries `delkz`, the check value of
//   "RTQ-LOESCHUNG-1" RS id RS pz RS delzeit RS delnach RS <pz of trip delnach>
// where `delnach` is the newest trip when the deletion was made. All texts are the bytes the
// logbook file gives back (Windows-1252, "|" as ",", controls as blanks), so values computed
// before a save equal the values computed after the next load.
//
// A trip's content, its place in the order, a removed trip, an undone or antedated deletion:
// each changes a value that later values cover, so a change made outside the program breaks
// the chain at that trip. The values are no signature: whoever knows this form can compute a
// new chain; a printed fingerprint (the newest value) shows that trips 1..N were not rewritten.
namespace TripChain {

inline constexpr const char *timeFormat = "dd.MM.yyyy hh:mm:ss";

// The bytes a value gives back after a save and the next load.
void appendStoredForm(QByteArray &out, QStringView value);

// What a save adds: values for every trip and deletion still without one, in file order.
// Trips without entry time sealed here are trips of an older file; the logbook settings
// remember them as one sealing (first and last trip, time), so the report can say since
// when the chain holds for them.
struct SealResult
{
    int trips = 0; // trips that got a value
    int deletions = 0; // deletions that got a value
    int firstWithoutEntryTime = 0; // 0: none
    int lastWithoutEntryTime = 0;
};
SealResult seal(Fahrten &fahrten, Einstellungen &einstellungen, const QDateTime &now);
// Whether a trip has every value a save gives it: its own, and its deletion's when deleted.
inline bool isSealed(const fahrt &f)
{
    return f.pzValue() != 0 && (!f.bolIsDeleted() || f.delkzValue() != 0);
}

// The newest check value as a save would write it, without changing the logbook; 0 for none.
quint64 headValue(const Fahrten &fahrten);

struct Break
{
    enum Kind { ContentChanged, ValueRemoved, DeletionUndone, DeletionChanged, DeletionUnsealed };
    Kind kind = ContentChanged;
    int position = 0; // of the trip where the chain breaks, from 1
    QString fahrtID;
    QString text; // one German sentence
};

struct State
{
    QList<Break> breaks; // in file order
    int tripsWithoutValue = 0;
    int tripsWithoutEntryTime = 0;
    quint64 head = 0; // value of the newest trip, 0 when it has none
    int headPosition = 0;

    bool intact() const { return breaks.isEmpty(); }
};
// Checks every stored value against the trips' content; reads only.
State verify(const Fahrten &fahrten);

// The position (from 1) of the trip whose value is `value`, 0 when none.
int positionOfValue(const Fahrten &fahrten, quint64 value);

// One sealing of older trips, as kept in the logbook settings.
struct Sealing
{
    int first = 0;
    int last = 0;
    QString time;
};
QList<Sealing> sealings(const Einstellungen &einstellungen);

} // namespace TripChain
