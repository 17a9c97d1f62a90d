/*
 * Sums the logbook's undeleted trips into twelve month buckets per year and updates them one trip
 * at a time. rebuild clears everything and feeds every trip through tripAdded; tripAdded and
 * tripDeleted both go through apply with a sign of +1 or -1. A per-position flag lets each
 * position enter the sums at most once. table reads the buckets in year order to carry the
 * odometer reading forward.
 */
#include "overview/YearOverview.h"

#include "model/Fahrten.h"
#include "print/PrintSelection.h"

#include <algorithm>

namespace {

// Digit value, or -1 for any other character, so one check over the eight places rejects the fast
// form.
int digit(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

// Works on a copy of `s` and keeps any readings it already holds, which is why table sets
// standAnfang before calling it.
MonthSums finished(MonthSums s, const WholeKm::Sum &g, const WholeKm::Sum &p)
{
    s.geschaeftlich = g.total();
    s.privat = p.total();
    s.gesamt = s.geschaeftlich;
    s.gesamt += s.privat;
    const double all = s.gesamt.toString().toDouble();
    if (all != 0)
        s.privatAnteil = s.privat.toString().toDouble() * 100.0 / all;
    return s;
}

} // namespace

std::optional<YearOverview::YearMonth> YearOverview::departureMonth(const QString &date)
{
    // The form every stored trip has, read without a pattern: 32,767 of them at a load.
    if (date.size() == 10 && date[2] == u'.' && date[5] == u'.') {
        const int d[8] = { digit(date[0]), digit(date[1]), digit(date[3]), digit(date[4]),
            digit(date[6]), digit(date[7]), digit(date[8]), digit(date[9]) };
        if (std::all_of(std::begin(d), std::end(d), [](int v) { return v >= 0; })) {
            const int day = d[0] * 10 + d[1];
            const int month = d[2] * 10 + d[3];
            const int year = d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7];
            // A string of this shape that names no real day returns nothing without trying the
            // slower reader.
            if (QDate::isValid(year, month, day))
                return YearMonth { year, month };
            return std::nullopt;
        }
    }
    // Other shapes, such as a one-digit day or month or a two-digit year, go to the printout's
    // reader.
    const std::optional<QDate> read = PrintSelection::readDate(date);
    if (!read)
        return std::nullopt;
    return YearMonth { read->year(), read->month() };
}

void YearOverview::rebuild(const Fahrten &trips, const QString &anfangsKM)
{
    m_years.clear();
    m_counted.assign(static_cast<size_t>(trips.Count()), 0);
    m_undated = 0;
    m_anfangsKM = anfangsKM;
    int position = 0;
    for (const fahrt &f : trips)
        tripAdded(f, ++position);
    ++m_rebuilds;
}

void YearOverview::tripAdded(const fahrt &trip, int position)
{
    if (position < 1 || trip.bolIsDeleted())
        return;
    const auto at = static_cast<size_t>(position - 1);
    if (m_counted.size() <= at)
        m_counted.resize(at + 1, 0);
    // The flag turns a repeated call for the same position into a no-op.
    if (m_counted[at])
        return;
    m_counted[at] = 1;
    apply(trip, 1);
}

void YearOverview::tripDeleted(const fahrt &trip, int position)
{
    const auto at = static_cast<size_t>(position - 1);
    // apply reads the trip as it is now, so its date, kind and distance must still be those it was
    // added with, or the subtraction lands in another bucket.
    if (position < 1 || at >= m_counted.size() || !m_counted[at])
        return;
    m_counted[at] = 0;
    apply(trip, -1);
}

void YearOverview::apply(const fahrt &trip, int sign)
{
    const std::optional<YearMonth> when = departureMonth(trip.abfahrtsdatum());
    if (!when) {
        m_undated += sign;
        return;
    }
    // A year entry created here stays in the map after all its trips are deleted again.
    Bucket &b = m_years[when->year][static_cast<size_t>(when->month - 1)];
    b.trips += sign;
    WholeKm::Sum &lane = trip.bolPrivat() ? b.privat : b.geschaeftlich;
    // A distance that reads neither way counts only as unreadable, and this stops the odometer
    // reading from that month on.
    if (const auto plain = WholeKm::plainValue(trip.entfernung()))
        lane.add(sign * *plain);
    else if (const std::optional<WholeKm::Number> km = WholeKm::rounded(trip.entfernung()))
        lane.add(sign > 0 ? *km : km->negated());
    else
        b.unreadable += sign;
}

QList<int> YearOverview::years(int currentYear) const
{
    QList<int> list { currentYear };
    // Reverse map order is newest first; a year whose trips were all deleted still has buckets,
    // but no trips, and is skipped.
    for (auto it = m_years.rbegin(); it != m_years.rend(); ++it) {
        if (it->first == currentYear)
            continue;
        if (std::any_of(
                it->second.begin(), it->second.end(), [](const Bucket &b) { return b.trips > 0; }))
            list.append(it->first);
    }
    return list;
}

YearTable YearOverview::table(int year) const
{
    // The reading runs from the vehicle's start through every earlier month; like the status
    // bar it is left out once a distance does not read, or when trips cannot be placed.
    WholeKm::Number reading;
    bool readingValid = false;
    // With no start reading, or one that does not read, no month gets a reading.
    if (!m_anfangsKM.isEmpty()) {
        if (const auto start = WholeKm::rounded(m_anfangsKM)) {
            reading = *start;
            readingValid = m_undated == 0;
        }
    }
    for (auto it = m_years.begin(); it != m_years.end() && it->first < year; ++it) {
        for (const Bucket &b : it->second) {
            reading += b.geschaeftlich.total();
            reading += b.privat.total();
            readingValid = readingValid && b.unreadable == 0;
        }
    }

    YearTable t;
    t.year = year;
    WholeKm::Sum yearG;
    WholeKm::Sum yearP;
    const auto found = m_years.find(year);
    if (readingValid)
        t.total.standAnfang = reading;
    for (size_t m = 0; m < 12; ++m) {
        MonthSums &row = t.months[m];
        if (readingValid)
            row.standAnfang = reading;
        if (found == m_years.end()) {
            row = finished(row, {}, {});
        } else {
            const Bucket &b = found->second[m];
            row = finished(row, b.geschaeftlich, b.privat);
            row.trips = b.trips;
            t.total.trips += b.trips;
            t.unreadableKm += b.unreadable;
            yearG.add(row.geschaeftlich);
            yearP.add(row.privat);
            // Example: start 10000, January 120 business and 30 private: January reads 10000 to
            // 10150, and February starts at 10150.
            reading += row.gesamt;
            readingValid = readingValid && b.unreadable == 0;
        }
        if (readingValid)
            row.standEnde = reading;
    }
    // finished on a fresh MonthSums drops the trip count and the start reading, so both are saved
    // first and put back.
    const int trips = t.total.trips;
    const auto start = t.total.standAnfang;
    t.total = finished(MonthSums(), yearG, yearP);
    t.total.trips = trips;
    t.total.standAnfang = start;
    if (readingValid)
        t.total.standEnde = reading;
    return t;
}
