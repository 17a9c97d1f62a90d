/*
 * Checks and extends the chain of check values stored in a logbook's trips and settings. verify
 * walks the trips once: it recomputes each trip's `pz` from the previous trip's value, the joined
 * items of the slot before it and its content, checks each deletion's `delkz`, then reads the
 * `ereignisse` events and the `kettenkopf` head, and returns the breaks ordered by trip. planSeal
 * computes, without changing anything, the values a save adds, a break event and the new head;
 * applySeal then writes that plan into the trips and settings and clears the session flags, so a
 * plan must come from the same unchanged data it is applied to. Slots indexes, per slot, the
 * deletions and event texts that verify, planSeal and matchHead all join into hash input.
 */
#include "proof/TripChain.h"

#include "model/Einstellungen.h"
#include "model/Fahrten.h"
#include "model/OpenLogbook.h"
#include "model/ProofText.h"
#include "proof/ChainCheck.h"
#include "proof/CheckValue.h"

#include <algorithm>
#include <climits>
#include <span>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace TripChain {

namespace {

using ChainCheck::TripForm;

// The field separator placed between the parts of the head's hash input.
constexpr char recordSep = 0x1E;

// The number the file knows a trip by.
int numberOf(const fahrt &f, int position)
{
    // A file number of 0 means the trip still sits at the number the file gave it; otherwise the
    // stored number wins, so trip 5 with file number 7 is known as 7.
    return f.fileNumber() != 0 ? f.fileNumber() : position;
}

// The position of the newest trip when the deletion was made (`delnach` holds its number in
// the file); 0 when it names no trip.
int deletionHead(const Fahrten &fahrten, const fahrt &f)
{
    // Zero or a negative `delnach` names no trip, so the deletion has no head position.
    const int n = f.delnachNumber();
    if (n <= 0)
        return 0;
    // Fast path: position n holds number n. The bound check keeps Item within 1..Count.
    if (n <= fahrten.Count() && numberOf(*fahrten.Item(n), n) == n)
        return n;
    // Only a renumbered file gets here.
    for (int k = 1; k <= fahrten.Count(); ++k)
        if (fahrten.Item(k)->fileNumber() == n)
            return k;
    // Example: `delnach` 7 in a file of 6 trips skips the fast path; if position 6 has file number
    // 7, the loop returns 6.
    return 0;
}

QString label(const fahrt &f)
{
    // Renumbered trips show both their ID and the number the file gave them, so a message can
    // point at either.
    return f.fileNumber() != 0 ? u"%1 (in der Datei Nr. %2)"_s.arg(f.fahrtID()).arg(f.fileNumber())
                               : f.fahrtID();
}

QString shortTime(qint64 stamp)
{
    // Keeps the first 16 characters of the stamp text, which for a 19-character date and time
    // drops the seconds.
    return ProofText::stampText(stamp).left(16);
}

// "n f HEAD" of the settings field `kettenkopf`.
struct HeadField
{
    // True whenever the field is non-empty, even when it does not read.
    bool present = false;
    // Set only when all three parts read and print back to exactly the stored text.
    bool ok = false;
    int count = 0;
    int firstSecond = 0;
    quint64 value = 0;
};

// Reads 1 to 5 digits without a leading zero; anything else, or a value above maxCount + 1, gives
// 0, so 0 also means unreadable. Allowing one past the last trip lets a head name a first
// second-form trip just after the newest one.
int parsePositive(QStringView text)
{
    // Rejecting a leading zero leaves one spelling per number, which the exact round-trip checks
    // in parseHead and parseEvents rely on. Example: "042" gives 0, "42" gives 42.
    if (text.isEmpty() || text.size() > 5 || text.front() == u'0')
        return 0;
    int v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v <= Fahrten::maxCount + 1 ? v : 0;
}

HeadField parseHead(const QString &text)
{
    HeadField h;
    h.present = !text.isEmpty();
    // Exactly one blank between each pair of parts; any other split leaves `ok` false.
    const QList<QStringView> parts = QStringView(text).split(u' ');
    if (parts.size() != 3)
        return h;
    h.count = parsePositive(parts[0]);
    h.firstSecond = parsePositive(parts[1]);
    h.value = ProofText::parseCheck(parts[2]);
    // The round trip through the same format rejects extra blanks or another spelling of the check
    // value, so only the form headText writes counts as readable.
    h.ok = h.count > 0 && h.firstSecond > 0 && h.value != 0
        && u"%1 %2 %3"_s.arg(h.count).arg(h.firstSecond).arg(ProofText::checkText(h.value)) == text;
    return h;
}

// The inverse of parseHead: "count firstSecond check".
QString headText(int count, int firstSecond, quint64 value)
{
    return u"%1 %2 %3"_s.arg(count).arg(firstSecond).arg(ProofText::checkText(value));
}

// Whether anything of the file is proof data: then every value the program writes must be
// there. Values of this session do not count.
bool hasProofData(const Fahrten &fahrten, const Einstellungen &e)
{
    // Any of the three settings fields, even unreadable, marks the file as one the program has
    // sealed.
    if (!e.ereignisse().isEmpty() || !e.kettenkopf().isEmpty() || !e.versiegelt().isEmpty())
        return true;
    for (const fahrt &f : fahrten) {
        // A trip stored this session has no values yet by design, so it proves nothing about the
        // file.
        if (f.storedNow())
            continue;
        if (f.erfasstStamp() != 0 || f.pzValue() != 0 || f.delkzValue() != 0)
            return true;
        // A deletion made this session already has its time and `delnach` but no `delkz` yet; only
        // older ones count.
        if (!f.deletedNow() && (f.delzeitStamp() != 0 || f.delnachNumber() != 0))
            return true;
    }
    return false;
}

// The trips read from the file: those before the first one stored in this session.
int fileCountOf(const Fahrten &fahrten)
{
    // Counts back from the end while trips are marked stored this session; everything from the
    // last older trip down counts as read from the file.
    int n = fahrten.Count();
    while (n > 0 && fahrten.Item(n)->storedNow())
        --n;
    return n;
}

// The events of every slot: deletions ordered by time and number, then the other events.
class Slots
{
public:
    // `slotOf[j]`: the slot of the deletion of trip j, 0 for none (a deletion in slot 0 has
    // no trip before it and cannot exist).
    Slots(const Fahrten &fahrten, const std::vector<int> &slotOf, const QList<Event> &events)
    {
        // Lays out a compressed index: the items of slot s are at [start[s], start[s+1]) in each
        // list, hence n + 2 starts for slots 0..n.
        const int n = fahrten.Count();
        std::vector<std::tuple<int, qint64, int>> order; // slot, time, position
        for (int j = 1; j <= n; ++j)
            if (slotOf[static_cast<size_t>(j)] > 0)
                order.emplace_back(
                    slotOf[static_cast<size_t>(j)], fahrten.Item(j)->delzeitStamp(), j);
        // Tuples sort by slot, then deletion time, then position, the deletion order the chain
        // uses.
        std::sort(order.begin(), order.end());
        m_deletionStart.assign(static_cast<size_t>(n) + 2, 0);
        m_eventStart.assign(static_cast<size_t>(n) + 2, 0);
        // Counts go one index up so that the running sum below turns them into start offsets.
        // Example with n = 4 and deletions in slots 2, 2, 4: counts [0,0,0,2,0,1] become starts
        // [0,0,0,2,2,3].
        for (const auto &o : order)
            ++m_deletionStart[static_cast<size_t>(std::get<0>(o)) + 1];
        // Events naming a slot outside 0..n are left out of the index; verify reports them as
        // truncation on its own.
        for (const Event &ev : events)
            if (ev.slot >= 0 && ev.slot <= n)
                ++m_eventStart[static_cast<size_t>(ev.slot) + 1];
        for (size_t s = 1; s < m_deletionStart.size(); ++s) {
            m_deletionStart[s] += m_deletionStart[s - 1];
            m_eventStart[s] += m_eventStart[s - 1];
        }
        // Positions go in already sorted by slot, so they line up with the starts.
        for (const auto &o : order)
            m_deletions.push_back(std::get<2>(o));
        // A write cursor per slot; events keep their order from `ereignisse` within each slot.
        std::vector<int> fill(m_eventStart.begin(), m_eventStart.end());
        m_events.resize(static_cast<size_t>(m_eventStart.back()));
        for (const Event &ev : events)
            if (ev.slot >= 0 && ev.slot <= n)
                m_events[static_cast<size_t>(fill[static_cast<size_t>(ev.slot)]++)] = ev.text();
    }

    // Needs 0 <= slot <= n, the range the starts were built for.
    std::span<const int> deletions(int slot) const
    {
        const auto s = static_cast<size_t>(slot);
        return std::span<const int>(m_deletions)
            .subspan(static_cast<size_t>(m_deletionStart[s]),
                static_cast<size_t>(m_deletionStart[s + 1] - m_deletionStart[s]));
    }
    std::span<const QString> events(int slot) const
    {
        const auto s = static_cast<size_t>(slot);
        return std::span<const QString>(m_events).subspan(static_cast<size_t>(m_eventStart[s]),
            static_cast<size_t>(m_eventStart[s + 1] - m_eventStart[s]));
    }
    // The number of items join can emit for the slot, deletions first.
    int size(int slot) const
    {
        return static_cast<int>(deletions(slot).size() + events(slot).size());
    }

    // The slot's part of a value: the first `limit` items (all for -1), joined by ",".
    void join(QByteArray &out, int slot, TripForm form, const std::vector<quint64> &delkz,
        int limit = -1) const
    {
        // Clears the buffer first, since callers reuse one across calls.
        out.resize(0);
        // A negative limit means no limit; the limit counts deletions before events, the order
        // matchHead's prefixes follow.
        int left = limit < 0 ? INT_MAX : limit;
        const auto add = [&](auto &&append) {
            if (left-- <= 0)
                return;
            if (!out.isEmpty())
                out.append(',');
            append();
        };
        const std::span<const int> del = deletions(slot);
        // The previous format joined only deletion values, in number order rather than time order,
        // and no events.
        if (form == TripForm::First && del.size() > 1) {
            std::vector<int> byNumber(del.begin(), del.end());
            std::sort(byNumber.begin(), byNumber.end());
            for (int j : byNumber)
                add([&] { ChainCheck::appendValue(out, delkz[static_cast<size_t>(j)]); });
            return;
        }
        for (int j : del)
            add([&] { ChainCheck::appendValue(out, delkz[static_cast<size_t>(j)]); });
        // The first form never includes events, even with one deletion or none.
        if (form == TripForm::First)
            return;
        for (const QString &text : events(slot))
            add([&] { ChainCheck::appendStoredForm(out, text); });
    }

private:
    std::vector<int> m_deletionStart;
    std::vector<int> m_eventStart;
    std::vector<int> m_deletions;
    std::vector<QString> m_events;
};

// Builds "RTQ-KOPF-1" RS count RS first second-form trip RS newest trip's value RS slot RS mode
// flag RS stored form of `versiegelt`; a change to the mode or the sealing record changes the
// head, and any change to this layout makes every stored head fail to match.
quint64 headHash(
    int count, int firstSecond, quint64 last, QByteArrayView slot, const Einstellungen &e)
{
    QByteArray in("RTQ-KOPF-1");
    in.append(recordSep).append(QByteArray::number(count));
    in.append(recordSep).append(QByteArray::number(firstSecond)).append(recordSep);
    ChainCheck::appendValue(in, last);
    in.append(recordSep).append(slot).append(recordSep);
    in.append(e.profModus() ? '1' : '0').append(recordSep);
    ChainCheck::appendStoredForm(in, e.versiegelt());
    return CheckValue::of(in);
}

// The slot of each stored deletion value, by the trip its `delnach` names.
std::vector<int> storedSlots(const Fahrten &fahrten)
{
    // Indexed by position from 1; 0 means the deletion has no stored value or no usable head.
    std::vector<int> slotOf(static_cast<size_t>(fahrten.Count()) + 1, 0);
    for (int j = 1; j <= fahrten.Count(); ++j) {
        const fahrt &f = *fahrten.Item(j);
        if (!f.bolIsDeleted() || f.delkzValue() == 0)
            continue;
        const int h = deletionHead(fahrten, f);
        // A deletion must have been made while it or a later trip was newest; a `delnach` before
        // the trip leaves 0, which verify reports as a changed deletion.
        if (h >= j)
            slotOf[static_cast<size_t>(j)] = h;
    }
    return slotOf;
}

std::vector<quint64> storedDelkz(const Fahrten &fahrten)
{
    // Position-indexed copy of each trip's stored `delkz`, 0 where there is none.
    std::vector<quint64> v(static_cast<size_t>(fahrten.Count()) + 1, 0);
    for (int j = 1; j <= fahrten.Count(); ++j)
        v[static_cast<size_t>(j)] = fahrten.Item(j)->delkzValue();
    return v;
}

// "a-b dd.mm.yyyy hh:mm:ss" entries of the previous format's `versiegelt`; unreadable ones
// are left out.
QList<Sealing> previousSealings(const QString &text)
{
    // Each ";"-separated entry is "first-last time" or "first time"; "3-9 <time>" gives first 3
    // and last 9, and a single number gives first == last.
    QList<Sealing> list;
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        const qsizetype blank = t.indexOf(u' ');
        if (blank < 0)
            continue;
        const QStringView range = QStringView(t).left(blank);
        const qsizetype dash = range.indexOf(u'-');
        Sealing s;
        s.first = parsePositive(dash < 0 ? range : range.left(dash));
        s.last = dash < 0 ? s.first : parsePositive(range.mid(dash + 1));
        s.time = t.mid(blank + 1);
        // Entries with no number, a reversed range or an unreadable time are dropped without a
        // break.
        if (s.first > 0 && s.last >= s.first && ProofText::parseStamp(s.time) != 0)
            list.append(s);
    }
    return list;
}

} // namespace

// Exposes the stored-form conversion so that code outside this namespace hashes the same bytes.
void appendStoredForm(QByteArray &out, QStringView value)
{
    ChainCheck::appendStoredForm(out, value);
}

// The one canonical spelling of an event; parseEvents accepts an entry only if it prints back to
// this exactly.
QString Event::text() const
{
    const QString when = ProofText::stampText(time);
    if (kind == Sealing)
        return u"V %1-%2 %3 %4"_s.arg(first).arg(last).arg(slot).arg(when);
    return u"B %1 %2 %3"_s.arg(first).arg(slot).arg(when);
}

QList<Event> parseEvents(const QString &text, bool *ok)
{
    QList<Event> events;
    *ok = true;
    // An empty field is readable and holds no events.
    if (text.isEmpty())
        return events;
    // The separator is "; " exactly, the one planSeal writes between entries.
    for (const QString &part : text.split(u"; "_s)) {
        const QList<QStringView> w = QStringView(part).split(u' ');
        Event ev;
        // Five words: kind, trip or range, slot, date and time.
        bool read = w.size() == 5 && (w[0] == u"V" || w[0] == u"B");
        if (read) {
            ev.kind = w[0] == u"V" ? Event::Sealing : Event::RecordedBreak;
            const qsizetype dash = w[1].indexOf(u'-');
            // A sealing needs a dash after at least one character; without one `first` stays 0 and
            // the entry is rejected.
            if (ev.kind == Event::Sealing && dash > 0) {
                ev.first = parsePositive(w[1].left(dash));
                ev.last = parsePositive(w[1].mid(dash + 1));
            } else if (ev.kind == Event::RecordedBreak) {
                ev.first = ev.last = parsePositive(w[1]);
            }
            ev.slot = parsePositive(w[2]);
            // The last 19 characters are the date and time.
            ev.time = ProofText::parseStamp(part.right(19));
            // The slot must name a trip, so an event in slot 0 never reads.
            read = ev.first > 0 && ev.last >= ev.first && ev.slot > 0 && ev.time != 0
                && ev.text() == part;
        }
        // One unreadable entry discards all events, so verify reports the whole field and checks
        // no event.
        if (!read) {
            *ok = false;
            return {};
        }
        events.append(ev);
    }
    return events;
}

State verify(const Fahrten &fahrten, const Einstellungen &einstellungen)
{
    using ChainCheck::TripInput;
    State state;
    const int n = fahrten.Count();
    const int fileCount = fileCountOf(fahrten);
    const bool proofData = hasProofData(fahrten, einstellungen);
    const HeadField head = parseHead(einstellungen.kettenkopf());
    bool eventsOk = true;
    const QList<Event> events = parseEvents(einstellungen.ereignisse(), &eventsOk);
    // Proof data without head or events is a file written by the previous format, which kept only
    // trip and deletion values.
    state.previousFormat = proofData && !head.present && einstellungen.ereignisse().isEmpty();

    const std::vector<int> slotOf = storedSlots(fahrten);
    const std::vector<quint64> delkz = storedDelkz(fahrten);
    const Slots slots(fahrten, slotOf, events);

    // Inserts the trip's label for "%1" when the position yields a trip; otherwise the text stays
    // as given and the ID is empty.
    const auto add = [&](Break::Kind kind, int position, const QString &text) {
        const fahrt *f = fahrten.Item(position);
        const bool named = f && text.contains(u"%1"_s);
        state.breaks.append(Break {
            kind, position, f ? f->fahrtID() : QString(), named ? text.arg(label(*f)) : text });
    };

    // Which form each value has: known from the head; the previous format has the first
    // form only; without a readable head, the second form once one trip has it.
    const bool detect = !head.ok && !state.previousFormat;
    // INT_MAX keeps `k >= firstSecond` false, so a previous-format file is checked in the first
    // form throughout; the 1 only matters when detecting, where it is unused.
    const int firstSecond = head.ok ? head.firstSecond : (state.previousFormat ? INT_MAX : 1);
    bool secondSeen = false;
    TripInput input;
    QByteArray slot;
    for (int k = 1; k <= n; ++k) {
        const fahrt &f = *fahrten.Item(k);
        if (f.erfasstStamp() == 0)
            ++state.tripsWithoutEntryTime;
        // The predecessor's value is used as stored, even 0, so a trip after one without a value
        // fails too.
        const quint64 previous = k > 1 ? fahrten.Item(k - 1)->pzValue() : 0;
        if (f.pzValue() == 0) {
            if (f.storedNow())
                ++state.unsavedTrips;
            else if (proofData)
                add(Break::ValueRemoved, k,
                    u"Fahrt %1 hat keine Prüfzahl, obwohl das Fahrtenbuch Prüfzahlen führt: "
                    u"sie wurde außerhalb des Programms entfernt oder die Fahrt außerhalb des "
                    u"Programms eingefügt oder geändert."_s);
            else
                ++state.tripsWithoutValue;
        } else {
            // Joins slot k - 1, the items that happened while the trip before was newest, and
            // hashes the trip's input in the given form.
            const auto matches = [&](TripForm form) {
                slots.join(slot, k - 1, form, delkz);
                return CheckValue::of(input.build(form, previous, slot, f, numberOf(f, k)))
                    == f.pzValue();
            };
            bool ok;
            // Without a readable head the form is guessed: Second first, and First only until some
            // trip has matched Second. Example: trips 1 to 3 match only First and trip 4 matches
            // Second; a trip 5 failing Second is then a break without trying First.
            if (!detect) {
                ok = matches(k >= firstSecond ? TripForm::Second : TripForm::First);
            } else {
                ok = matches(TripForm::Second);
                if (ok)
                    secondSeen = true;
                else if (!secondSeen)
                    ok = matches(TripForm::First);
            }
            // A second-form value in a file without head or events means the head was taken away.
            if (!ok && state.previousFormat && matches(TripForm::Second))
                add(Break::HeadChanged, k,
                    u"Fahrt %1 hat eine Prüfzahl dieser Programmversion, doch der Kettenkopf "
                    u"der Datei fehlt: er wurde außerhalb des Programms entfernt."_s);
            else if (!ok && f.fileNumber() != 0)
                add(Break::ContentChanged, k,
                    u"Die Prüfkette bricht bei Fahrt %1: davor fehlt eine Fahrt oder die "
                    u"Reihenfolge der Fahrten wurde außerhalb des Programms geändert."_s);
            else if (!ok)
                add(Break::ContentChanged, k,
                    u"Die Prüfkette bricht bei Fahrt %1: diese Fahrt, die Fahrt davor oder eine "
                    u"Löschung dazwischen wurde außerhalb des Programms geändert."_s);
        }

        // Both stamps must be set for the comparison to mean anything.
        const bool antedated = f.bolIsDeleted() && f.delzeitStamp() != 0 && f.erfasstStamp() != 0
            && f.delzeitStamp() < f.erfasstStamp();
        if (antedated)
            state.antedated.append(k);
        // A live trip still carrying any deletion field had its deletion removed by hand.
        if (!f.bolIsDeleted()) {
            if (f.delkzValue() != 0 || f.delzeitStamp() != 0 || f.delnachNumber() != 0)
                add(Break::DeletionUndone, k,
                    u"Die Löschung von Fahrt %1 wurde außerhalb des Programms zurückgenommen."_s);
        } else if (f.delkzValue() != 0) {
            // The slot storedSlots found; 0 means `delnach` named no trip at or after this one.
            const int h = slotOf[static_cast<size_t>(k)];
            // A head without its value is the break; the deletion is not blamed for it.
            if (h == 0
                || (fahrten.Item(h)->pzValue() != 0
                    && ChainCheck::deletionValue(f, numberOf(f, k), f.pzValue(), f.delnachNumber(),
                           fahrten.Item(h)->pzValue())
                        != f.delkzValue()))
                add(Break::DeletionChanged, k,
                    u"Die Löschung von Fahrt %1 wurde außerhalb des Programms verändert."_s);
        } else if (f.deletedNow()) {
            ++state.unsavedDeletions;
        } else if (proofData) {
            add(Break::DeletionUnsealed, k,
                antedated ? u"Fahrt %1 wurde außerhalb des Programms gelöscht: die Löschung hat "
                            u"keine Prüfzahl und ist auf den %2 datiert, vor die Erfassung der "
                            u"Fahrt am %3."_s.arg(
                                u"%1"_s, shortTime(f.delzeitStamp()), shortTime(f.erfasstStamp()))
                          : u"Fahrt %1 wurde außerhalb des Programms gelöscht: die Löschung hat "
                            u"keine Prüfzahl."_s);
        }
    }

    // The events: readable, within the file, and what they tell.
    const int lastTrip = std::max(fileCount, 1);
    if (!eventsOk)
        add(Break::EventsChanged, 1,
            u"Die Angaben zur Geschichte des Fahrtenbuchs (Versiegelung) sind unlesbar: sie "
            u"wurden außerhalb des Programms geändert."_s);
    for (const Event &ev : events) {
        // Events naming trips beyond the read trips mean trips were cut from the end; such an
        // event is not checked further.
        if (ev.last > fileCount || ev.slot > fileCount) {
            add(Break::Truncated, lastTrip,
                u"Die Datei endet mit Fahrt %1, die Geschichte des Fahrtenbuchs nennt aber Fahrt "
                u"%2: Fahrten wurden am Ende außerhalb des Programms entfernt."_s.arg(
                    u"%1"_s, QString::number(std::max(ev.last, ev.slot))));
            continue;
        }
        if (ev.kind == Event::Sealing) {
            // A sealing recorded while trip `slot` was newest cannot name later trips.
            if (ev.slot < ev.last)
                add(Break::EventsChanged, ev.first,
                    u"Die Versiegelung der Fahrten ab %1 nennt Fahrten, die es damals noch nicht "
                    u"gab: sie wurde außerhalb des Programms geändert."_s);
            state.sealings.append(
                Sealing { ev.first, ev.last, ProofText::stampText(ev.time), true });
        } else {
            // The recorded trip is reported again on every open, as a Recorded break.
            add(Break::Recorded, ev.first,
                u"Beim Speichern am %2 war die Prüfkette bei Fahrt %1 schon gebrochen; das "
                u"Programm hat den Bruch vermerkt."_s.arg(u"%1"_s, shortTime(ev.time)));
        }
    }
    // Sealings of the previous format follow the chain's own and stay marked as not covered.
    for (const Sealing &s : previousSealings(einstellungen.versiegelt()))
        state.sealings.append(s);

    // The head.
    if (head.present) {
        if (!head.ok) {
            add(Break::HeadChanged, lastTrip,
                u"Der Kettenkopf der Datei ist unlesbar: er wurde außerhalb des Programms "
                u"geändert."_s);
        } else if (head.count > fileCount) {
            add(Break::Truncated, lastTrip,
                u"Die Datei endet mit Fahrt %1, ihr Kettenkopf nennt aber %2 Fahrten: Fahrten "
                u"wurden am Ende außerhalb des Programms entfernt."_s.arg(
                    u"%1"_s, QString::number(head.count)));
        } else if (head.count < fileCount) {
            add(Break::HeadChanged, head.count + 1,
                u"Fahrt %1 steht nach dem letzten Stand, den der Kettenkopf sichert: sie wurde "
                u"außerhalb des Programms angefügt."_s);
        } else if (fahrten.Item(head.count)->pzValue() != 0) {
            // Without the newest trip's value, that trip is the break.
            slots.join(slot, head.count, TripForm::Second, delkz);
            if (headHash(head.count, head.firstSecond, fahrten.Item(head.count)->pzValue(), slot,
                    einstellungen)
                != head.value)
                add(Break::HeadChanged, head.count,
                    u"Der Kettenkopf passt nicht zur Datei: nach Fahrt %1 wurde eine Löschung, "
                    u"die Versiegelung oder der Modus des Fahrtenbuchs außerhalb des Programms "
                    u"geändert."_s);
        }
        // Reported whenever the field is present, also when a break was added for it.
        state.head = head.value;
        state.headPosition = head.count;
    } else if (!einstellungen.ereignisse().isEmpty()) {
        add(Break::HeadChanged, lastTrip,
            u"Der Kettenkopf der Datei fehlt: er wurde außerhalb des Programms entfernt."_s);
    } else if (state.previousFormat && fileCount > 0) {
        state.head = fahrten.Item(fileCount)->pzValue();
        state.headPosition = state.head != 0 ? fileCount : 0;
    }
    // The sort is stable, so breaks at the same trip keep the order they were found: trip checks,
    // events, head.
    std::stable_sort(state.breaks.begin(), state.breaks.end(),
        [](const Break &a, const Break &b) { return a.position < b.position; });
    return state;
}

State checkAtOpen(const OpenLogbook &logbook)
{
    return verify(logbook.alleFahrten, logbook.dieEinstellungen);
}

SealPlan planSeal(const Fahrten &fahrten, const Einstellungen &einstellungen, const QDateTime &now)
{
    SealPlan plan;
    const int n = fahrten.Count();
    const int fileCount = fileCountOf(fahrten);
    const bool proofData = hasProofData(fahrten, einstellungen);
    const HeadField head = parseHead(einstellungen.kettenkopf());
    // An older program's file: all its trips and deletions are sealed at once.
    const bool sealOlder = !proofData && fileCount > 0;
    bool anySession = false;
    for (const fahrt &f : fahrten)
        if ((f.storedNow() && f.pzValue() == 0)
            || (f.deletedNow() && f.bolIsDeleted() && f.delkzValue() == 0))
            anySession = true;
    // A previous-format file gets a head at the next save even when nothing else changed.
    const bool upgrade = proofData && !head.present && n > 0;
    // Nothing to seal: `changes` stays false and the settings are written as they stand.
    if (!sealOlder && !anySession && !upgrade)
        return plan;
    plan.changes = true;

    bool eventsOk = true;
    QList<Event> events = parseEvents(einstellungen.ereignisse(), &eventsOk);
    QStringList added;
    const qint64 stamp = ProofText::stamp(now);
    // A break stays visible: the save records it before anything is sealed over it.
    if (proofData) {
        const State state = verify(fahrten, einstellungen);
        int first = 0;
        for (const Break &b : state.breaks)
            if (b.kind != Break::Recorded && first == 0)
                first = std::max(b.position, 1);
        const bool known = std::any_of(events.begin(), events.end(),
            [&](const Event &ev) { return ev.kind == Event::RecordedBreak && ev.first == first; });
        // A break already recorded at the same trip is not added twice.
        if (first > 0 && !known && n > 0) {
            const Event ev { Event::RecordedBreak, first, first, n, stamp };
            events.append(ev);
            added << ev.text();
        }
    }
    if (sealOlder) {
        const Event ev { Event::Sealing, 1, fileCount, n, stamp };
        events.append(ev);
        added << ev.text();
        plan.firstSealed = 1;
        plan.lastSealed = fileCount;
    }
    // A kept head keeps its first second-form trip; a file with no proof data gets the second form
    // throughout; a previous-format file keeps its read trips in the first form, so 8 read trips
    // give 9; events without a head give 1.
    const int firstSecond = head.ok            ? head.firstSecond
        : !proofData                           ? 1
        : einstellungen.ereignisse().isEmpty() ? fileCount + 1
                                               : 1;

    std::vector<quint64> pz(static_cast<size_t>(n) + 1, 0);
    std::vector<quint64> delkz = storedDelkz(fahrten);
    std::vector<int> slotOf = storedSlots(fahrten);
    std::vector<char> sealTrip(static_cast<size_t>(n) + 1, 0);
    std::vector<char> sealDeletion(static_cast<size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const fahrt &f = *fahrten.Item(k);
        const auto at = static_cast<size_t>(k);
        pz[at] = f.pzValue();
        // Trips lacking a value get one if they were stored this session or belong to an older
        // file being sealed.
        if (f.pzValue() == 0 && (f.storedNow() || sealOlder))
            sealTrip[at] = 1;
        if (f.bolIsDeleted() && f.delkzValue() == 0 && (f.deletedNow() || sealOlder)) {
            sealDeletion[at] = 1;
            // Made in this session: the newest trip then, as written; an older file's
            // deletion: the newest trip now.
            const int h = f.deletedNow() ? f.delnachNumber() : n;
            slotOf[at] = h >= k && h <= n ? h : n;
        }
    }
    // Built from the updated slots and the events including those just added, so the new values
    // and head cover them.
    const Slots slots(fahrten, slotOf, events);
    ChainCheck::TripInput input;
    QByteArray slot;
    // Runs in position order: trip k needs the final value of trip k - 1, and the deletions in
    // slot k - 1 were valued in the pass before.
    for (int k = 1; k <= n; ++k) {
        const auto at = static_cast<size_t>(k);
        const fahrt &f = *fahrten.Item(k);
        SealPlan::Value value { k, 0, 0, 0 };
        if (sealTrip[at]) {
            slots.join(slot, k - 1, TripForm::Second, delkz);
            // Hashed with its position as number, the number the file gives it once written.
            pz[at] = CheckValue::of(input.build(TripForm::Second, pz[at - 1], slot, f, k));
            value.pz = pz[at];
            ++plan.trips;
        }
        for (int j : slots.deletions(k)) {
            const auto jt = static_cast<size_t>(j);
            if (!sealDeletion[jt])
                continue;
            // A deletion in slot k depends on trip k's final value, so it is computed after that
            // trip's own value.
            delkz[jt] = ChainCheck::deletionValue(*fahrten.Item(j), j, pz[jt], k, pz[at]);
            ++plan.deletions;
        }
        // Only trips given a new value get an entry here; deletions are merged below.
        if (value.pz != 0)
            plan.values.push_back(value);
    }
    // The deletions' values, merged by position into the trips' entries.
    for (int j = 1; j <= n; ++j) {
        const auto jt = static_cast<size_t>(j);
        if (!sealDeletion[jt])
            continue;
        // Entries were pushed in position order, so a binary search finds or places each
        // deletion's position and keeps the list sorted.
        auto it = std::lower_bound(plan.values.begin(), plan.values.end(), j,
            [](const SealPlan::Value &v, int p) { return v.position < p; });
        if (it == plan.values.end() || it->position != j)
            it = plan.values.insert(it, SealPlan::Value { j, 0, 0, 0 });
        it->delkz = delkz[jt];
        it->delnach = slotOf[jt];
    }

    QString ereignisse = einstellungen.ereignisse();
    // New events are appended with "; ", the separator parseEvents splits on.
    for (const QString &text : added)
        ereignisse += (ereignisse.isEmpty() ? QString() : u"; "_s) + text;
    plan.ereignisse = ereignisse;
    // With no trips no head is written and `kettenkopf` becomes empty.
    if (n > 0) {
        slots.join(slot, n, TripForm::Second, delkz);
        plan.kettenkopf = headText(n, firstSecond,
            headHash(n, firstSecond, pz[static_cast<size_t>(n)], slot, einstellungen));
    }
    return plan;
}

void applySeal(Fahrten &fahrten, Einstellungen &einstellungen, const SealPlan &plan)
{
    for (const SealPlan::Value &v : plan.values) {
        fahrt &f = *fahrten.Item(v.position);
        // A zero in the plan leaves the trip's stored value in place.
        if (v.pz != 0)
            f.setPzValue(v.pz);
        // The deletion value and its `delnach` are written together, since `delkz` hashes
        // `delnach`.
        if (v.delkz != 0) {
            f.setDelkzValue(v.delkz);
            f.setDelnachNumber(v.delnach);
        }
    }
    // What was written is now the file: its numbers, nothing of this session.
    for (int k = 1; k <= fahrten.Count(); ++k) {
        fahrt &f = *fahrten.Item(k);
        f.setStoredNow(false);
        f.setDeletedNow(false);
        f.setFileNumber(0);
    }
    // Without changes the plan's strings are empty and must not overwrite the settings.
    if (plan.changes) {
        einstellungen.setEreignisse(plan.ereignisse);
        einstellungen.setKettenkopf(plan.kettenkopf);
    }
}

SealResult seal(Fahrten &fahrten, Einstellungen &einstellungen, const QDateTime &now)
{
    SealPlan plan = planSeal(fahrten, einstellungen, now);
    applySeal(fahrten, einstellungen, plan);
    return plan;
}

quint64 headValue(const Fahrten &fahrten, const Einstellungen &einstellungen, const QDateTime &now)
{
    const SealPlan plan = planSeal(fahrten, einstellungen, now);
    // A planned save determines the head; otherwise the stored head, and lacking one the newest
    // trip's value as in the previous format.
    if (plan.changes)
        return parseHead(plan.kettenkopf).value;
    const HeadField head = parseHead(einstellungen.kettenkopf());
    if (head.ok)
        return head.value;
    const int n = fahrten.Count();
    return n > 0 ? fahrten.Item(n)->pzValue() : 0;
}

HeadMatch matchHead(const Fahrten &fahrten, const Einstellungen &einstellungen, quint64 value)
{
    HeadMatch m;
    // 0 means no value, so it never matches.
    if (value == 0)
        return m;
    const HeadField head = parseHead(einstellungen.kettenkopf());
    bool eventsOk = true;
    const QList<Event> events = parseEvents(einstellungen.ereignisse(), &eventsOk);
    // Searches only trips the head or the read file covers, capped at the trips present.
    const int n = std::min(head.ok ? head.count : fileCountOf(fahrten), fahrten.Count());
    const std::vector<int> slotOf = storedSlots(fahrten);
    const std::vector<quint64> delkz = storedDelkz(fahrten);
    const Slots slots(fahrten, slotOf, events);
    // Counts what came after the match: the first `items` items of the matched slot came before
    // it, deletions first, then events. Example: 2 deletions and 3 events with items 3 leave no
    // later deletion and 2 later events.
    const auto since = [&](int position, int items) {
        m.laterTrips = n - position;
        for (int s = position; s <= n; ++s) {
            const int skip = s == position ? items : 0;
            const std::span<const int> slotDeletions = slots.deletions(s);
            const int deletions = static_cast<int>(slotDeletions.size());
            m.laterDeletions += std::max(0, deletions - skip);
            for (int d = std::min(skip, deletions); d < deletions; ++d)
                m.deletedSince.append(slotDeletions[static_cast<size_t>(d)]);
            m.laterEvents
                += static_cast<int>(slots.events(s).size()) - std::max(0, skip - deletions);
        }
        std::sort(m.deletedSince.begin(), m.deletedSince.end());
    };
    if (head.ok) {
        QByteArray slot;
        // planSeal can write f as one past the newest trip, so the earliest head with this f can
        // cover trip f - 1.
        for (int k = std::max(head.firstSecond - 1, 1); k <= n; ++k) {
            // Each prefix of the slot is tried, since a head written earlier may have covered only
            // part of it; the earliest match wins.
            for (int e = 0; e <= slots.size(k); ++e) {
                slots.join(slot, k, TripForm::Second, delkz, e);
                if (headHash(k, head.firstSecond, fahrten.Item(k)->pzValue(), slot, einstellungen)
                    == value) {
                    m.kind = HeadMatch::Head;
                    m.position = k;
                    m.events = e;
                    since(k, e);
                    return m;
                }
            }
        }
    }
    // The previous format printed a trip's own value; searching from the newest trip returns the
    // latest trip carrying it.
    for (int k = n; k >= 1; --k) {
        if (fahrten.Item(k)->pzValue() == value) {
            m.kind = HeadMatch::TripValue;
            m.position = k;
            since(k, 0);
            return m;
        }
    }
    return m;
}

int positionOfValue(const Fahrten &fahrten, quint64 value)
{
    if (value == 0)
        return 0;
    // The newest trip with that value wins when several share it.
    for (int k = fahrten.Count(); k >= 1; --k)
        if (fahrten.Item(k)->pzValue() == value)
            return k;
    return 0;
}

} // namespace TripChain
