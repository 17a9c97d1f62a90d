#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class Fahrten;

// The widget-free rules of the trip entry: time texts, whole numbers, the
// automatic quarter hours, the return trip's purpose and the days of a series.
namespace EntryRules {

// "hh:mm" or "h:mm" with plain digits, hour 0..23 and minute 0..59. Returns the
// time with a two-digit hour ("9:30" -> "09:30"), or nothing when the text is no time.
std::optional<QString> normalizedTime(const QString &text);

// Blanks at either end aside: an optional sign followed by one or more digits.
bool isWholeNumber(const QString &text);

// A whole number (as isWholeNumber) of at most WholeKm::kMaxDistance either way.
bool withinDistanceLimit(const QString &text);

// Departure strictly before arrival: an earlier day, or the same day and an earlier
// time text (texts of the form hh:mm compare in the order of time).
bool departureBeforeArrival(QDate abfahrtsdatum, const QString &abfahrtszeit, QDate ankunftsdatum,
    const QString &ankunftszeit);

// The quarter hour after `zeit` ("10:45" -> "11:00"); "00:00" for an empty text and
// after 23:30; minutes that are no quarter come back unchanged.
QString getNextQuarterHour(const QString &zeit);

// The latest departure time (character order) of all trips departing on `datum`
// (dd.MM.yyyy), deleted trips included; "00:00" when there is none.
QString latestDepartureOn(const Fahrten &fahrten, const QString &datum);

// The times a trip entered without times of day gets on `datum` (dd.MM.yyyy).
struct AutoTimes
{
    QString abfahrtszeit;
    QString ankunftszeit;
};

// It departs at the first quarter hour after every departure on that day and not before
// any arrival on that day, deleted trips included, and arrives a quarter hour later on the
// same day; a day without trips starts at 00:15. Nothing when the day has no such quarter
// hour left (never a time past midnight), also when a trip of that day arrives on a later day.
std::optional<AutoTimes> nextAutoTimes(const Fahrten &fahrten, const QString &datum);

// Purpose of a return trip by the setting zweckAdd ("0" or "": with the suffix,
// "1": unchanged, anything else: empty).
QString returnTripZweck(const QString &zweck, const QString &zweckAddType);

// The days from `von` to `bis`, both included, whose weekday is ticked. The ticks
// are indexed with Sunday first, as the weekday boxes of the series are.
QList<QDate> seriesDays(QDate von, QDate bis, const std::array<bool, 7> &ticked);

// Date text of a trip: dd.MM.yyyy.
QString dateText(QDate date);

} // namespace EntryRules
