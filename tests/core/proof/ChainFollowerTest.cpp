/*
 * Checks that a ChainFollower handed to modFiles::readLogbookFile, and so fed while trips are
 * read, reports the same TripChain::State as TripChain::verify run on the loaded trips afterwards.
 * expectSameAsVerify compares each break field by field, then the counts and the head. The tests
 * run it on fixture files, on a generated logbook of 5000 trips before and after one change, and
 * after a failed load.
 */
#include "proof/ChainFollower.h"

#include "TripBuilder.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "proof/TripChain.h"
#include "storage/modFiles.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const char *name)
{
    // RUTAVO_TEST_DATA_DIR is a string literal, joined with the folder name at compile time.
    return QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/") + QLatin1StringView(name);
}

// The check made while loading finds what a check of the loaded trips finds.
TripChain::State expectSameAsVerify(const QString &path)
{
    modFiles::LogbookData data;
    ChainFollower follower;
    EXPECT_TRUE(modFiles::readLogbookFile(path, data, follower).ok()) << path.toStdString();
    const TripChain::State followed = follower.state(data.alleFahrten);
    const TripChain::State checked = TripChain::verify(data.alleFahrten);
    EXPECT_EQ(followed.breaks.size(), checked.breaks.size()) << path.toStdString();
    // Going only up to the shorter list reports a size mismatch once without indexing past either
    // list.
    for (qsizetype i = 0; i < std::min(checked.breaks.size(), followed.breaks.size()); ++i) {
        EXPECT_EQ(followed.breaks[i].kind, checked.breaks[i].kind) << path.toStdString();
        EXPECT_EQ(followed.breaks[i].position, checked.breaks[i].position) << path.toStdString();
        EXPECT_EQ(followed.breaks[i].text, checked.breaks[i].text) << path.toStdString();
    }
    EXPECT_EQ(followed.tripsWithoutValue, checked.tripsWithoutValue) << path.toStdString();
    EXPECT_EQ(followed.tripsWithoutEntryTime, checked.tripsWithoutEntryTime) << path.toStdString();
    EXPECT_EQ(followed.head, checked.head) << path.toStdString();
    EXPECT_EQ(followed.headPosition, checked.headPosition) << path.toStdString();
    return followed;
}

} // namespace

TEST(ChainFollower, FindsWhatTheCheckOfTheLoadedTripsFinds)
{
    // Intact, changed by other means (renumbered too), unsealed, and numbered from elsewhere.
    for (const char *name :
        { "sealed.rtq", "tamper_distance.rtq", "tamper_removed.rtq", "tamper_swapped.rtq",
            "tamper_undeleted.rtq", "tamper_entry_time.rtq", "tamper_antedated.rtq",
            "tamper_recomputed.rtq", "valid_old_dates.rtq", "renumbered.rtq" })
        expectSameAsVerify(fixture(name));
}

// Thousands of trips, so the check runs alongside the reader for many steps; deletions made
// long after their trip, a deletion of the newest trip itself, edits, and one trip changed
// after its value was made.
TEST(ChainFollower, FollowsALargeLogbookWithDeletionsAndAChange)
{
    FixedClock clock(QDate(2026, 1, 5), QTime(8, 0));
    OpenLogbook lb;
    lb.setClock(&clock);
    for (int i = 1; i <= 5000; ++i) {
        // Ten trips per day: trip 23 departs 07.01.2026 at 10:00, arrives at 10:30 with 33 km, and
        // is entered at 11:00 by the clock.
        clock.set(QDate(2026, 1, 5).addDays(i / 10), QTime(8 + i % 10, 0));
        ASSERT_TRUE(
            (TripBuilder { .date = QDate(2026, 1, 5).addDays(i / 10).toString(u"dd.MM.yyyy"_s),
                .departure = u"%1:00"_s.arg(7 + i % 10, 2, 10, QLatin1Char('0')),
                .arrival = u"%1:30"_s.arg(7 + i % 10, 2, 10, QLatin1Char('0')),
                .purpose = u"Kunde %1"_s.arg(i % 37),
                .km = QString::number(10 + i % 90) }
                    .add(lb)
                    .ok()));
        // Step 97, for instance, removes trip 48, long after it was made.
        if (i % 97 == 0)
            lb.alleFahrten.Remove(i / 2); // made while trip i is the newest
        if (i % 301 == 0)
            lb.alleFahrten.Remove(i); // the newest trip itself
        // Step 499, for instance, stores an edit of trip 496 with 77 km.
        if (i % 499 == 0) {
            ASSERT_TRUE(
                (TripBuilder { .km = u"77"_s, .oldID = QString::number(i - 3) }.add(lb).ok()));
        }
    }
    QTemporaryDir dir;
    const QString intact = dir.filePath(u"gross.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(lb, intact, true).ok());
    const TripChain::State state = expectSameAsVerify(intact);
    EXPECT_TRUE(state.intact()) << state.breaks.value(0).text.toStdString();
    // After the save every trip carries a value.
    EXPECT_EQ(state.tripsWithoutValue, 0);

    lb.alleFahrten.Item(4321)->setEntfernung(u"999"_s); // the value stays: the chain breaks
    const QString changed = dir.filePath(u"geaendert.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(lb, changed, true).ok());
    const TripChain::State broken = expectSameAsVerify(changed);
    ASSERT_EQ(broken.breaks.size(), 1);
    // The one break lies at the changed trip, not at any trip after it.
    EXPECT_EQ(broken.breaks[0].position, 4321);
}

// The follower keeps nothing from the aborted read: asked about trips read without it, it checks
// them anew and finds the break at trip 3 that tamper_distance.rtq holds.
TEST(ChainFollower, AFailedLoadEndsTheCheckAndAnyOtherLogbookIsCheckedAfresh)
{
    modFiles::LogbookData broken;
    ChainFollower follower;
    EXPECT_FALSE(
        modFiles::readLogbookFile(fixture("broken_duplicate_id.rtq"), broken, follower).ok());

    modFiles::LogbookData other;
    ASSERT_TRUE(modFiles::readLogbookFile(fixture("tamper_distance.rtq"), other).ok());
    const TripChain::State state = follower.state(other.alleFahrten);
    ASSERT_FALSE(state.intact());
    EXPECT_EQ(state.breaks[0].position, 3);
}
