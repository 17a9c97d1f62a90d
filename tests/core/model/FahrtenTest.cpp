/*
 * Checks the trip list Fahrten and its trip record. It covers the sort key built from date and
 * time, how Add numbers trips, and how an edit flags the old trip as deleted and appends a new
 * one. It also covers how lookups by position and by key agree, the capacity limit, and the order
 * getSortedFahrten returns. Trips come from TripBuilder or addNewFahrt. A RecordingListener
 * records each notification as a string such as "add:6:1" or "remove:3", so a test can check both
 * the stored state and the order of calls.
 */
#include "model/Fahrten.h"

#include "RecordingListener.h"
#include "TripBuilder.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every trip here is the same visit; the tests vary only date, time and the trip replaced.
Result addTrip(Fahrten &trips, const QString &date, const QString &time = u"08:00"_s,
    const QString &oldID = {})
{
    // An empty oldID makes a plain add; a non-empty one turns the call into an edit of the trip
    // with that ID.
    return TripBuilder { .date = date, .departure = time, .purpose = u"Besuch"_s, .oldID = oldID }
        .add(trips);
}

// Each Add takes the next free ID, so n trips on an empty list get IDs "1" to "n" in positions 1
// to n; later tests rely on that numbering.
void addTrips(Fahrten &trips, int n)
{
    for (int i = 0; i < n; ++i)
        addTrip(trips, u"05.11.2007"_s);
}

// Turns the sorted order into IDs so that one QStringList comparison checks the whole order.
QStringList sortedIds(const Fahrten &trips)
{
    QStringList ids;
    for (const fahrt *f : trips.getSortedFahrten())
        ids << f->fahrtID();
    return ids;
}

} // namespace

TEST(SortKey, IsCenturyYearMonthDayHourMinute)
{
    struct Case
    {
        QString date, time, key;
    };
    // As the cases show, the key is "20", then the last two year digits, month and day, then the
    // time without its colon. So "05.03.07" gives 2007 and "31.12.1999" sorts as 2099. Spaces
    // around the date are dropped. An empty time leaves an eight-character key, which compares
    // lower than any timed key of the same day.
    const Case cases[] = {
        { u"05.11.2007"_s, u"08:15"_s, u"200711050815"_s },
        { u"05.01.2008"_s, u"14:30"_s, u"200801051430"_s },
        { u" 05.11.2007 "_s, u""_s, u"20071105"_s },
        { u"05.03.07"_s, u"09:00"_s, u"200703050900"_s },
        { u"31.12.1999"_s, u"23:59"_s, u"209912312359"_s },
    };
    for (const Case &c : cases)
        EXPECT_EQ(getSortableStringForDate(c.date, c.time), c.key) << c.date.toStdString();
}

TEST(Fahrt, DatesKeepTheirFirstTenCharacters)
{
    fahrt f;
    // A trailing space or a time behind the date is cut off: "06.11.2007 10:00" keeps
    // "06.11.2007".
    f.setAbfahrtsdatum(u"05.11.2007 "_s);
    f.setAnkunftsdatum(u"06.11.2007 10:00"_s);
    EXPECT_EQ(f.abfahrtsdatum(), u"05.11.2007"_s);
    EXPECT_EQ(f.ankunftsdatum(), u"06.11.2007"_s);
    // The grid shows "G" until the private flag is set, then "P".
    EXPECT_EQ(f.bolPrivatGridDisplay(), u"G"_s);
    f.setBolPrivat(true);
    EXPECT_EQ(f.bolPrivatGridDisplay(), u"P"_s);
}

TEST(Fahrten, AddGivesNextIdAndTellsTheList)
{
    RecordingListener listener;
    Fahrten trips(&listener);
    // The arguments are departure date and time, arrival date and time, the two places, purpose,
    // distance, the private flag and the old ID. The trimmed departure date feeds the sort key.
    const auto r = trips.Add(u"05.11.2007 "_s, u"08:15"_s, u"05.11.2007"_s, u"10:00"_s, u"Berlin"_s,
        u"Hamburg"_s, u"Kundenbesuch"_s, u"120"_s, true, {});
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(trips.Count(), 1);
    const fahrt &f = *trips.Item(1);
    EXPECT_EQ(f.fahrtID(), u"1"_s);
    EXPECT_EQ(f.abfahrtsdatum(), u"05.11.2007"_s);
    EXPECT_EQ(f.sortString(), u"200711050815"_s);
    EXPECT_TRUE(f.bolPrivat());
    EXPECT_FALSE(f.bolIsDeleted());
    EXPECT_EQ(listener.calls, QStringList { u"add:1:1"_s });
}

TEST(Fahrten, EditFlagsTheOldTripAndAppendsANewOne)
{
    RecordingListener listener;
    Fahrten trips(&listener);
    addTrips(trips, 5);
    // Only the calls made by the edit itself are checked.
    listener.calls.clear();

    // Editing trip 3 keeps it at position 3 with the deleted flag and appends the replacement as
    // ID 6. The listener hears the removal before the addition.
    const auto r = addTrip(trips, u"06.11.2007"_s, u"07:00"_s, u"3"_s);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(trips.Count(), 6);
    EXPECT_TRUE(trips.Item(3)->bolIsDeleted());
    EXPECT_EQ(trips.Item(6)->fahrtID(), u"6"_s);
    EXPECT_EQ(listener.calls, (QStringList { u"remove:3"_s, u"add:6:1"_s }));
}

TEST(Fahrten, UnknownOldIdAddsANewTrip)
{
    Fahrten trips;
    addTrips(trips, 2);
    // The old ID "9" matches no trip, so the edit degrades to a plain add and no existing trip is
    // flagged.
    const auto r = addTrip(trips, u"06.11.2007"_s, u"07:00"_s, u"9"_s);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(trips.Count(), 3);
    EXPECT_FALSE(trips.Item(1)->bolIsDeleted());
    EXPECT_FALSE(trips.Item(2)->bolIsDeleted());
}

TEST(Fahrten, DeletedTripsStayAndCount)
{
    RecordingListener listener;
    Fahrten trips(&listener);
    addTrips(trips, 4);
    // Removing only flags the trip. It keeps its position and ID, so the next Add still gets ID 5,
    // not 4.
    ASSERT_TRUE(trips.Remove(u"2"_s));
    EXPECT_EQ(listener.calls.last(), u"remove:2"_s);
    addTrip(trips, u"07.11.2007"_s);
    EXPECT_EQ(trips.Item(5)->fahrtID(), u"5"_s);
    EXPECT_EQ(trips.getFahrtenIDs(), (QStringList { u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s }));
    // fahrtExists trims its argument (" 2 " is found), while Item by key compares exactly (" 4" is
    // not).
    EXPECT_TRUE(trips.fahrtExists(u" 2 "_s));
    EXPECT_FALSE(trips.fahrtExists(u"6"_s));
    EXPECT_EQ(trips.Item(4), trips.Item(u"4"_s));
    EXPECT_EQ(trips.Item(u" 4"_s), nullptr);
    // Positions start at 1, so 0 and Count()+1 give null.
    EXPECT_EQ(trips.Item(0), nullptr);
    EXPECT_EQ(trips.Item(6), nullptr);
    EXPECT_FALSE(trips.Remove(u"9"_s));
    EXPECT_FALSE(trips.Remove(0));

    // Even with every trip flagged deleted, the list still has values, and the sorted view still
    // holds all five trips.
    for (int i = 1; i <= trips.Count(); ++i)
        trips.Remove(i);
    EXPECT_TRUE(trips.hasValues());
    EXPECT_EQ(trips.getSortedFahrten().size(), 5);
}

TEST(Fahrten, WorksWithoutListener)
{
    Fahrten trips;
    addTrips(trips, 2);
    EXPECT_TRUE(addTrip(trips, u"06.11.2007"_s, u"07:00"_s, u"1"_s).ok());
    EXPECT_TRUE(trips.Item(1)->bolIsDeleted());
    // Edits and removals go through with a null listener.
    EXPECT_TRUE(trips.Remove(2));
}

TEST(Fahrten, FullLogbookRefusesTheNextTripAndLosesNothing)
{
    RecordingListener listener;
    Fahrten trips(&listener);
    fahrt f;
    // addNewFahrt is the loader's path. It fills the list to maxCount without notifying the
    // listener, as the empty call list at the end of this test shows.
    for (int i = 1; i <= Fahrten::maxCount; ++i) {
        f.setFahrtID(QString::number(i));
        ASSERT_TRUE(trips.addNewFahrt(f, f.fahrtID()).ok());
    }

    // Also as an edit: the old trip must not be flagged when the new one is refused.
    const auto r = addTrip(trips, u"06.11.2007"_s, u"07:00"_s, u"3"_s);
    // The refused edit must leave trip 3 unflagged, which means the capacity check happens before
    // the old trip is touched.
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(
        r.message(), u"Das Fahrtenbuch ist voll: es kann höchstens 32767 Fahrten aufnehmen."_s);
    EXPECT_EQ(trips.Count(), Fahrten::maxCount);
    EXPECT_FALSE(trips.Item(3)->bolIsDeleted());
    EXPECT_TRUE(listener.calls.isEmpty());

    // addNewFahrt refuses to go past the limit as well.
    f.setFahrtID(u"32768"_s);
    EXPECT_FALSE(trips.addNewFahrt(f, f.fahrtID()).ok());
}

TEST(Fahrten, AddNewFahrtRefusesADuplicateKey)
{
    RecordingListener listener;
    Fahrten trips(&listener);
    fahrt f;
    f.setFahrtID(u"1"_s);
    EXPECT_TRUE(trips.addNewFahrt(f, u"1"_s).ok());
    // A second trip under an existing key is refused with a message, and the count stays at 1.
    const Result dup = trips.addNewFahrt(f, u"1"_s);
    EXPECT_FALSE(dup.ok());
    EXPECT_FALSE(dup.message().isEmpty());
    EXPECT_EQ(trips.Count(), 1);
    EXPECT_TRUE(listener.calls.isEmpty()); // the loader rebuilds the list itself
}

TEST(Fahrten, KeysOutOfPositionAreFoundAndGuarded)
{
    // Keys other than "k" at position k only come from foreign files; they must still
    // be found, refuse duplicates, and never be handed out again by Add.
    Fahrten trips;
    const QStringList keys = { u"3"_s, u"1"_s, u"007"_s, u"4"_s };
    for (const QString &key : keys) {
        fahrt f;
        f.setFahrtID(key);
        ASSERT_TRUE(trips.addNewFahrt(f, key).ok()) << key.toStdString();
    }
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(trips.Item(keys[i]), trips.Item(i + 1)) << keys[i].toStdString();
    EXPECT_EQ(trips.Item(u"2"_s), nullptr);
    // Keys are compared as text, so "007" does not answer to "7".
    EXPECT_EQ(trips.Item(u"7"_s), nullptr);

    for (const QString &dup : { u"3"_s, u"1"_s, u"007"_s, u"4"_s }) {
        fahrt f;
        EXPECT_FALSE(trips.addNewFahrt(f, dup).ok()) << dup.toStdString();
    }
    EXPECT_EQ(trips.Count(), 4);

    // The edit finds key "3" at position 1 and flags that trip. The new ID is taken from
    // Count()+1, which is 5 and still free.
    const auto r = addTrip(trips, u"05.11.2007"_s, u"08:00"_s, u"3"_s); // next ID 5 is free
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(trips.Item(1)->bolIsDeleted());

    fahrt six;
    ASSERT_TRUE(trips.addNewFahrt(six, u"7"_s).ok()); // position 6, key 7
    // With "7" now at position 6, the next Add would take ID 7. It is refused rather than skipping
    // to another number, and the count stays at 6.
    EXPECT_FALSE(addTrip(trips, u"05.11.2007"_s).ok()); // 7 is taken
    EXPECT_EQ(trips.Count(), 6);
}

TEST(Fahrten, SortedIsChronologicalWithEqualKeysInInsertionOrder)
{
    Fahrten trips;
    addTrip(trips, u"05.11.2007"_s, u"08:15"_s); // 1
    addTrip(trips, u"05.11.2007"_s, u"08:15"_s); // 2, same key
    addTrip(trips, u"01.01.2007"_s, u"12:00"_s); // 3, earlier date added later
    addTrip(trips, u"31.12.1999"_s, u"12:00"_s); // 4, sorts as 2099
    addTrip(trips, u"05.11.2007"_s, u""_s); // 5, no time: before that day's timed trips
    // Trace: trip 3 (20070101 12:00), then trip 5 (untimed 20071105), then trips 1 and 2 (equal
    // keys, insertion order), then trip 4 (2099).
    EXPECT_EQ(sortedIds(trips), (QStringList { u"3"_s, u"5"_s, u"1"_s, u"2"_s, u"4"_s }));
    EXPECT_TRUE(Fahrten().getSortedFahrten().isEmpty());
}

TEST(Fahrten, SortedMatchesInsertionFromTheBack)
{
    // The list is built by inserting each trip after the last earlier element whose key
    // is not greater; the stable sort must give exactly that order, ties included.
    QRandomGenerator rng(42);
    Fahrten trips;
    for (int i = 0; i < 400; ++i) {
        const QString date = u"%1.%2.20%3"_s.arg(1 + rng.bounded(3), 2, 10, QLatin1Char('0'))
                                 .arg(1 + rng.bounded(2), 2, 10, QLatin1Char('0'))
                                 .arg(rng.bounded(2), 2, 10, QLatin1Char('0'));
        const QString time = rng.bounded(4) == 0 ? QString() : u"0%1:00"_s.arg(rng.bounded(3));
        addTrip(trips, date, time);
    }

    QList<const fahrt *> expected;
    for (const fahrt &f : trips) {
        qsizetype pos = expected.size();
        // The scan moves back only past strictly greater keys, so an equal key lands after the
        // earlier ones, as a stable sort would place it.
        while (pos > 0 && expected[pos - 1]->sortString() > f.sortString())
            --pos;
        expected.insert(pos, &f);
    }
    // The comparison is of pointers, so the sorted list must point into the list's own storage.
    EXPECT_EQ(trips.getSortedFahrten(), expected);
}

TEST(Fahrten, KeyTextIsThePositionAsText)
{
    // The range deliberately includes -1 and maxCount+1 on both sides of the valid positions.
    for (int position = -1; position <= Fahrten::maxCount + 1; ++position)
        ASSERT_EQ(Fahrten::keyText(position), QString::number(position));
    const QString key = Fahrten::keyText(4711);
    // Reading one element past size() checks that the returned key's UTF-16 data is
    // null-terminated.
    EXPECT_EQ(QStringView(key.utf16(), key.size() + 1).back(), u'\0');
}
