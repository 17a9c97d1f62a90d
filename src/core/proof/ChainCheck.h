#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <vector>

class fahrt;

// The bytes the check values cover, shared by the check of a logbook and the save that seals it.
namespace ChainCheck {

// The two forms of a trip's value: the first covers the deletions made while the trip before
// was the newest, in number order; the second every event of that time in the order they
// happened (deletions, then sealings and recorded breaks).
enum class TripForm { First, Second };

// The bytes of one trip's check value, built in one buffer that is kept between trips.
class TripInput
{
public:
    // `number`: the trip's number in the file it is or will be written to; `events`: the
    // values and texts of the events before it, joined by ",".
    QByteArrayView build(
        TripForm form, quint64 previous, QByteArrayView events, const fahrt &f, int number);

private:
    std::vector<char> m_buffer;
};

// The delkz of the deleted trip `f` numbered `number` with value `tripValue`, deleted while the
// trip numbered `headNumber` with value `headValue` was the newest.
quint64 deletionValue(
    const fahrt &f, int number, quint64 tripValue, int headNumber, quint64 headValue);

// A check value as 16 hex digits; nothing for 0.
void appendValue(QByteArray &out, quint64 value);

// The bytes the file gives back for `value` after a save and the next load.
void appendStoredForm(QByteArray &out, QStringView value);

} // namespace ChainCheck
