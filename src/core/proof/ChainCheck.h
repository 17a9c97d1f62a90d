#pragma once

#include "proof/TripChain.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <span>
#include <vector>

class Fahrten;
class fahrt;

// The pieces of the chain that a check of a whole logbook, a check while a logbook loads and
// a save share: the bytes a check value covers, and what the check of one trip found.
namespace ChainCheck {

// The number the check values know a trip by: its number in the file.
int numberOf(const fahrt &f, int position);

// The position of the newest trip when the deletion was made (`delnach` holds its number);
// 0 when it names no trip.
int deletionHead(const Fahrten &fahrten, const fahrt &f);

// Writes the stored form of `value` at `p` (at most one byte per character); returns the end.
char *writeStoredForm(char *p, QStringView value);

// The bytes a trip's check value covers, built in one buffer that is kept between trips.
class TripInput
{
public:
    // `deletions`: the delkz values of the deletions made while the trip before was the
    // newest, joined by ",".
    QByteArrayView build(quint64 previous, QByteArrayView deletions, const fahrt &f);

private:
    std::vector<char> m_buffer;
};

// The delkz of a deleted trip with value `tripValue`, deleted while the trip numbered
// `headNumber` with value `headValue` was the newest.
quint64 deletionValue(const fahrt &f, quint64 tripValue, int headNumber, quint64 headValue);

// A check value as 16 hex digits; nothing for 0.
void appendValue(QByteArray &out, quint64 value);

// The values of the deletions at `positions`, joined by ",".
template <typename ValueOf>
void joinDeletions(QByteArray &out, std::span<const int> positions, ValueOf valueOf)
{
    out.resize(0);
    for (int j : positions) {
        if (!out.isEmpty())
            out.append(',');
        appendValue(out, valueOf(j));
    }
}

// What the check of one trip found against its stored values.
enum Mark : unsigned char {
    Broken = 1,
    NoValue = 2,
    NoEntryTime = 4,
    Undone = 8,
    Unsealed = 16,
    Deletion = 32, // a deletion with its own value
    DeletionChanged = 64 // ... that does not match the deletion
};

// Checks one trip: `previous` is the stored value of the trip before, `deletions` as for
// TripInput::build. A deletion is marked changed until deletionMatches() says otherwise.
unsigned char markTrip(
    TripInput &input, const fahrt &f, quint64 previous, QByteArrayView deletions);

// Whether the deleted trip `f` at `position` has the value of a deletion made while `head`,
// at `headPosition`, was the newest trip.
bool deletionMatches(const fahrt &f, int position, const fahrt &head, int headPosition);

// The findings of a whole logbook from the marks of its trips (marks[k] for position k,
// marks[0] unused), in file order.
TripChain::State describe(const Fahrten &fahrten, const std::vector<unsigned char> &marks);

} // namespace ChainCheck
