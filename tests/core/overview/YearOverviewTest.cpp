/*
 * Checks YearOverview, which sums trips per calendar month: count, business and private
 * kilometres, private share, and the odometer reading at each month's start and end. It is built
 * either by a full rebuild from the trip list or trip by trip as additions and deletions are
 * reported. It also checks OverviewCsv, which writes a year as semicolon-separated lines. The
 * Sample fixture places trips on both sides of each boundary. expectYear2024 is the one
 * expectation that both ways of building must meet.
 */
#include "overview/YearOverview.h"

#include "TripBuilder.h"
#include "model/OpenLogbook.h"
#include "overview/OverviewCsv.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void add(OpenLogbook &lb, const QString &date, const QString &km, bool privat,
    const QString &arrivalDate = {})
{
    // Departure at 23:00 and arrival at 01:30 let an arrival date fall on the following day. A
    // failed assertion ends only this helper, not the calling test.
    ASSERT_TRUE((TripBuilder { .date = date,
        .departure = u"23:00"_s,
        .arrivalDate = arrivalDate,
        .arrival = u"01:30"_s,
        .km = km,
        .privat = privat }
                     .add(lb)
                     .ok()));
}

// Month, trips, business, private, reading at the start and at the end.
struct Row
{
    int month;
    int trips;
    const char *geschaeftlich;
    const char *privat;
    const char *start;
    const char *end;
};

QString text(const std::optional<WholeKm::Number> &n)
{
    return n ? n->toString() : u"-"_s;
}

// Trips on both sides of every boundary that matters: the turn of the year, month ends, a
// trip over midnight at the end of a month, a deleted trip and an edited one.
class Sample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lb.dasKFZ.setAnfangsKM(u"10000"_s);
        add(lb, u"31.12.2023"_s, u"7"_s, false); // 1: the year before
        add(lb, u"01.01.2024"_s, u"10"_s, false); // 2
        add(lb, u"31.01.2024"_s, u"20"_s, true, u"01.02.2024"_s); // 3: over midnight
        add(lb, u"01.02.2024"_s, u"30"_s, false); // 4
        add(lb, u"29.02.2024"_s, u"40"_s, true); // 5: leap day
        add(lb, u"15.03.2024"_s, u"500"_s, false); // 6: deleted below
        add(lb, u"31.12.2024"_s, u"5"_s, false); // 7
        add(lb, u"01.01.2025"_s, u"3"_s, true); // 8: the year after
        // This removes the 500 km trip in March.
        lb.alleFahrten.Remove(6);
        // An edit: trip 2 becomes trip 9 with 12 km.
        ASSERT_TRUE(
            (TripBuilder { .date = u"01.01.2024"_s, .km = u"12"_s, .oldID = u"2"_s }.add(lb).ok()));
    }

    void expectYear2024(const YearOverview &o)
    {
        const YearTable t = o.table(2024);
        // January counts edited trip 9 (12 km business) and trip 3 (20 km private), which departs
        // on 31.01. It starts at 10007 because the 7 km of 2023 come first, and ends at 10039.
        // February adds 30 + 40 to reach 10109. The deleted March trip changes nothing, and
        // December adds 5 to reach 10114.
        const Row expected[] = {
            { 1, 2, "12", "20", "10007", "10039" },
            { 2, 2, "30", "40", "10039", "10109" },
            { 3, 0, "0", "0", "10109", "10109" },
            { 12, 1, "5", "0", "10109", "10114" },
        };
        for (const Row &r : expected) {
            SCOPED_TRACE(r.month);
            const MonthSums &m = t.months[static_cast<size_t>(r.month - 1)];
            EXPECT_EQ(m.trips, r.trips);
            EXPECT_EQ(m.geschaeftlich.toString(), QLatin1String(r.geschaeftlich));
            EXPECT_EQ(m.privat.toString(), QLatin1String(r.privat));
            EXPECT_EQ(text(m.standAnfang), QLatin1String(r.start));
            EXPECT_EQ(text(m.standEnde), QLatin1String(r.end));
        }
        EXPECT_EQ(t.total.trips, 5);
        EXPECT_EQ(t.total.geschaeftlich.toString(), u"47"_s);
        EXPECT_EQ(t.total.privat.toString(), u"60"_s);
        EXPECT_EQ(t.total.gesamt.toString(), u"107"_s);
        ASSERT_TRUE(t.total.privatAnteil);
        // The private share is a percentage: 60 of 107 km is 6000 / 107, about 56.07.
        EXPECT_NEAR(*t.total.privatAnteil, 6000.0 / 107.0, 1e-9);
        EXPECT_EQ(text(t.total.standAnfang), u"10007"_s);
        EXPECT_EQ(text(t.total.standEnde), u"10114"_s);
        EXPECT_FALSE(t.months[2].privatAnteil); // no kilometres, no share
    }

    OpenLogbook lb;
};

} // namespace

TEST_F(Sample, MonthsCountDepartureMonthAndSkipDeletedTrips)
{
    YearOverview o;
    o.rebuild(lb.alleFahrten, lb.dasKFZ.anfangsKM());
    expectYear2024(o);
    // The year asked for comes first, then the years that have trips, newest first.
    EXPECT_EQ(o.years(2026), (QList<int> { 2026, 2025, 2024, 2023 }));
    EXPECT_EQ(o.years(2024), (QList<int> { 2024, 2025, 2023 }));
}

TEST_F(Sample, TripByTripGivesTheSameAsCountingAnew)
{
    // The window's way: trips told one by one as they are stored and deleted, each only once.
    OpenLogbook fresh;
    fresh.dasKFZ.setAnfangsKM(u"10000"_s);
    YearOverview o;
    o.rebuild(fresh.alleFahrten, fresh.dasKFZ.anfangsKM());
    for (int p = 1; p <= lb.alleFahrten.Count(); ++p) {
        // A copy with the flag cleared is added, so that the deletion can be reported separately
        // by tripDeleted.
        fahrt f = *lb.alleFahrten.Item(p);
        const bool deleted = f.bolIsDeleted();
        f.setBolIsDeleted(false);
        ASSERT_TRUE(fresh.alleFahrten.addNewFahrt(f, f.fahrtID()).ok());
        o.tripAdded(*fresh.alleFahrten.Item(p), p);
        o.tripAdded(*fresh.alleFahrten.Item(p), p); // told twice, counted once
        if (deleted) {
            fresh.alleFahrten.Remove(p);
            o.tripDeleted(*fresh.alleFahrten.Item(p), p);
            o.tripDeleted(*fresh.alleFahrten.Item(p), p);
        }
    }
    expectYear2024(o);
    // A count of one rebuild shows that the trip-by-trip updates never fell back to recounting.
    EXPECT_EQ(o.rebuilds(), 1);
}

TEST(YearOverview, ReadingLeftOutWhereItCannotBeRight)
{
    OpenLogbook lb;
    add(lb, u"10.03.2024"_s, u"10"_s, false);
    YearOverview o;
    o.rebuild(lb.alleFahrten, {});
    // Without a start reading, no month gets a reading.
    EXPECT_FALSE(o.table(2024).months[0].standAnfang); // no start reading
    ASSERT_EQ(o.table(2024).months[2].geschaeftlich.toString(), u"10"_s);

    lb.dasKFZ.setAnfangsKM(u"100"_s);
    add(lb, u"10.05.2024"_s, u"zehn"_s, false);
    // "zehn" cannot be read as a distance. The trip still counts as a trip, but the readings from
    // that month on stay empty, and unreadableKm counts it.
    add(lb, u"10.06.2024"_s, u"2,5"_s, true); // rounded on its own, half to even
    o.rebuild(lb.alleFahrten, lb.dasKFZ.anfangsKM());
    const YearTable t = o.table(2024);
    // The start of 100 plus the 10 km in March gives 110 at the end of April and the start of May.
    EXPECT_EQ(text(t.months[3].standEnde), u"110"_s);
    EXPECT_EQ(text(t.months[4].standAnfang), u"110"_s);
    EXPECT_FALSE(t.months[4].standEnde); // the month of the distance that does not read
    EXPECT_FALSE(t.total.standEnde);
    EXPECT_EQ(t.months[4].trips, 1);
    EXPECT_EQ(t.months[5].privat.toString(), u"2"_s);
    EXPECT_EQ(t.unreadableKm, 1);
    EXPECT_FALSE(o.table(2025).months[0].standAnfang); // nor any later year
}

TEST(YearOverview, EmptyLogbookAndEmptyYear)
{
    OpenLogbook lb;
    lb.dasKFZ.setAnfangsKM(u"5000"_s);
    YearOverview o;
    o.rebuild(lb.alleFahrten, lb.dasKFZ.anfangsKM());
    EXPECT_EQ(o.years(2026), QList<int> { 2026 });
    const YearTable t = o.table(2026);
    EXPECT_EQ(t.total.trips, 0);
    EXPECT_EQ(t.total.gesamt.toString(), u"0"_s);
    // In an empty year, December ends at the start reading.
    EXPECT_EQ(text(t.months[11].standEnde), u"5000"_s);
}

TEST(YearOverview, DepartureMonthForms)
{
    const struct
    {
        const char16_t *date;
        int year;
        int month;
    } cases[] = {
        { u"31.12.2024", 2024, 12 },
        { u"1.2.24", 2024, 2 }, // the short forms the printout reads too
        { u"29.02.2023", 0, 0 },
        { u"", 0, 0 },
        { u"2024-01-05", 0, 0 },
    };
    for (const auto &c : cases) {
        const auto m = YearOverview::departureMonth(QString::fromUtf16(c.date));
        SCOPED_TRACE(QString::fromUtf16(c.date).toStdString());
        EXPECT_EQ(m.has_value(), c.year != 0);
        if (m) {
            EXPECT_EQ(m->year, c.year);
            EXPECT_EQ(m->month, c.month);
        }
    }
}

TEST_F(Sample, CsvHasAHeaderTwelveMonthsAndTheSum)
{
    YearOverview o;
    o.rebuild(lb.alleFahrten, lb.dasKFZ.anfangsKM());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(OverviewCsv::write(o, { 2024 }, buffer).ok());
    const QList<QByteArray> lines = buffer.data().split('\n');
    // Splitting on '\n' leaves each line's '\r' and an empty last part after the final CR LF.
    ASSERT_EQ(lines.size(), 15); // header, 12 months, sum, and the empty rest after the last CR LF
    // The umlaut is a single byte, so the file is not UTF-8. The literal is split because a hex
    // escape would also swallow the following "f".
    EXPECT_EQ(lines[0],
        "Jahr;Monat;Fahrten;km gesch\xE4"
        "ftlich;km privat;km gesamt;Privatanteil %;KM-Stand Anfang;KM-Stand Ende\r");
    // January's share is 20 of 32 km, 62.5 with a comma. March has no kilometres, so its share
    // field is empty.
    EXPECT_EQ(lines[1], "2024;Januar;2;12;20;32;62,5;10007;10039\r");
    EXPECT_EQ(lines[3], "2024;M\xE4rz;0;0;0;0;;10109;10109\r");
    EXPECT_EQ(lines[13], "2024;Summe;5;47;60;107;56,1;10007;10114\r");
}

TEST(YearOverview, AFullLogbookInOneYear)
{
    OpenLogbook lb;
    fillSampleLogbook(lb, Fahrten::maxCount); // all in 2007, every seventeenth deleted
    YearOverview o;
    // The sums are recomputed here from the trip list, skipping deleted trips. With a start
    // reading of 0, the end reading must equal the total kilometres.
    o.rebuild(lb.alleFahrten, u"0"_s);
    int trips = 0;
    WholeKm::Number km;
    for (const fahrt &f : lb.alleFahrten) {
        if (!f.bolIsDeleted()) {
            ++trips;
            km += WholeKm::Number(f.entfernung().toLongLong());
        }
    }
    const YearTable t = o.table(2007);
    EXPECT_EQ(t.total.trips, trips);
    EXPECT_EQ(t.total.gesamt, km);
    ASSERT_TRUE(t.total.standEnde);
    EXPECT_EQ(*t.total.standEnde, km);
    EXPECT_EQ(o.years(2026), (QList<int> { 2026, 2007 }));
}
