/*
 * Checks a logbook's trips and collects findings in four categories: plausibility, history, chain
 * and note. The constructor verifies the chain unless a state is passed in, then numbers the trips
 * as the printout of all trips would. It then runs the time, business-trip, entry-delay, history,
 * chain and source checks in that order. Every finding goes through add(), which names its trips
 * by printed number and departure while the trip list is set. exitStatus() gives 3 for any chain
 * finding, otherwise 1 for any plausibility finding, otherwise 0.
 */
#include "proof/PlausibilityCheck.h"

#include "common/WholeKm.h"
#include "model/Einstellungen.h"
#include "model/Fahrten.h"
#include "model/ProofText.h"
#include "print/PrintSelection.h"
#include "proof/CheckValue.h"

#include <QDateTime>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Minutes since the start of the calendar, counted as local wall-clock time: a logbook's
// times have no zone, and the checks compare them with each other only. Parsed by hand,
// since a logbook of 32,767 trips would spend most of its check in Qt's date parsing.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    // Reads `count` decimal digits starting at `at`; any other character gives -1. Example: "07"
    // gives 7 and "7:" gives -1.
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

std::optional<qint64> moment(const QString &date, const QString &time)
{
    const QStringView d = QStringView(date).trimmed();
    const QStringView t = QStringView(time).trimmed();
    // Only the full forms dd.mm.yyyy and hh:mm are read after trimming. "3.2.2026" or "9:05" give
    // nothing, and every check that needs the moment then skips the trip.
    if (d.size() != 10 || d[2] != u'.' || d[5] != u'.' || t.size() != 5 || t[2] != u':')
        return std::nullopt;
    const int day = digits(d, 0, 2), month = digits(d, 3, 2), year = digits(d, 6, 4);
    const int hour = digits(t, 0, 2), minute = digits(t, 3, 2);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || !QDate::isValid(year, month, day))
        return std::nullopt;
    // Example: 10:14 adds 614 minutes to the day's Julian day times 1440.
    return QDate(year, month, day).toJulianDay() * 1440 + hour * 60 + minute;
}

// Seconds since the start of the calendar, to the second the entry time was stored.
std::optional<qint64> storedTime(qint64 stamp)
{
    if (stamp <= 0)
        return std::nullopt;
    // The stamp holds the digits yyyyMMddhhmmss. Only the date part is tested for validity, and a
    // stamp of 0 or below means no entry time.
    const int second = int(stamp % 100), minute = int(stamp / 100 % 100);
    const int hour = int(stamp / 10000 % 100), day = int(stamp / 1000000 % 100);
    const int month = int(stamp / 100000000 % 100);
    const int year = int(stamp / 10000000000);
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day).toJulianDay() * 86400 + hour * 3600 + minute * 60 + second;
}

// A distance as the sums read it, rounded to whole kilometres; nothing for a distance that
// is no number or below zero. Beyond `tooFar` digits no trip of any length of time keeps
// within a speed limit, so the figure itself is not needed.
struct Distance
{
    qint64 km = 0;
    bool tooFar = false;
};
constexpr qsizetype tooFarDigits = 15;

std::optional<Distance> kilometres(const QString &text)
{
    // An empty distance counts as 0 km. An unreadable or negative one gives nothing, so callers
    // skip the trip.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Distance {};
    const std::optional<WholeKm::Number> n = WholeKm::rounded(t);
    if (!n || n->isNegative())
        return std::nullopt;
    const QString digits = n->toString();
    // Above 15 digits the figure is dropped and only tooFar is set. Up to 15 digits it fits a
    // qint64, and km * 60 stays free of overflow.
    if (digits.size() > tooFarDigits)
        return Distance { 0, true };
    return Distance { digits.toLongLong(), false };
}

// "03.02.2026 10:14": the moment as the report names it.
QString shortTime(qint64 stamp)
{
    return ProofText::stampText(stamp).left(16);
}

QString duration(qint64 minutes)
{
    // Example: 135 minutes give "2:15 Std.".
    return u"%1:%2 Std."_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// "2 neue Fahrten und 1 Löschung"
QString unsavedText(int trips, int deletions)
{
    // Returns an empty text when both counts are 0; the caller adds its note only when one of them
    // is above 0.
    QStringList parts;
    if (trips > 0)
        parts << (trips == 1 ? u"1 neue Fahrt"_s : u"%1 neue Fahrten"_s.arg(trips));
    if (deletions > 0)
        parts << (deletions == 1 ? u"1 Löschung"_s : u"%1 Löschungen"_s.arg(deletions));
    return parts.join(u" und "_s);
}

// Position (from 1) of the trip with key `id`, 0 when none.
int positionOf(const Fahrten &fahrten, const QString &id)
{
    const fahrt *f = fahrten.Item(id);
    // The position is the trip's distance from the first trip plus one, which needs the trips held
    // in one contiguous block as begin() gives them.
    return f ? static_cast<int>(f - &*fahrten.begin()) + 1 : 0;
}

QString departureText(const fahrt &f)
{
    // The outer trim drops the space when the time is empty.
    return (f.abfahrtsdatum().trimmed() + u' ' + f.abfahrtszeit().trimmed()).trimmed();
}

// The trip that an edit put in place of `f`: made at the moment of the deletion, right after it.
const fahrt *replacementOf(const Fahrten &fahrten, const fahrt &f)
{
    // Only a deletion with a known time and a newest trip can have a replacement. That is the trip
    // at position delnach + 1, if one exists, and only when it was entered at exactly the stamp of
    // the deletion.
    if (!f.bolIsDeleted() || f.delzeitStamp() == 0 || f.delnachNumber() <= 0)
        return nullptr;
    const int next = f.delnachNumber() + 1;
    if (next > fahrten.Count())
        return nullptr;
    const fahrt *candidate = fahrten.Item(next);
    return candidate->erfasstStamp() == f.delzeitStamp() ? candidate : nullptr;
}

} // namespace

PlausibilityCheck::PlausibilityCheck(const Fahrten &fahrten, const Einstellungen &einstellungen)
    : PlausibilityCheck(fahrten, einstellungen, TripChain::verify(fahrten, einstellungen))
{
}

PlausibilityCheck::PlausibilityCheck(
    const Fahrten &fahrten, const Einstellungen &einstellungen, TripChain::State chain)
    : m_fahrten(&fahrten)
    , m_chain(std::move(chain))
{
    // numberPrintedTrips must run first because add() reads m_printedNr. Clearing m_fahrten
    // afterwards leaves any later add() call without trip lookups.
    numberPrintedTrips(fahrten, einstellungen);
    checkTimes(fahrten);
    checkBusinessTrips(fahrten);
    checkEntryDelays(fahrten);
    listHistory(fahrten);
    listChain(einstellungen);
    listSources(fahrten);
    m_fahrten = nullptr;
}

void PlausibilityCheck::numberPrintedTrips(
    const Fahrten &fahrten, const Einstellungen &einstellungen)
{
    // The printout of all trips numbers the trips it shows in date order; standard mode
    // leaves deleted trips out, and a trip without a readable date is never printed.
    m_printedNr.assign(static_cast<size_t>(fahrten.Count()) + 1, 0);
    // With profModus on, deleted trips get numbers too.
    const bool withDeleted = einstellungen.profModus();
    int nr = 0;
    for (const fahrt *f : fahrten.getSortedFahrten()) {
        if ((f->bolIsDeleted() && !withDeleted) || !PrintSelection::readDate(f->abfahrtsdatum()))
            continue;
        const int position = positionOf(fahrten, f->fahrtID());
        if (position > 0)
            m_printedNr[static_cast<size_t>(position)] = ++nr;
    }
}

void PlausibilityCheck::add(Finding::Category category, QStringList ids, const QString &text)
{
    Finding finding { category, std::move(ids), text, {}, {}, {} };
    QStringList where;
    for (const QString &id : finding.fahrtIDs) {
        // Without the trip list, or for an unknown ID, the trip is left out of the where text.
        const int position = m_fahrten ? positionOf(*m_fahrten, id) : 0;
        if (position == 0)
            continue;
        const fahrt &f = *m_fahrten->Item(position);
        const int nr = m_printedNr[static_cast<size_t>(position)];
        const QString printed = nr > 0 ? u"gedruckt als Nr. %1"_s.arg(nr) : u"nicht gedruckt"_s;
        QString one = u"%1, Abfahrt %2"_s.arg(printed, departureText(f));
        // When a finding names several trips, each part is prefixed with its ID, e.g. "Fahrt 12
        // gedruckt als Nr. 10, Abfahrt ...".
        if (finding.fahrtIDs.size() > 1)
            one = u"Fahrt %1 %2"_s.arg(id, one);
        where << one;
        // The finding's departure and printed number come from the first of its trips that is
        // found.
        if (finding.abfahrt.isEmpty() && finding.printedNr.isEmpty()) {
            finding.abfahrt = departureText(f);
            finding.printedNr = nr > 0 ? QString::number(nr) : QString();
        }
    }
    finding.whereText = where.join(u"; "_s);
    m_findings.append(std::move(finding));
}

QString PlausibilityCheck::delayText(qint64 seconds)
{
    const struct
    {
        qint64 size;
        const char16_t *one;
        const char16_t *many;
    } units[] = {
        { 86400, u"Tag", u"Tage" },
        { 3600, u"Stunde", u"Stunden" },
        { 60, u"Minute", u"Minuten" },
        { 1, u"Sekunde", u"Sekunden" },
    };
    QStringList parts;
    // Negative delays count as 0. At most the two largest nonzero units are kept and the rest is
    // dropped. Examples: 90061 seconds give "1 Tag und 1 Stunde", 7205 give "2 Stunden und 5
    // Sekunden", and 0 gives "0 Sekunden".
    qint64 rest = std::max<qint64>(seconds, 0);
    for (const auto &u : units) {
        const qint64 n = rest / u.size;
        rest %= u.size;
        // Zero units are left out, except a delay of nothing at all.
        if (n == 0 && !(parts.isEmpty() && u.size == 1))
            continue;
        parts << u"%1 %2"_s.arg(n).arg(QString::fromUtf16(n == 1 ? u.one : u.many));
        if (parts.size() == 2)
            break;
    }
    return parts.join(u" und "_s);
}

QString PlausibilityCheck::speedText(qint64 km, qint64 minutes, int limit)
{
    // km stays below 10^15, so km * 60 cannot overflow; the decimals come by long division.
    const qint64 whole = km * 60 / minutes;
    qint64 rest = km * 60 % minutes;
    // Decimals are written only when the whole part equals the limit, so a speed just above the
    // limit does not read as the limit itself. Digits continue while the last one is 0 and a
    // remainder is left. Example: 301 km in 144 minutes with limit 125 gives "125,4".
    QString text = QString::number(whole);
    if (whole != limit || rest == 0)
        return text;
    text += u',';
    do {
        rest *= 10;
        text += QChar(u'0' + static_cast<char16_t>(rest / minutes));
        rest %= minutes;
    } while (text.back() == u'0' && rest != 0);
    return text;
}

int PlausibilityCheck::count(Finding::Category category) const
{
    return static_cast<int>(std::count_if(m_findings.begin(), m_findings.end(),
        [category](const Finding &f) { return f.category == category; }));
}

int PlausibilityCheck::exitStatus() const
{
    if (count(Finding::Chain) > 0)
        return 3;
    return count(Finding::Plausibility) > 0 ? 1 : 0;
}

void PlausibilityCheck::checkTimes(const Fahrten &fahrten)
{
    struct Span
    {
        qint64 from;
        qint64 to;
        const fahrt *trip;
    };
    std::vector<Span> spans;
    // Deleted trips and trips whose times do not read take part in no time check.
    for (const fahrt &f : fahrten) {
        if (f.bolIsDeleted())
            continue;
        const auto from = moment(f.abfahrtsdatum(), f.abfahrtszeit());
        const auto to = moment(f.ankunftsdatum(), f.ankunftszeit());
        if (!from || !to)
            continue;
        const QString &id = f.fahrtID();
        // A trip that arrives before it departs is reported once and kept out of the speed and
        // overlap checks.
        if (*to < *from) {
            add(Finding::Plausibility, { id },
                u"Fahrt %1 kommt an (%2 %3), bevor sie abfährt (%4 %5)."_s.arg(
                    id, f.ankunftsdatum(), f.ankunftszeit(), f.abfahrtsdatum(), f.abfahrtszeit()));
            continue;
        }
        spans.push_back(Span { *from, *to, &f });
        const qint64 minutes = *to - *from;
        const auto km = kilometres(f.entfernung());
        // An empty, zero or unreadable distance gives no speed finding.
        if (!km || (km->km == 0 && !km->tooFar))
            continue;
        // The speed is compared cross-multiplied, km × 60 against the limit × minutes, so no
        // rounded quotient decides the case. The quotient is computed only for the text.
        if (km->tooFar)
            add(Finding::Plausibility, { id },
                u"Fahrt %1: %2 km sind in keiner Fahrzeit zu schaffen, schon gar nicht mit "
                u"höchstens "
                u"%3 km/h."_s.arg(id, f.entfernung().trimmed())
                    .arg(maxSpeed));
        else if (minutes == 0)
            add(Finding::Plausibility, { id },
                u"Fahrt %1: %2 km ohne Fahrzeit (Abfahrt und Ankunft zur selben Minute)."_s.arg(
                    id, f.entfernung().trimmed()));
        else if (km->km * 60 > qint64(maxSpeed) * minutes)
            add(Finding::Plausibility, { id },
                u"Fahrt %1: %2 km in %3 ergeben im Schnitt %4 km/h, mehr als %5 km/h."_s
                    .arg(id, f.entfernung().trimmed(), duration(minutes))
                    .arg(speedText(km->km, minutes, maxSpeed))
                    .arg(maxSpeed));
    }
    // One vehicle makes one trip at a time: a trip that departs before an earlier one arrived.
    std::stable_sort(
        spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    // latest is the span with the latest arrival so far, so each trip is checked against all
    // earlier ones at once. Example: with A 08:00–12:00, B 09:00–09:30 and C 10:00–11:00, both B
    // and C are reported against A. A departure at the very minute of an arrival is no overlap.
    const Span *latest = nullptr;
    for (const Span &s : spans) {
        if (latest && s.from < latest->to)
            add(Finding::Plausibility, { latest->trip->fahrtID(), s.trip->fahrtID() },
                u"Fahrt %1 (%2 %3–%4 %5) überschneidet sich mit Fahrt %6 (ab %7 %8)."_s.arg(
                    latest->trip->fahrtID(), latest->trip->abfahrtsdatum(),
                    latest->trip->abfahrtszeit(), latest->trip->ankunftsdatum(),
                    latest->trip->ankunftszeit(), s.trip->fahrtID(), s.trip->abfahrtsdatum(),
                    s.trip->abfahrtszeit()));
        if (!latest || s.to > latest->to)
            latest = &s;
    }
}

void PlausibilityCheck::checkBusinessTrips(const Fahrten &fahrten)
{
    for (const fahrt &f : fahrten) {
        if (f.bolIsDeleted() || f.bolPrivat())
            continue;
        const QString &id = f.fahrtID();
        // An unreadable distance gives no finding here, while an empty one counts as 0 km and
        // does.
        const auto km = kilometres(f.entfernung());
        if (km && km->km == 0 && !km->tooFar)
            add(Finding::Plausibility, { id },
                u"Geschäftsfahrt %1 hat die Entfernung 0 km."_s.arg(id));
        const bool noDestination = f.ankunftsort().trimmed().isEmpty();
        const bool noPurpose = f.zweck().trimmed().isEmpty();
        if (noDestination && noPurpose)
            add(Finding::Plausibility, { id },
                u"Geschäftsfahrt %1 hat weder Ziel noch Fahrtzweck."_s.arg(id));
        else if (noDestination)
            add(Finding::Plausibility, { id }, u"Geschäftsfahrt %1 hat kein Ziel."_s.arg(id));
        else if (noPurpose)
            add(Finding::Plausibility, { id },
                u"Geschäftsfahrt %1 hat keinen Fahrtzweck."_s.arg(id));
    }
}

void PlausibilityCheck::checkEntryDelays(const Fahrten &fahrten)
{
    // An edit keeps the entry time of the trip it replaces: correcting a trip is no late entry,
    // and the edit of a trip whose entry time is unknown leaves it unknown (0).
    constexpr qint64 unset = -1;
    // entered[k] is the entry stamp that counts for position k, and -1 until it is set. Walking
    // forward passes an original stamp down a chain of edits: if A is replaced by B and B by C, C
    // counts from A's entry.
    std::vector<qint64> entered(static_cast<size_t>(fahrten.Count()) + 1, unset);
    for (int k = 1; k <= fahrten.Count(); ++k) {
        const fahrt &f = *fahrten.Item(k);
        if (entered[static_cast<size_t>(k)] == unset)
            entered[static_cast<size_t>(k)] = f.erfasstStamp();
        if (const fahrt *next = replacementOf(fahrten, f)) {
            const int at = static_cast<int>(next - &*fahrten.begin()) + 1;
            // Only a replacement after the deleted trip inherits, since earlier positions have
            // already been read.
            if (at > k)
                entered[static_cast<size_t>(at)] = entered[static_cast<size_t>(k)];
        }
    }
    int late = 0;
    qint64 longest = 0;
    QString longestId;
    constexpr qint64 allowed = qint64(maxEntryDelayDays) * 86400;
    for (int k = 1; k <= fahrten.Count(); ++k) {
        const fahrt &f = *fahrten.Item(k);
        if (f.bolIsDeleted())
            continue;
        const auto entry = storedTime(entered[static_cast<size_t>(k)]);
        // A departure without time counts from the end of its day.
        const auto departure = moment(f.abfahrtsdatum(),
            f.abfahrtszeit().trimmed().isEmpty() ? u"23:59"_s : f.abfahrtszeit());
        if (!entry || !departure)
            continue;
        // The delay is the entry in seconds minus the departure's minutes in seconds. A departure
        // at 23:59 entered at 00:00:00 two days later gives 86460 seconds.
        const qint64 seconds = *entry - *departure * 60;
        // A delay of exactly the allowed time is not late.
        if (seconds <= allowed)
            continue;
        ++late;
        // On a tie, the first trip found is kept.
        if (seconds > longest) {
            longest = seconds;
            longestId = f.fahrtID();
        }
        add(Finding::Plausibility, { f.fahrtID() },
            u"Fahrt %1 vom %2 wurde erst am %3 erfasst, %4 nach der Abfahrt."_s.arg(f.fahrtID(),
                f.abfahrtsdatum(), shortTime(entered[static_cast<size_t>(k)]), delayText(seconds)));
    }
    // The summary appears only for two or more late trips and names the one with the longest
    // delay.
    if (late > 1)
        add(Finding::Plausibility, { longestId },
            u"%1 Fahrten wurden mehr als %2 Tage nach der Abfahrt erfasst; am längsten dauerte "
            u"es bei Fahrt %3: %4."_s.arg(late)
                .arg(maxEntryDelayDays)
                .arg(longestId, delayText(longest)));
}

void PlausibilityCheck::listHistory(const Fahrten &fahrten)
{
    for (const fahrt &f : fahrten) {
        if (!f.bolIsDeleted())
            continue;
        const QString &id = f.fahrtID();
        // Each deleted trip gives one history finding: unknown time, an edit with its replacement,
        // or a plain deletion.
        if (f.delzeitStamp() == 0) {
            add(Finding::History, { id },
                u"Fahrt %1 wurde gelöscht; wann, ist nicht bekannt."_s.arg(id));
        } else if (const fahrt *next = replacementOf(fahrten, f)) {
            add(Finding::History, { id, next->fahrtID() },
                u"Fahrt %1 am %2 geändert, neu als Fahrt %3."_s.arg(
                    id, shortTime(f.delzeitStamp()), next->fahrtID()));
        } else {
            add(Finding::History, { id },
                u"Fahrt %1 am %2 gelöscht."_s.arg(id, shortTime(f.delzeitStamp())));
        }
    }
}

void PlausibilityCheck::listChain(const Einstellungen &)
{
    // Chain breaks are the only chain findings, so they alone lead exitStatus() to 3.
    for (const TripChain::Break &b : m_chain.breaks)
        add(Finding::Chain, { b.fahrtID }, b.text);

    // A deletion dated before its trip was entered: the program never records one.
    for (int k : m_chain.antedated) {
        // An antedated deletion counts as a plausibility finding. antedated holds positions, which
        // are read through the trip list that is still set here.
        const fahrt &f = *m_fahrten->Item(k);
        add(Finding::Plausibility, { f.fahrtID() },
            u"Fahrt %1 wurde laut Datei am %2 gelöscht, vor ihrer Erfassung am %3."_s.arg(
                f.fahrtID(), shortTime(f.delzeitStamp()), shortTime(f.erfasstStamp())));
    }

    // Notes speak of groups of trips: they name no trip to jump to. Only a sealing that is an
    // event of the chain is told as fact; the previous format's record is covered by nothing.
    for (const TripChain::Sealing &s : m_chain.sealings) {
        // A sealing of one trip and a sealing of a range get different wording. The time is cut to
        // date and minutes.
        const bool one = s.first == s.last;
        const QString time = s.time.left(16);
        if (s.covered)
            add(Finding::Note, {},
                one ? u"Fahrt %1 stammt aus der Zeit vor den Prüfzahlen und wurde am %2 "
                      u"versiegelt: "
                      u"für sie belegt die Prüfkette nur, dass sie seitdem unverändert ist."_s
                          .arg(s.first)
                          .arg(time)
                    : u"Fahrten %1–%2 stammen aus der Zeit vor den Prüfzahlen und wurden am %3 "
                      u"versiegelt: für sie belegt die Prüfkette nur, dass sie seitdem "
                      u"unverändert sind."_s.arg(s.first)
                          .arg(s.last)
                          .arg(time));
        else
            add(Finding::Note, {},
                one ? u"Laut einer Angabe, die keine Prüfzahl sichert, stammt Fahrt %1 aus der "
                      u"Zeit vor den Prüfzahlen und wurde am %2 versiegelt."_s.arg(s.first)
                          .arg(time)
                    : u"Laut einer Angabe, die keine Prüfzahl sichert, stammen die Fahrten %1–%2 "
                      u"aus der Zeit vor den Prüfzahlen und wurden am %3 versiegelt."_s.arg(s.first)
                          .arg(s.last)
                          .arg(time));
    }

    // Counts from the chain state become notes with singular and plural wording.
    if (m_chain.tripsWithoutValue > 0)
        add(Finding::Note, {},
            m_chain.tripsWithoutValue == 1
                ? u"1 Fahrt hat noch keine Prüfzahl; sie erhält sie beim nächsten Speichern."_s
                : u"%1 Fahrten haben noch keine Prüfzahl; sie erhalten sie beim nächsten "
                  u"Speichern."_s.arg(m_chain.tripsWithoutValue));
    if (m_chain.unsavedTrips > 0 || m_chain.unsavedDeletions > 0)
        add(Finding::Note, {},
            u"Noch nicht gespeichert und daher noch nicht von der Prüfkette erfasst: %1."_s.arg(
                unsavedText(m_chain.unsavedTrips, m_chain.unsavedDeletions)));
    if (m_chain.tripsWithoutEntryTime > 0)
        add(Finding::Note, {},
            m_chain.tripsWithoutEntryTime == 1
                ? u"Bei 1 Fahrt ist nicht bekannt, wann sie erfasst wurde."_s
                : u"Bei %1 Fahrten ist nicht bekannt, wann sie erfasst wurden."_s.arg(
                    m_chain.tripsWithoutEntryTime));
}

QString PlausibilityCheck::fingerprintLine() const
{
    // The chain has no head value, so there is no fingerprint line.
    if (m_chain.head == 0)
        return {};
    return u"Prüfsumme der Fahrten 1–%1: %2"_s.arg(m_chain.headPosition)
        .arg(CheckValue::grouped(ProofText::checkText(m_chain.head)));
}

QString PlausibilityCheck::categoryName(Finding::Category category)
{
    switch (category) {
    case Finding::Plausibility:
        return u"Auffälligkeit"_s;
    case Finding::History:
        return u"Änderung"_s;
    case Finding::Chain:
        return u"Prüfkette"_s;
    case Finding::Note:
        return u"Hinweis"_s;
    }
    // This is reached only for a value outside the four categories.
    return {};
}

QString fingerprintText(int count, quint64 value, const QDateTime &stand)
{
    // Unlike fingerprintLine(), this adds the time of the state as dd.MM.yyyy hh:mm.
    return u"Prüfsumme der Fahrten 1–%1: %2 (Stand %3)"_s.arg(count).arg(
        CheckValue::grouped(ProofText::checkText(value)), stand.toString(u"dd.MM.yyyy hh:mm"_s));
}

void PlausibilityCheck::listSources(const Fahrten &fahrten)
{
    // One line per imported file, in the order of its first trip.
    struct Source
    {
        QString mark;
        QStringList ids;
    };
    std::vector<Source> sources;
    for (const fahrt &f : fahrten) {
        // Trips are grouped by source text in the order each source first appears; the search is
        // linear over the sources found so far.
        if (f.quelle().isEmpty())
            continue;
        auto it = std::find_if(
            sources.begin(), sources.end(), [&](const Source &s) { return s.mark == f.quelle(); });
        if (it == sources.end())
            it = sources.insert(sources.end(), Source { f.quelle(), {} });
        it->ids << f.fahrtID();
    }
    for (const Source &s : sources) {
        // Runs of numbers as "5–16".
        QStringList runs;
        // Consecutive IDs, compared as numbers, merge into a run: IDs 5, 6, 7 and 9 give "5–7, 9".
        for (qsizetype i = 0; i < s.ids.size();) {
            qsizetype j = i;
            while (j + 1 < s.ids.size() && s.ids[j + 1].toInt() == s.ids[j].toInt() + 1)
                ++j;
            runs << (j == i ? s.ids[i] : s.ids[i] + u'–' + s.ids[j]);
            i = j + 1;
        }
        // Only the first trip is placed on paper: a file of a thousand trips stays one line.
        add(Finding::Note, { s.ids.front() },
            u"Importiert aus der Datei %1: %2 (Nr. %3)."_s.arg(s.mark,
                s.ids.size() == 1 ? u"1 Fahrt"_s : u"%1 Fahrten"_s.arg(s.ids.size()),
                runs.join(u", "_s)));
    }
}
