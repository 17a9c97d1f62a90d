/*
 * Writes the byte strings that check values are computed over. A trip's record holds its form tag,
 * the previous trip's value, the events before it, its number and its fields. A deletion's record
 * ties the deleted trip to the trip that was newest then. Record parts are divided by 0x1E and
 * trip fields by 0x1F, and a value of 0 is written as nothing.
 */
#include "proof/ChainCheck.h"

#include "model/ProofText.h"
#include "model/fahrt.h"
#include "proof/CheckValue.h"
#include "storage/FileTools.h"

#include <algorithm>

namespace ChainCheck {

namespace {

constexpr char recordSep = 0x1E;
constexpr char unitSep = 0x1F;

char *writeText(char *p, const char *text)
{
    while (*text)
        *p++ = *text++;
    return p;
}

char *writeNumber(char *p, int number)
{
    char digits[12];
    int at = 12;
    // Negative numbers are written as 0. Digits are built from the right and then copied out, so
    // 305 becomes "305".
    unsigned v = number < 0 ? 0u : static_cast<unsigned>(number);
    do {
        digits[--at] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return std::copy(digits + at, digits + 12, p);
}

} // namespace

void appendValue(QByteArray &out, quint64 value)
{
    // A value of 0 means no value, so the field stays empty between its separators.
    if (value != 0)
        ProofText::appendCheck(out, value);
}

void appendStoredForm(QByteArray &out, QStringView value)
{
    const qsizetype start = out.size();
    // Makes room for one byte per UTF-16 unit, then cuts back to where storedForm stopped.
    out.resize(start + value.size());
    char *end = FileTools::storedForm(out.data() + start, value);
    out.resize(end - out.constData());
}

QByteArrayView TripInput::build(
    TripForm form, quint64 previous, QByteArrayView events, const fahrt &f, int number)
{
    const qsizetype room = 64 + events.size() + f.abfahrtsdatum().size() + f.abfahrtszeit().size()
        + f.ankunftsdatum().size() + f.ankunftszeit().size() + f.abfahrtsort().size()
        + f.ankunftsort().size() + f.entfernung().size() + f.zweck().size() + f.quelle().size() + 19
        + 12;
    // The buffer grows to twice the estimate only when it is too small, so it is reused between
    // trips. The returned view lasts until the next build.
    if (static_cast<qsizetype>(m_buffer.size()) < room)
        m_buffer.resize(static_cast<size_t>(room) * 2);
    char *p = writeText(m_buffer.data(), form == TripForm::First ? "RTQ-FAHRT-1" : "RTQ-FAHRT-2");
    *p++ = recordSep;
    if (previous != 0)
        p = ProofText::writeCheck(p, previous);
    *p++ = recordSep;
    p = std::copy(events.begin(), events.end(), p);
    *p++ = recordSep;
    p = writeNumber(p, number);
    for (const QString *field : { &f.abfahrtsdatum(), &f.abfahrtszeit(), &f.ankunftsdatum(),
             &f.ankunftszeit(), &f.abfahrtsort(), &f.ankunftsort() }) {
        *p++ = unitSep;
        p = FileTools::storedForm(p, *field);
    }
    *p++ = unitSep;
    *p++ = f.bolPrivat() ? '1' : '0';
    *p++ = unitSep;
    p = FileTools::storedForm(p, f.entfernung());
    *p++ = unitSep;
    p = FileTools::storedForm(p, f.zweck());
    *p++ = unitSep;
    // A trip without an entry time leaves this field empty.
    if (f.erfasstStamp() > 0)
        p = ProofText::writeStamp(p, f.erfasstStamp());
    // Only imported trips have a source, so every other trip keeps the value it had.
    if (!f.quelle().isEmpty()) {
        *p++ = unitSep;
        p = FileTools::storedForm(p, f.quelle());
    }
    return QByteArrayView(m_buffer.data(), p - m_buffer.data());
}

quint64 deletionValue(
    const fahrt &f, int number, quint64 tripValue, int headNumber, quint64 headValue)
{
    QByteArray in("RTQ-LOESCHUNG-1");
    in.append(recordSep).append(QByteArray::number(number)).append(recordSep);
    appendValue(in, tripValue);
    in.append(recordSep);
    if (f.delzeitStamp() > 0)
        ProofText::appendStamp(in, f.delzeitStamp());
    in.append(recordSep).append(QByteArray::number(headNumber)).append(recordSep);
    appendValue(in, headValue);
    return CheckValue::of(in);
}

} // namespace ChainCheck
