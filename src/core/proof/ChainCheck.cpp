#include "proof/ChainCheck.h"

#include "model/Fahrten.h"
#include "model/ProofText.h"
#include "proof/CheckValue.h"
#include "storage/Windows1252.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace ChainCheck {

namespace {

constexpr char recordSep = 0x1E;
constexpr char unitSep = 0x1F;

void appendMoment(QByteArray &out, qint64 stamp)
{
    if (stamp > 0)
        ProofText::appendStamp(out, stamp);
}

QString label(const fahrt &f)
{
    return f.fileNumber() != 0 ? u"%1 (in der Datei Nr. %2)"_s.arg(f.fahrtID()).arg(f.fileNumber())
                               : f.fahrtID();
}

char *writeText(char *p, const char *text)
{
    while (*text)
        *p++ = *text++;
    return p;
}

} // namespace

int numberOf(const fahrt &f, int position)
{
    return f.fileNumber() != 0 ? f.fileNumber() : position;
}

int deletionHead(const Fahrten &fahrten, const fahrt &f)
{
    const int n = f.delnachNumber();
    if (n <= 0)
        return 0;
    if (n <= fahrten.Count() && numberOf(*fahrten.Item(n), n) == n)
        return n;
    // Only a renumbered file gets here.
    for (int k = 1; k <= fahrten.Count(); ++k)
        if (fahrten.Item(k)->fileNumber() == n)
            return k;
    return 0;
}

void appendValue(QByteArray &out, quint64 value)
{
    if (value != 0)
        ProofText::appendCheck(out, value);
}

// Printable ASCII other than "|", and Latin-1 letters up to 252, are their own byte, and nearly
// every text is nothing else;
// anything more goes through the file's encoder, then "|" becomes "," as the writer writes it
// and 253..255 become 32..34, as the line scrambling gives them back.
char *writeStoredForm(char *p, QStringView value)
{
    const char16_t *src = value.utf16();
    const qsizetype n = value.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i ascii = _mm_set1_epi16(0x7E - 0x20);
    const __m128i latin1 = _mm_set1_epi16(0xA0);
    const __m128i letters = _mm_set1_epi16(0xFC - 0xA0);
    const __m128i bar = _mm_set1_epi16('|');
    const __m128i zero = _mm_setzero_si128();
    const auto within = [&](__m128i v, __m128i from, __m128i span) {
        return _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, from), span), zero);
    };
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i inRange = _mm_or_si128(within(v, space, ascii), within(v, latin1, letters));
        const __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, bar), inRange);
        if (_mm_movemask_epi8(plain) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(v, v));
        p += 8;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = src[i];
        if ((c >= 0x20 && c < 0x7F && c != '|') || (c >= 0xA0 && c <= 0xFC)) {
            *p++ = static_cast<char>(c);
            continue;
        }
        char *end = Windows1252::encodeTo(p, value.sliced(i), true);
        for (char *q = p; q != end; ++q) {
            const auto b = static_cast<unsigned char>(*q);
            *q = static_cast<char>(b == '|' ? ',' : (b >= 253 ? b - 221 : b));
        }
        return end;
    }
    return p;
}

QByteArrayView TripInput::build(quint64 previous, QByteArrayView deletions, const fahrt &f)
{
    char number[12];
    qsizetype numberSize = 0;
    if (f.fileNumber() != 0) {
        const QByteArray text = QByteArray::number(f.fileNumber());
        numberSize = text.size();
        std::copy(text.begin(), text.end(), number);
    }
    const qsizetype room = 64 + deletions.size() + f.fahrtID().size() + f.abfahrtsdatum().size()
        + f.abfahrtszeit().size() + f.ankunftsdatum().size() + f.ankunftszeit().size()
        + f.abfahrtsort().size() + f.ankunftsort().size() + f.entfernung().size() + f.zweck().size()
        + 19 + numberSize;
    if (static_cast<qsizetype>(m_buffer.size()) < room)
        m_buffer.resize(static_cast<size_t>(room) * 2);
    char *p = writeText(m_buffer.data(), "RTQ-FAHRT-1");
    *p++ = recordSep;
    if (previous != 0)
        p = ProofText::writeCheck(p, previous);
    *p++ = recordSep;
    p = std::copy(deletions.begin(), deletions.end(), p);
    *p++ = recordSep;
    if (numberSize > 0)
        p = std::copy(number, number + numberSize, p);
    else
        p = writeStoredForm(p, f.fahrtID());
    for (const QString *field : { &f.abfahrtsdatum(), &f.abfahrtszeit(), &f.ankunftsdatum(),
             &f.ankunftszeit(), &f.abfahrtsort(), &f.ankunftsort() }) {
        *p++ = unitSep;
        p = writeStoredForm(p, *field);
    }
    *p++ = unitSep;
    *p++ = f.bolPrivat() ? '1' : '0';
    *p++ = unitSep;
    p = writeStoredForm(p, f.entfernung());
    *p++ = unitSep;
    p = writeStoredForm(p, f.zweck());
    *p++ = unitSep;
    if (f.erfasstStamp() > 0)
        p = ProofText::writeStamp(p, f.erfasstStamp());
    return QByteArrayView(m_buffer.data(), p - m_buffer.data());
}

quint64 deletionValue(const fahrt &f, quint64 tripValue, int headNumber, quint64 headValue)
{
    QByteArray in("RTQ-LOESCHUNG-1");
    in.append(recordSep);
    if (f.fileNumber() != 0)
        in.append(QByteArray::number(f.fileNumber()));
    else
        TripChain::appendStoredForm(in, f.fahrtID());
    in.append(recordSep);
    appendValue(in, tripValue);
    in.append(recordSep);
    appendMoment(in, f.delzeitStamp());
    in.append(recordSep).append(QByteArray::number(headNumber)).append(recordSep);
    appendValue(in, headValue);
    return CheckValue::of(in);
}

unsigned char markTrip(TripInput &input, const fahrt &f, quint64 previous, QByteArrayView deletions)
{
    unsigned char m = 0;
    if (f.erfasstStamp() == 0)
        m |= NoEntryTime;
    if (f.pzValue() == 0)
        m |= NoValue;
    else if (CheckValue::of(input.build(previous, deletions, f)) != f.pzValue())
        m |= Broken;
    if (!f.bolIsDeleted()) {
        if (f.delkzValue() != 0 || f.delzeitStamp() != 0 || f.delnachNumber() != 0)
            m |= Undone;
    } else if (f.delkzValue() != 0) {
        m |= Deletion | DeletionChanged;
    } else if (f.delzeitStamp() == 0 && f.pzValue() != 0) {
        // A deletion of this session gets its value at the next save; a deletion
        // without any trace in a sealed file was made by other means.
        m |= Unsealed;
    }
    return m;
}

bool deletionMatches(const fahrt &f, int position, const fahrt &head, int headPosition)
{
    return headPosition >= position
        && deletionValue(f, f.pzValue(), f.delnachNumber(), head.pzValue()) == f.delkzValue();
}

TripChain::State describe(const Fahrten &fahrten, const std::vector<unsigned char> &marks)
{
    using TripChain::Break;
    TripChain::State state;
    const int n = fahrten.Count();
    int lastSealed = 0;
    for (int k = n; k >= 1 && lastSealed == 0; --k)
        if (!(marks[static_cast<size_t>(k)] & NoValue))
            lastSealed = k;

    for (int k = 1; k <= n; ++k) {
        const unsigned char m = marks[static_cast<size_t>(k)];
        if (m & NoEntryTime)
            ++state.tripsWithoutEntryTime;
        if (m & NoValue)
            ++state.tripsWithoutValue;
        if ((m & ~NoEntryTime) == 0 || m == NoValue)
            continue;
        const fahrt &f = *fahrten.Item(k);
        const auto add = [&](Break::Kind kind, const QString &text) {
            state.breaks.append(Break { kind, k, f.fahrtID(), text.arg(label(f)) });
        };
        if ((m & NoValue) && k < lastSealed)
            add(Break::ValueRemoved,
                u"Fahrt %1 hat keine Prüfzahl mehr, spätere Fahrten aber schon."_s);
        if (m & Broken) {
            if (f.fileNumber() != 0)
                add(Break::ContentChanged,
                    u"Die Prüfkette bricht bei Fahrt %1: davor fehlt eine Fahrt oder die "
                    u"Reihenfolge der Fahrten wurde außerhalb des Programms geändert."_s);
            else
                add(Break::ContentChanged,
                    u"Die Prüfkette bricht bei Fahrt %1: diese Fahrt, die Fahrt davor oder eine "
                    u"Löschung dazwischen wurde außerhalb des Programms geändert."_s);
        }
        if (m & Undone)
            add(Break::DeletionUndone,
                u"Die Löschung von Fahrt %1 wurde außerhalb des Programms zurückgenommen."_s);
        if (m & Unsealed)
            add(Break::DeletionUnsealed, u"Fahrt %1 wurde außerhalb des Programms gelöscht."_s);
        if (m & DeletionChanged)
            add(Break::DeletionChanged,
                u"Die Löschung von Fahrt %1 wurde außerhalb des Programms verändert."_s);
    }
    if (n > 0) {
        state.head = fahrten.Item(n)->pzValue();
        state.headPosition = n;
    }
    return state;
}

} // namespace ChainCheck
