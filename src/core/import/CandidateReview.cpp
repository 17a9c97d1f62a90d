/*
 * Turns imported candidates into review rows and moves the chosen ones into the logbook. rowsOf
 * sorts candidates by departure and ticks them all. mark attaches German reasons (overlap with a
 * logbook trip or another row, too short, the file's own notes) and unticks every marked row.
 * merge and split edit a row together with its neighbour. store refuses incomplete ticked rows
 * before adding any, then adds the rest in departure order. The early stop in mark's row scan
 * relies on the departure order that rowsOf gives.
 */
#include "import/CandidateReview.h"

#include "common/WholeKm.h"
#include "entry/EntryRules.h"
#include "model/Fahrten.h"
#include "model/LogbookListener.h"
#include "model/OpenLogbook.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace CandidateReview {

namespace {

int digits(QStringView text, qsizetype at, qsizetype count)
{
    // Returns -1 on any non-digit; at most four digits are read, so v cannot overflow.
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// Minutes since the start of the calendar of "dd.MM.yyyy" and "hh:mm"; -1 when no time.
// By hand: a logbook of 30,000 trips would spend most of the marking in Qt's date parsing.
qint64 minutesOf(const QString &date, const QString &time)
{
    const QStringView d(date), t(time);
    if (d.size() != 10 || d[2] != u'.' || d[5] != u'.' || t.size() != 5 || t[2] != u':')
        return -1;
    const int day = digits(d, 0, 2), month = digits(d, 3, 2), year = digits(d, 6, 4);
    const int hour = digits(t, 0, 2), minute = digits(t, 3, 2);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || !QDate::isValid(year, month, day))
        return -1;
    // Julian day times 1440 plus the time of day, so minutes count across months and years: 10:30
    // adds 630 to its day's start.
    return QDate(year, month, day).toJulianDay() * 1440 + hour * 60 + minute;
}

qint64 minutesOf(const QDateTime &t)
{
    // Seconds and the offset are ignored, so both forms compare on the same minute scale.
    return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
}

QString dateText(const QDateTime &t)
{
    return t.toString(u"dd.MM.yyyy"_s);
}

QString timeText(const QDateTime &t)
{
    return t.toString(u"hh:mm"_s);
}

} // namespace

std::vector<Row> rowsOf(std::vector<Candidate> candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.departure < b.departure; });
    std::vector<Row> rows;
    rows.reserve(candidates.size());
    for (Candidate &c : candidates)
        rows.push_back({ std::move(c), true, {} });
    return rows;
}

void mark(std::vector<Row> &rows, const Fahrten &fahrten, const Limits &limits)
{
    // The logbook's trips as intervals in minutes, by start, to find overlaps by bisection.
    struct Span
    {
        qint64 from, to;
        const fahrt *f;
    };
    std::vector<Span> spans;
    spans.reserve(size_t(fahrten.Count()));
    for (const fahrt &f : fahrten) {
        if (f.bolIsDeleted())
            continue;
        const qint64 a = minutesOf(f.abfahrtsdatum(), f.abfahrtszeit());
        const qint64 b = minutesOf(f.ankunftsdatum(), f.ankunftszeit());
        // Deleted trips, and trips whose times cannot be read or that do not end after they start,
        // never mark a row.
        if (a >= 0 && b > a)
            spans.push_back({ a, b, &f });
    }
    std::sort(
        spans.begin(), spans.end(), [](const Span &x, const Span &y) { return x.from < y.from; });
    // The longest trip bounds how far back an overlapping one can start.
    qint64 longest = 0;
    for (const Span &s : spans)
        longest = std::max(longest, s.to - s.from);

    // A row marked before gets its tick back once nothing marks it; others keep the user's.
    std::vector<bool> wasMarked(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        wasMarked[i] = !rows[i].marks.isEmpty();
        rows[i].marks.clear();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        Row &r = rows[i];
        const qint64 a = minutesOf(r.trip.departure), b = minutesOf(r.trip.arrival);
        // A logbook trip starting before a - longest ends before a, so the search can begin there:
        // with a longest trip of 120 minutes, a row departing at minute 600 is checked from 480.
        auto it = std::lower_bound(spans.begin(), spans.end(), a - longest,
            [](const Span &s, qint64 v) { return s.from < v; });
        // Spans starting at or after the row's arrival cannot overlap; only the first overlap
        // found is reported.
        for (; it != spans.end() && it->from < b; ++it) {
            if (it->to > a) {
                r.marks << u"Überschneidet sich mit Fahrt %1 (%2 %3–%4)."_s.arg(it->f->fahrtID(),
                    it->f->abfahrtsdatum(), it->f->abfahrtszeit(), it->f->ankunftszeit());
                break;
            }
        }
        for (size_t j = 0; j < rows.size(); ++j) {
            if (j == i)
                continue;
            const qint64 c = minutesOf(rows[j].trip.departure), d = minutesOf(rows[j].trip.arrival);
            if (c < b && d > a) {
                r.marks << u"Überschneidet sich mit der Fahrt ab %1 aus %2."_s.arg(
                    rows[j].trip.departure.toString(u"dd.MM.yyyy hh:mm"_s), rows[j].trip.fileName);
                break;
            }
            // Once a later row starts at or after this arrival, so do all rows after it; rows
            // before i are always scanned in full.
            if (c >= b && rows[j].trip.departure >= r.trip.arrival && j > i)
                break; // sorted by departure: none later can overlap
        }
        // The limit is shown in km with three significant digits.
        if (r.trip.metres < limits.minMetres)
            r.marks << u"Kürzer als %1 km."_s.arg(limits.minMetres / 1000.0, 0, 'g', 3);
        if (r.trip.departure.secsTo(r.trip.arrival) < qint64(limits.minMinutes) * 60)
            r.marks << u"Kürzer als %1 Minuten."_s.arg(limits.minMinutes);
        if (!r.trip.notes.isEmpty())
            r.marks << r.trip.notes;
        r.ticked = r.marks.isEmpty() && (r.ticked || wasMarked[i]);
    }
}

bool merge(std::vector<Row> &rows, size_t i)
{
    if (i + 1 >= rows.size() || rows[i].trip.source != rows[i + 1].trip.source)
        return false;
    Candidate &a = rows[i].trip;
    Candidate &b = rows[i + 1].trip;
    a.arrival = b.arrival;
    a.to = b.to;
    a.toPos = b.toPos;
    a.metres += b.metres;
    // Kilometres come from the summed metres, not from adding km: 1,400 m + 1,400 m gives 3 km,
    // where 1 + 1 would give 2.
    a.km = int(std::lround(a.metres / 1000.0));
    if (a.purpose.isEmpty())
        a.purpose = b.purpose;
    a.notes << b.notes;
    a.notes.removeDuplicates();
    // The first row keeps its tick and marks; the second row's are dropped with it.
    rows.erase(rows.begin() + long(i) + 1);
    return true;
}

bool split(std::vector<Row> &rows, size_t i, const QDateTime &at)
{
    if (i >= rows.size())
        return false;
    Candidate &a = rows[i].trip;
    if (!(at > a.departure && at < a.arrival))
        return false;
    // The time share splits the distance: at 30 of 60 minutes, 10,000 m become 5,000 m each. The
    // divisor is positive because at lies strictly inside the trip.
    const double share = double(a.departure.secsTo(at)) / double(a.departure.secsTo(a.arrival));
    Candidate b = a;
    b.departure = at;
    b.metres = a.metres * (1 - share);
    b.km = int(std::lround(b.metres / 1000.0));
    // The split point has no known place, so both new ends are cleared; a business trip is then
    // refused by refusal until they are filled in.
    b.from.clear();
    b.fromPos.reset();
    a.arrival = at;
    a.metres *= share;
    a.km = int(std::lround(a.metres / 1000.0));
    a.to.clear();
    a.toPos.reset();
    // The second part takes the first's tick and marks unchanged.
    Row second { std::move(b), rows[i].ticked, rows[i].marks };
    rows.insert(rows.begin() + long(i) + 1, std::move(second));
    return true;
}

QString refusal(const Candidate &c)
{
    // An unknown privat counts as business, so places and purpose are required.
    const bool privat = c.privat.value_or(false);
    if (!privat) {
        if (c.from.trimmed().isEmpty())
            return u"Bitte geben Sie den Abfahrtsort an."_s;
        if (c.to.trimmed().isEmpty())
            return u"Bitte geben Sie den Ankunftsort an."_s;
        if (c.purpose.trimmed().isEmpty())
            return u"Bitte geben Sie den Zweck der Fahrt an."_s;
    }
    if (c.km < 0 || c.km > WholeKm::kMaxDistance)
        return u"Die Entfernung ist größer als %1 km."_s.arg(WholeKm::kMaxDistance);
    // Times are compared as hh:mm texts, so a departure and arrival in the same minute are
    // refused.
    if (!EntryRules::departureBeforeArrival(
            c.departure.date(), timeText(c.departure), c.arrival.date(), timeText(c.arrival)))
        return u"Die Abfahrt liegt zeitlich nicht nach der Ankunft.\r\n\r\n"
               u"Bitte korrigieren Sie die Angaben über Ankunft und Abfahrt."_s;
    // An empty text means the candidate may be stored.
    return QString();
}

Stored store(const std::vector<Row> &rows, OpenLogbook &logbook)
{
    Fahrten &fahrten = logbook.alleFahrten;
    Stored out;
    std::vector<const Row *> ticked;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].ticked)
            continue;
        // The first refused ticked row stops the whole store before anything is added.
        if (const QString why = refusal(rows[i].trip); !why.isEmpty()) {
            out.refusedRow = int(i);
            out.message = why;
            return out;
        }
        ticked.push_back(&rows[i]);
    }
    // The capacity check counts every ticked row, so nothing is added when they do not all fit.
    if (fahrten.Count() + int(ticked.size()) > Fahrten::maxCount) {
        out.message = u"Das Fahrtenbuch kann höchstens %1 Fahrten aufnehmen; für %2 weitere "
                      u"ist kein Platz."_s.arg(Fahrten::maxCount)
                          .arg(ticked.size());
        return out;
    }
    // A stable sort, so ticked rows with equal departures keep their row order.
    std::stable_sort(ticked.begin(), ticked.end(),
        [](const Row *a, const Row *b) { return a->trip.departure < b->trip.departure; });
    LogbookListener *listener = fahrten.listener();
    // The listener is detached while adding and is set back even when an Add fails.
    fahrten.setListener(nullptr);
    // The new trips are read back by Item from this index on, one after the previous count.
    const int first = fahrten.Count() + 1;
    for (const Row *r : ticked) {
        const Candidate &c = r->trip;
        const Result added = fahrten.Add(dateText(c.departure), timeText(c.departure),
            dateText(c.arrival), timeText(c.arrival), c.from, c.to, c.purpose,
            QString::number(c.km), c.privat.value_or(false), QString(), c.source);
        if (!added) {
            out.message = added.message();
            // The loop stops at a failed Add; count tells how many trips were added before it.
            break;
        }
        ++out.count;
    }
    fahrten.setListener(listener);
    if (out.count > 0)
        logbook.globalHasChanged = true;
    if (listener && out.count > 0) {
        // Redraw is off while the new trips are added to the grid, and the grid is sorted once at
        // the end.
        listener->setFahrtenGridRedraw(false);
        for (int k = first; k < first + out.count; ++k)
            listener->addNewFahrt2Grid(*fahrten.Item(k), false);
        listener->fahrtenGridSort();
        listener->setFahrtenGridRedraw(true);
        listener->updateStatusBar();
    }
    return out;
}

} // namespace CandidateReview
