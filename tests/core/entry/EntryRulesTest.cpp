/*
 * Checks the EntryRules helpers against tables of cases: completing or refusing typed times,
 * spotting whole numbers, ordering departure against arrival, stepping to the next quarter hour,
 * and reading a Fahrten logbook to find a day's latest departure or its next free quarter-hour
 * slot. Each table loop streams its input into the failure message, so a failing row names itself.
 * The logbook tests build a fresh Fahrten with Add, and Remove takes a trip number given as text.
 */
#include "entry/EntryRules.h"

#include "model/Fahrten.h"

#include <gtest/gtest.h>

using namespace EntryRules;

namespace {

// Turns a refused result (an empty optional) into a marker text, so accepted and refused cases fit
// one table of plain strings; no accepted case in the tables looks like the marker.
QString str(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("<refused>");
}

} // namespace

// A one-digit hour is padded ("8:15" gives "08:15"), but the minutes must be exactly two digits.
// Signs, spaces, commas, seconds, other separators, digits outside ASCII and any hour of 24 or
// more are refused.
TEST(EntryRules, TimeTextsAreCompletedOrRefused)
{
    const struct
    {
        const char *input;
        const char *expected;
    } cases[] = {
        { "09:30", "09:30" },
        { "9:30", "09:30" },
        { "8:15", "08:15" },
        { "00:00", "00:00" },
        { "23:59", "23:59" },
        { "0:00", "00:00" },
        { "24:00", "<refused>" },
        { "25:99", "<refused>" },
        { "12:60", "<refused>" },
        { "815", "<refused>" },
        { "08.15", "<refused>" },
        { "08:15:00", "<refused>" },
        { "+9:30", "<refused>" },
        { "-1:30", "<refused>" },
        { " 9:30", "<refused>" },
        { "1,:30", "<refused>" },
        { "9:3,", "<refused>" },
        { "09:+5", "<refused>" },
        { "", "<refused>" },
        { "ab:cd", "<refused>" },
        { "٠٩:٣٠", "<refused>" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(normalizedTime(QString::fromUtf8(c.input))), QString::fromUtf8(c.expected))
            << c.input;
}

// Surrounding spaces, leading zeros and one leading sign are accepted. Decimal commas, thousands
// dots, exponents, inner spaces and a bare sign are not.
TEST(EntryRules, WholeNumbers)
{
    for (const char *yes : { "12", "0012", " 7 ", "-5", "+3" })
        EXPECT_TRUE(isWholeNumber(QString::fromUtf8(yes))) << yes;
    for (const char *no : { "", " ", "12,5", "1.000", "12a", "-", "1 2", "1e3" })
        EXPECT_FALSE(isWholeNumber(QString::fromUtf8(no))) << no;
}

// The comparison is strict, so equal moments count as not before. The dates are compared before
// the times.
TEST(EntryRules, DepartureBeforeArrival)
{
    const QDate day(2007, 3, 12);
    EXPECT_TRUE(departureBeforeArrival(day, QStringLiteral("09:00"), day, QStringLiteral("10:00")));
    EXPECT_FALSE(
        departureBeforeArrival(day, QStringLiteral("10:00"), day, QStringLiteral("10:00")));
    EXPECT_FALSE(
        departureBeforeArrival(day, QStringLiteral("10:00"), day, QStringLiteral("09:59")));
    // The next day wins over the times; an earlier day loses whatever the times say.
    EXPECT_TRUE(departureBeforeArrival(
        day, QStringLiteral("10:00"), day.addDays(1), QStringLiteral("09:00")));
    EXPECT_FALSE(departureBeforeArrival(
        day.addDays(1), QStringLiteral("08:00"), day, QStringLiteral("09:00")));
}

// An empty time starts the day at 00:00. 23:30 and 23:45 both wrap to 00:00, so 23:30 is the last
// quarter this returns before midnight. A time off the quarter grid, such as 10:10, comes back
// unchanged.
TEST(EntryRules, NextQuarterHour)
{
    const struct
    {
        const char *zeit;
        const char *next;
    } cases[] = {
        { "", "00:00" },
        { "00:00", "00:15" },
        { "10:30", "10:45" },
        { "10:45", "11:00" },
        { "09:45", "10:00" },
        { "23:00", "23:15" },
        { "23:15", "23:30" },
        { "23:30", "00:00" },
        { "23:45", "00:00" },
        { "10:10", "10:10" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(getNextQuarterHour(QString::fromUtf8(c.zeit)), QString::fromUtf8(c.next))
            << c.zeit;
}

// Dates are "dd.MM.yyyy" text. An empty logbook gives 00:00, and a trip on another day never
// raises the result. The expected values hold with trip "2" removed, because removed trips still
// count.
TEST(EntryRules, LatestDepartureCountsDeletedTripsAndOnlyThatDay)
{
    Fahrten f;
    const QString day = QStringLiteral("03.03.2008");
    EXPECT_EQ(latestDepartureOn(f, day), QStringLiteral("00:00"));
    f.Add(day, QStringLiteral("00:15"), day, QStringLiteral("00:30"), {}, {}, {},
        QStringLiteral("1"), false, {});
    f.Add(day, QStringLiteral("08:00"), day, QStringLiteral("09:00"), {}, {}, {},
        QStringLiteral("1"), false, {});
    f.Add(QStringLiteral("04.03.2008"), QStringLiteral("23:15"), QStringLiteral("04.03.2008"),
        QStringLiteral("23:30"), {}, {}, {}, QStringLiteral("1"), false, {});
    f.Remove(QStringLiteral("2"));
    EXPECT_EQ(latestDepartureOn(f, day), QStringLiteral("08:00"));
    EXPECT_EQ(latestDepartureOn(f, QStringLiteral("04.03.2008")), QStringLiteral("23:15"));
}

// The second argument is text. "0" or empty appends " (Rückfahrt)", and an empty purpose then
// gives a leading space. "1" keeps the purpose as it is, and any other value gives an empty
// result.
TEST(EntryRules, ReturnTripPurpose)
{
    const QString kunde = QStringLiteral("Kunde");
    EXPECT_EQ(returnTripZweck(kunde, QStringLiteral("0")), QStringLiteral("Kunde (Rückfahrt)"));
    EXPECT_EQ(returnTripZweck(kunde, QString()), QStringLiteral("Kunde (Rückfahrt)"));
    EXPECT_EQ(returnTripZweck(QString(), QStringLiteral("0")), QStringLiteral(" (Rückfahrt)"));
    EXPECT_EQ(returnTripZweck(kunde, QStringLiteral("1")), kunde);
    EXPECT_EQ(returnTripZweck(kunde, QStringLiteral("2")), QString());
    EXPECT_EQ(returnTripZweck(kunde, QStringLiteral("x")), QString());
}

TEST(EntryRules, SeriesDaysFollowTheTickedWeekdays)
{
    // Index 0 is Sunday and 6 is Saturday. 03.03.2008 is a Monday and 09.03.2008 a Sunday, so both
    // ends of the range are included.
    std::array<bool, 7> ticked {};
    ticked[1] = true; // Monday
    ticked[3] = true; // Wednesday
    const QList<QDate> days = seriesDays(QDate(2008, 3, 3), QDate(2008, 3, 9), ticked);
    EXPECT_EQ(days, (QList<QDate> { QDate(2008, 3, 3), QDate(2008, 3, 5) }));

    std::array<bool, 7> sundayOnly {};
    sundayOnly[0] = true;
    EXPECT_EQ(seriesDays(QDate(2008, 3, 3), QDate(2008, 3, 9), sundayOnly),
        (QList<QDate> { QDate(2008, 3, 9) }));

    std::array<bool, 7> friday {};
    friday[5] = true;
    // A range that holds none of the ticked weekdays gives an empty list rather than failing.
    EXPECT_TRUE(seriesDays(QDate(2008, 3, 3), QDate(2008, 3, 4), friday).isEmpty());
}

// The slot is always 15 minutes long and starts at the first quarter at or after the day's latest
// departure and arrival. An arrival of 10:05 gives a 10:15 start, and an arrival of 00:30 exactly
// gives 00:30. On an empty day the first slot is 00:15, not 00:00. The last slot is 23:30-23:45. A
// departure at 23:30 or later, an arrival past 23:45, or an arrival on the next day leaves no
// slot.
TEST(EntryRules, AutomaticTimesTakeTheNextFreeQuarterHourOfTheDayOrNone)
{
    const QString day = QStringLiteral("03.03.2008");
    const QString next = QStringLiteral("04.03.2008");
    struct Trip
    {
        const char *von, *bis;
        QString ankunftsdatum;
    };
    const struct
    {
        const char *name;
        QList<Trip> trips; // all departing on `day`
        const char *expected; // "hh:mm-hh:mm", or "" for a full day
    } cases[] = {
        { "no trip", {}, "00:15-00:30" },
        { "after 00:15", { { "00:15", "00:30", day } }, "00:30-00:45" },
        { "not before an arrival", { { "08:00", "10:05", day } }, "10:15-10:30" },
        { "minutes that are no quarter", { { "10:10", "10:12", day } }, "10:15-10:30" },
        { "the last slot", { { "23:15", "23:30", day } }, "23:30-23:45" },
        { "arrival after the last slot", { { "23:15", "23:50", day } }, "" },
        { "departure 23:30", { { "23:30", "23:40", day } }, "" },
        { "departure 23:45", { { "23:45", "23:50", day } }, "" },
        { "arrives the next day", { { "10:00", "01:00", next } }, "" },
    };
    for (const auto &c : cases) {
        // A fresh logbook for each case, so trips from earlier cases cannot block later slots.
        Fahrten f;
        for (const Trip &t : c.trips) {
            f.Add(day, QString::fromUtf8(t.von), t.ankunftsdatum, QString::fromUtf8(t.bis), {}, {},
                {}, QStringLiteral("1"), false, {});
        }
        const auto times = nextAutoTimes(f, day);
        // Joins the slot as "hh:mm-hh:mm", or gives an empty string when no slot is left, to match
        // the expected column.
        EXPECT_EQ(times ? times->abfahrtszeit + u'-' + times->ankunftszeit : QString(),
            QString::fromUtf8(c.expected))
            << c.name;
    }

    // A deleted trip counts; a trip arriving from the day before holds its arrival.
    Fahrten f;
    f.Add(day, QStringLiteral("23:30"), day, QStringLiteral("23:45"), {}, {}, {},
        QStringLiteral("1"), false, {});
    // The removed 23:30 trip still blocks the rest of the day.
    f.Remove(QStringLiteral("1"));
    EXPECT_FALSE(nextAutoTimes(f, day));
    // This trip departs on `day` but arrives on `next`. Its 06:50 arrival makes 07:00 the first
    // free quarter on the next day, even though no trip departs on that day.
    f.Add(day, QStringLiteral("22:00"), next, QStringLiteral("06:50"), {}, {}, {},
        QStringLiteral("1"), false, {});
    const auto times = nextAutoTimes(f, next);
    ASSERT_TRUE(times);
    EXPECT_EQ(times->abfahrtszeit, QStringLiteral("07:00"));
}
