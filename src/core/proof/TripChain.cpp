#include "proof/TripChain.h"

#include "model/Einstellungen.h"
#include "model/Fahrten.h"
#include "model/ProofText.h"
#include "proof/CheckValue.h"
#include "storage/Windows1252.h"

#include <algorithm>
#include <span>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace TripChain {

namespace {

constexpr char recordSep = 0x1E;
constexpr char unitSep = 0x1F;

void appendValue(QByteArray &out, quint64 value)
{
    if (value != 0)
        ProofText::appendCheck(out, value);
}

void appendMoment(QByteArray &out, qint64 stamp)
{
    if (stamp > 0)
        ProofText::appendStamp(out, stamp);
}

// The number the check values know a trip by: its number in the file.
int numberOf(const fahrt &f, int position)
{
    return f.fileNumber() != 0 ? f.fileNumber() : position;
}

// The position of the newest trip when the deletion was made (`delnach` holds its number);
// 0 when it names no trip.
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

QString label(const fahrt &f)
{
    return f.fileNumber() != 0 ? u"%1 (in der Datei Nr. %2)"_s.arg(f.fahrtID()).arg(f.fileNumber())
                               : f.fahrtID();
}

// Writes the stored form of `value` at `p` (at most one byte per character); returns the end.
// The file's encoder does the work; then "|" becomes "," as the writer writes it and 253..255
// become 32..34, as the line scrambling gives them back.
char *writeStoredForm(char *p, QStringView value)
{
    char *end = Windows1252::encodeTo(p, value, true);
    for (char *c = p; c != end; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        *c = static_cast<char>(b == '|' ? ',' : (b >= 253 ? b - 221 : b));
    }
    return end;
}

char *writeText(char *p, const char *text)
{
    while (*text)
        *p++ = *text++;
    return p;
}

// The bytes a trip's check value covers, built in one buffer that is kept between trips.
class TripInput
{
public:
    QByteArrayView build(quint64 previous, QByteArrayView deletions, const fahrt &f)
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
            + f.abfahrtsort().size() + f.ankunftsort().size() + f.entfernung().size()
            + f.zweck().size() + 19 + numberSize;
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

private:
    std::vector<char> m_buffer;
};

quint64 deletionValue(const fahrt &f, quint64 tripValue, int headID, quint64 headValue)
{
    QByteArray in("RTQ-LOESCHUNG-1");
    in.append(recordSep);
    if (f.fileNumber() != 0)
        in.append(QByteArray::number(f.fileNumber()));
    else
        appendStoredForm(in, f.fahrtID());
    in.append(recordSep);
    appendValue(in, tripValue);
    in.append(recordSep);
    appendMoment(in, f.delzeitStamp());
    in.append(recordSep).append(QByteArray::number(headID)).append(recordSep);
    appendValue(in, headValue);
    return CheckValue::of(in);
}

// The deleted trips per newest trip at their deletion, in ID order: at(h) lists positions.
// Deletions are few, so they are kept in one list with an offset per trip.
class DeletionsByHead
{
public:
    // Deletions without a valid head are left out; verify names them. With `legacyToNewest`,
    // a deletion made before this version kept its moment counts with the newest trip.
    DeletionsByHead(const Fahrten &fahrten, bool legacyToNewest)
    {
        const int n = fahrten.Count();
        std::vector<std::pair<int, int>> pairs; // head, position
        for (int j = 1; j <= n; ++j) {
            const fahrt &f = *fahrten.Item(j);
            if (!f.bolIsDeleted())
                continue;
            int head = deletionHead(fahrten, f);
            if (head == 0 && f.delnachNumber() == 0 && legacyToNewest)
                head = n;
            if (head >= j && head <= n)
                pairs.emplace_back(head, j);
        }
        std::stable_sort(pairs.begin(), pairs.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        m_offsets.assign(static_cast<size_t>(n) + 2, 0);
        for (const auto &p : pairs)
            ++m_offsets[static_cast<size_t>(p.first) + 1];
        for (size_t h = 1; h < m_offsets.size(); ++h)
            m_offsets[h] += m_offsets[h - 1];
        for (const auto &p : pairs)
            m_positions.push_back(p.second);
    }

    std::span<const int> at(int head) const
    {
        const auto h = static_cast<size_t>(head);
        return std::span<const int>(m_positions)
            .subspan(static_cast<size_t>(m_offsets[h]),
                static_cast<size_t>(m_offsets[h + 1] - m_offsets[h]));
    }

private:
    std::vector<int> m_offsets; // per head, where its positions start
    std::vector<int> m_positions;
};

// The delkz values of the deletions at `positions`, joined by ",".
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

struct Computed
{
    std::vector<quint64> pz; // per position, [0] = 0
    std::vector<quint64> delkz;
    std::vector<int> head; // position of the newest trip at each deletion, 0 for none
};

// Every value a save would write: the stored ones, and the missing ones computed in order.
Computed computeAll(const Fahrten &fahrten)
{
    const int n = fahrten.Count();
    Computed c;
    c.pz.assign(static_cast<size_t>(n) + 1, 0);
    c.delkz.assign(static_cast<size_t>(n) + 1, 0);
    c.head.assign(static_cast<size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        c.pz[static_cast<size_t>(k)] = fahrten.Item(k)->pzValue();
        c.delkz[static_cast<size_t>(k)] = fahrten.Item(k)->delkzValue();
    }
    const DeletionsByHead byHead(fahrten, true);
    for (int h = 1; h <= n; ++h)
        for (int j : byHead.at(h))
            c.head[static_cast<size_t>(j)] = h;

    TripInput input;
    QByteArray deletions;
    for (int k = 1; k <= n; ++k) {
        const auto at = static_cast<size_t>(k);
        if (c.pz[at] == 0) {
            joinDeletions(deletions, byHead.at(k - 1),
                [&c](int j) { return c.delkz[static_cast<size_t>(j)]; });
            c.pz[at] = CheckValue::of(input.build(c.pz[at - 1], deletions, *fahrten.Item(k)));
        }
        for (int j : byHead.at(k)) {
            quint64 &value = c.delkz[static_cast<size_t>(j)];
            if (value == 0)
                value = deletionValue(*fahrten.Item(j), c.pz[static_cast<size_t>(j)],
                    numberOf(*fahrten.Item(k), k), c.pz[at]);
        }
    }
    return c;
}

} // namespace

void appendStoredForm(QByteArray &out, QStringView value)
{
    const qsizetype start = out.size();
    out.resize(start + value.size());
    char *end = writeStoredForm(out.data() + start, value);
    out.resize(end - out.constData());
}

SealResult seal(Fahrten &fahrten, Einstellungen &einstellungen, const QDateTime &now)
{
    SealResult result;
    const int n = fahrten.Count();
    // The usual save: everything was sealed by an earlier one.
    const bool complete = std::all_of(fahrten.begin(), fahrten.end(), [](const fahrt &f) {
        return f.pzValue() != 0 && (!f.bolIsDeleted() || f.delkzValue() != 0);
    });
    if (complete)
        return result;
    const Computed c = computeAll(fahrten);
    for (int k = 1; k <= n; ++k) {
        const auto at = static_cast<size_t>(k);
        fahrt &f = *fahrten.Item(k);
        if (f.pzValue() == 0) {
            f.setPzValue(c.pz[at]);
            ++result.trips;
            if (f.erfasstStamp() == 0) {
                if (result.firstWithoutEntryTime == 0)
                    result.firstWithoutEntryTime = k;
                result.lastWithoutEntryTime = k;
            }
        }
        if (f.bolIsDeleted() && f.delkzValue() == 0 && c.delkz[at] != 0) {
            if (f.delnachNumber() == 0)
                f.setDelnachNumber(numberOf(*fahrten.Item(c.head[at]), c.head[at]));
            f.setDelkzValue(c.delkz[at]);
            ++result.deletions;
        }
    }
    if (result.firstWithoutEntryTime > 0) {
        QString kept = einstellungen.versiegelt();
        if (!kept.isEmpty())
            kept += u"; "_s;
        kept += u"%1-%2 %3"_s.arg(result.firstWithoutEntryTime)
                    .arg(result.lastWithoutEntryTime)
                    .arg(now.toString(QLatin1StringView(timeFormat)));
        einstellungen.setVersiegelt(kept);
    }
    return result;
}

quint64 headValue(const Fahrten &fahrten)
{
    const int n = fahrten.Count();
    if (n == 0)
        return 0;
    if (fahrten.Item(n)->pzValue() != 0)
        return fahrten.Item(n)->pzValue();
    return computeAll(fahrten).pz[static_cast<size_t>(n)];
}

State verify(const Fahrten &fahrten)
{
    State state;
    const int n = fahrten.Count();
    const DeletionsByHead byHead(fahrten, false);

    // Each trip's checks depend only on stored values, so the two halves run side by side;
    // what needs a sentence is marked here and written below, in file order.
    enum Mark : unsigned char {
        Broken = 1,
        NoValue = 2,
        NoEntryTime = 4,
        Undone = 8,
        Unsealed = 16,
        Deletion = 32
    };
    std::vector<unsigned char> marks(static_cast<size_t>(n) + 1, 0);
    const auto checkRange = [&](int from, int to) {
        TripInput input;
        QByteArray deletions;
        for (int k = from; k <= to; ++k) {
            const fahrt &f = *fahrten.Item(k);
            unsigned char m = 0;
            if (f.erfasstStamp() == 0)
                m |= NoEntryTime;
            if (f.pzValue() == 0) {
                m |= NoValue;
            } else {
                const quint64 previous = k > 1 ? fahrten.Item(k - 1)->pzValue() : 0;
                joinDeletions(deletions, byHead.at(k - 1),
                    [&fahrten](int j) { return fahrten.Item(j)->delkzValue(); });
                if (CheckValue::of(input.build(previous, deletions, f)) != f.pzValue())
                    m |= Broken;
            }
            if (!f.bolIsDeleted()) {
                if (f.delkzValue() != 0 || f.delzeitStamp() != 0 || f.delnachNumber() != 0)
                    m |= Undone;
            } else if (f.delkzValue() != 0) {
                m |= Deletion;
            } else if (f.delzeitStamp() == 0 && f.pzValue() != 0) {
                // A deletion of this session gets its value at the next save; a deletion
                // without any trace in a sealed file was made by other means.
                m |= Unsealed;
            }
            marks[static_cast<size_t>(k)] = m;
        }
    };
    const int middle = n / 2;
    if (n >= 2048) {
        std::thread second(checkRange, middle + 1, n);
        checkRange(1, middle);
        second.join();
    } else {
        checkRange(1, n);
    }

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
        if (m & Deletion) {
            const int head = deletionHead(fahrten, f);
            const bool valid = head >= k
                && deletionValue(f, f.pzValue(), f.delnachNumber(), fahrten.Item(head)->pzValue())
                    == f.delkzValue();
            if (!valid)
                add(Break::DeletionChanged,
                    u"Die Löschung von Fahrt %1 wurde außerhalb des Programms verändert."_s);
        }
    }
    if (n > 0) {
        state.head = fahrten.Item(n)->pzValue();
        state.headPosition = n;
    }
    return state;
}

int positionOfValue(const Fahrten &fahrten, quint64 value)
{
    if (value == 0)
        return 0;
    for (int k = fahrten.Count(); k >= 1; --k)
        if (fahrten.Item(k)->pzValue() == value)
            return k;
    return 0;
}

QList<Sealing> sealings(const Einstellungen &einstellungen)
{
    QList<Sealing> list;
    const QStringList parts = einstellungen.versiegelt().split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString text = part.trimmed();
        const qsizetype blank = text.indexOf(u' ');
        const QString range = text.left(blank);
        const qsizetype dash = range.indexOf(u'-');
        Sealing s;
        s.first = range.left(dash).toInt();
        s.last = dash < 0 ? s.first : range.mid(dash + 1).toInt();
        s.time = blank < 0 ? QString() : text.mid(blank + 1);
        if (s.first > 0)
            list.append(s);
    }
    return list;
}

} // namespace TripChain
