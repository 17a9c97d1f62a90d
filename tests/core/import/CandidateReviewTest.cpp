/*
 * Exercises CandidateReview, the step between imported trip candidates and the logbook. rowsOf
 * wraps candidates in rows, mark flags problems and unticks flagged rows, merge and split reshape
 * rows, and store writes the rows into an OpenLogbook. The fixture logbook holds one trip on
 * 05.03.2026 from 10:00 to 11:00, uses a fixed clock and reports to a recording listener. Rows
 * come out ordered by departure, which the expected indexes rely on.
 */
#include "import/CandidateReview.h"

#include "RecordingListener.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "storage/modFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CandidateReview;

namespace {

Candidate trip(const char *from, const char *to, double km, const char *purpose = "Termin")
{
    Candidate c;
    c.departure = QDateTime::fromString(QString::fromLatin1(from), u"dd.MM.yyyy hh:mm"_s);
    c.arrival = QDateTime::fromString(QString::fromLatin1(to), u"dd.MM.yyyy hh:mm"_s);
    c.metres = km * 1000;
    c.km = int(std::lround(km));
    c.from = u"A"_s;
    c.to = u"B"_s;
    c.purpose = QString::fromLatin1(purpose);
    c.source = u"gpx:0123456789abcdef"_s;
    return c;
}

class CandidateReviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed clock makes the recorded entry time predictable, "06.03.2026 18:45:00" below.
        lb.setClock(&clock);
        lb.alleFahrten.setListener(&listener);
        ASSERT_TRUE(lb.alleFahrten
                        .Add(u"05.03.2026"_s, u"10:00"_s, u"05.03.2026"_s, u"11:00"_s, u"X"_s,
                            u"Y"_s, u"Z"_s, u"30"_s, false, QString())
                        .ok());
        // Clears what the setup Add reported and resets the change flag, so each test sees only
        // its own notifications and changes.
        listener.calls.clear();
        lb.globalHasChanged = false;
    }

    FixedClock clock { QDate(2026, 3, 6), QTime(18, 45) };
    RecordingListener listener;
    OpenLogbook lb;
};

TEST_F(CandidateReviewTest, OverlapsAndShortTripsAreMarkedAndUnticked)
{
    // Sorted by departure, the rows are 10:30, 11:00, 12:00, 12:20 and 14:00. An overlap with the
    // logbook names "Fahrt 1", and an overlap between candidates names the other's departure. The
    // one-minute, 0.4 km trip gets two marks. The 11:00 trip only touches the logbook trip's 11:00
    // end, which is no overlap. A row with any mark is unticked.
    std::vector<Row> rows = rowsOf({ trip("05.03.2026 12:00", "05.03.2026 12:30", 20),
        trip("05.03.2026 10:30", "05.03.2026 10:45", 20), // inside logbook trip 1
        trip("05.03.2026 12:20", "05.03.2026 12:40", 20), // overlaps the first candidate
        trip("05.03.2026 14:00", "05.03.2026 14:01", 0.4), // too short twice
        trip("05.03.2026 11:00", "05.03.2026 11:30", 20) }); // touches trip 1: no overlap
    mark(rows, lb.alleFahrten, {});
    // By departure: 10:30, 11:00, 12:00, 12:20, 14:00.
    const struct
    {
        const char *contains;
        int marks;
    } expected[] = { { "Fahrt 1", 1 }, { "", 0 }, { "ab 05.03.2026 12:20", 1 },
        { "ab 05.03.2026 12:00", 1 }, { "Kürzer", 2 } };
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].marks.size(), expected[i].marks) << i;
        EXPECT_EQ(rows[i].ticked, expected[i].marks == 0) << i;
        EXPECT_TRUE(rows[i].marks.join(u' ').contains(QString::fromUtf8(expected[i].contains)))
            << i << rows[i].marks.join(u' ').toStdString();
    }
    // Untouched by marking, a row the user unticked stays unticked.
    rows[1].ticked = false;
    // Marking again only unticks; it never ticks a row the user unticked.
    mark(rows, lb.alleFahrten, {});
    EXPECT_FALSE(rows[1].ticked);
}

TEST_F(CandidateReviewTest, MergeAndSplit)
{
    std::vector<Row> rows = rowsOf({ trip("05.03.2026 12:00", "05.03.2026 12:30", 20),
        trip("05.03.2026 12:40", "05.03.2026 13:00", 10) });
    rows[1].trip.to = u"C"_s;
    // Merging row 0 with the next one takes the later arrival and destination and adds the
    // distances, 20 + 10 = 30 km.
    ASSERT_TRUE(merge(rows, 0));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].trip.arrival.toString(u"hh:mm"_s), u"13:00"_s);
    EXPECT_EQ(rows[0].trip.to, u"C"_s);
    EXPECT_EQ(rows[0].trip.km, 30);
    EXPECT_FALSE(merge(rows, 0)); // nothing after it

    // The split moment must lie strictly inside the trip, so its departure is refused.
    EXPECT_FALSE(split(rows, 0, rows[0].trip.departure)); // not inside
    // The merged trip runs 12:00-13:00. A split at 12:15 shares the distance by time: a quarter of
    // 30 km is 7.5, which gives 8, and the rest gives 23.
    ASSERT_TRUE(split(rows, 0, rows[0].trip.departure.addSecs(15 * 60)));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].trip.km, 8); // a quarter of the hour, a quarter of 30 km
    EXPECT_EQ(rows[1].trip.km, 23);
    EXPECT_TRUE(rows[0].trip.to.isEmpty()); // the place in between is for the user to name
    EXPECT_TRUE(rows[1].trip.from.isEmpty());
}

TEST_F(CandidateReviewTest, StoringChecksAllFirstThenAddsWithSourceAndOneSort)
{
    std::vector<Row> rows = rowsOf({ trip("06.03.2026 09:00", "06.03.2026 09:30", 12),
        trip("05.03.2026 15:00", "05.03.2026 15:20", 5, "") });
    // All rows are checked before anything is added. The row without a purpose sorts first, so
    // refusedRow is 0, nothing is stored and the change flag stays false.
    Stored s = store(rows, lb);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.refusedRow, 0); // by departure, the trip without purpose comes first
    EXPECT_EQ(s.message, u"Bitte geben Sie den Zweck der Fahrt an."_s);
    EXPECT_EQ(lb.alleFahrten.Count(), 1);
    EXPECT_FALSE(lb.globalHasChanged);

    rows[0].trip.privat = true; // a private trip needs no purpose
    // Marking that row private removes the need for a purpose. The two trips get numbers 2 and 3,
    // with the earlier one first. The listener sees one redraw pair, an add for each trip, a
    // single sort and one status update.
    s = store(rows, lb);
    EXPECT_EQ(s.count, 2);
    ASSERT_EQ(lb.alleFahrten.Count(), 3);
    EXPECT_TRUE(lb.globalHasChanged);
    EXPECT_EQ(listener.calls,
        (QStringList {
            u"redraw:0"_s, u"add:2:0"_s, u"add:3:0"_s, u"sort"_s, u"redraw:1"_s, u"status"_s }));
    const fahrt &first = *lb.alleFahrten.Item(2);
    EXPECT_EQ(first.abfahrtsdatum(), u"05.03.2026"_s);
    EXPECT_TRUE(first.bolPrivat());
    EXPECT_EQ(first.erfasst(), u"06.03.2026 18:45:00"_s);
    EXPECT_EQ(first.quelle(), u"gpx:0123456789abcdef"_s);

    // Written and read back: the source is the last field, and a trip without one has none.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"b.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(lb, path, false).ok());
    modFiles::LogbookData data;
    ASSERT_TRUE(modFiles::readLogbookFile(path, data).ok());
    EXPECT_EQ(data.alleFahrten.Item(3)->quelle(), u"gpx:0123456789abcdef"_s);
    EXPECT_TRUE(data.alleFahrten.Item(1)->quelle().isEmpty());
    EXPECT_TRUE(lb.alleFahrten.Item(3)->toFileData().last().startsWith(u"quelle="_s));
    EXPECT_FALSE(lb.alleFahrten.Item(1)->toFileData().join(u'|').contains(u"quelle"_s));
}

// The source field name followed by '=' and every other field name followed by '=' must not
// contain each other, so a search for "name=" inside a line finds only its own field.
TEST(SourceField, NameHoldsNoOtherTripFieldAndNoneHoldsIt)
{
    // A reader that finds "name=" anywhere in a line must never mistake one field for another.
    QStringList names;
    for (const auto &n : fahrt::Field::names)
        names << QString(n);
    for (const auto &n : fahrt::ProofField::names)
        names << QString(n);
    const QString source = QString(fahrt::sourceFieldName) + u'=';
    for (const QString &n : names) {
        EXPECT_FALSE(source.contains(n + u'=')) << n.toStdString();
        EXPECT_FALSE((n + u'=').contains(source)) << n.toStdString();
    }
}

} // namespace
