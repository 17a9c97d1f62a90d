/*
 * Runs ImportFile::read end to end over GPX, NMEA and CSV/TSV trip lists, and tests
 * TripListMapping parsing and column proposals and KnownPlaces. The fixture writes bytes to a
 * temporary file and reads them back with options. ImportFixtures supplies TrackWriter to
 * synthesize fixes, gpx and nmea writers, and sample trip lists. An Outcome carries a result,
 * candidates with their own notes, file notes with line numbers, and the file kind. Local times in
 * the expectations follow the test comments: UTC+1 in winter and UTC+2 in summer.
 */
#include "ImportFixtures.h"
#include "import/Geodesy.h"
#include "import/ImportFile.h"
#include "import/KnownPlaces.h"
#include "import/TripListMapping.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ImportFixtures;

namespace {

class ImportTest : public ::testing::Test
{
protected:
    // Reports a failed open but still returns the path. Callers must create any subdirectory
    // first.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    ImportFile::Outcome read(
        const QString &name, const QByteArray &bytes, const ImportFile::Options &options = {})
    {
        return ImportFile::read(write(name, bytes), options);
    }
    // Minutes only, in local time, so seconds never affect a comparison.
    static QString when(const QDateTime &t) { return t.toString(u"dd.MM.yyyy hh:mm"_s); }

    // Each test gets its own directory, which is removed when the fixture ends.
    QTemporaryDir m_dir;
};

TEST_F(ImportTest, ThreeTripsOfADayAreSplitAtTheirStops)
{
    const TrackWriter day = threeTripDay();
    // The same day is read as GPX and as NMEA, and both must give the same three trips.
    for (const auto &[name, bytes] : { std::pair { u"tag.gpx"_s, gpx({ day.fixes() }) },
             std::pair { u"tag.nmea"_s, nmea(day.fixes()) } }) {
        SCOPED_TRACE(name.toStdString());
        const ImportFile::Outcome o = read(name, bytes);
        ASSERT_TRUE(o.result.ok()) << o.result.message().toStdString();
        ASSERT_EQ(o.candidates.size(), 3u);
        // Winter: UTC+1. Departure is the last point of the stop, arrival the first of the next.
        const struct
        {
            const char *departure, *arrival;
            int km;
        } expected[] = { { "10.02.2026 08:10", "10.02.2026 08:25", 15 },
            { "10.02.2026 08:55", "10.02.2026 09:10", 10 },
            { "10.02.2026 11:10", "10.02.2026 11:35", 25 } };
        for (size_t i = 0; i < 3; ++i) {
            const Candidate &c = o.candidates[i];
            EXPECT_EQ(when(c.departure), QLatin1String(expected[i].departure)) << i;
            EXPECT_EQ(when(c.arrival), QLatin1String(expected[i].arrival)) << i;
            EXPECT_EQ(c.km, expected[i].km) << i;
            // Each source starts with the kind's name and a colon.
            EXPECT_TRUE(c.source.startsWith(ImportSource::kindName(o.kind) + u':'));
        }
        // Unnamed ends show as "lat, lon" with four decimals.
        EXPECT_EQ(o.candidates[0].from, u"51.2277, 6.7735"_s);
        EXPECT_EQ(o.candidates[2].to, u"51.2277, 6.7735"_s); // home again
    }
}

TEST_F(ImportTest, StopValuesDecideWhatCountsAsAStop)
{
    // The 30-minute stop stays a stop with 20 minutes; with 40 only the 2-hour stop splits.
    const QByteArray file = gpx({ threeTripDay().fixes() });
    // Whether a pause splits a trip depends on stopMinutes. With 20, the 30-minute pause splits
    // and the day has 3 trips; with 40, only the 2-hour stop splits, giving 2. The defaults give
    // 3, as the test above expects.
    for (const auto &[minutes, trips] : { std::pair { 20, 3u }, std::pair { 40, 2u } }) {
        ImportFile::Options options;
        options.split.stopMinutes = minutes;
        EXPECT_EQ(read(u"tag.gpx"_s, file, options).candidates.size(), trips) << minutes;
    }
}

TEST_F(ImportTest, LocalTimesAreRightAcrossTheChangeToSummerTime)
{
    // 29.03.2026 01:00 UTC the clocks go from 02:00 to 03:00.
    TrackWriter w(50.0, 8.0, QDateTime(QDate(2026, 3, 29), QTime(0, 50), Qt::UTC));
    w.drive(30'000, 90, 60); // 30 min
    const ImportFile::Outcome o = read(u"sommer.gpx"_s, gpx({ w.fixes() }));
    ASSERT_EQ(o.candidates.size(), 1u);
    EXPECT_EQ(when(o.candidates[0].departure), u"29.03.2026 01:50"_s);
    EXPECT_EQ(when(o.candidates[0].arrival), u"29.03.2026 03:20"_s);
}

TEST_F(ImportTest, NoisyStandstillAndAJumpAddNoDistance)
{
    TrackWriter w(48.1, 11.5, QDateTime(QDate(2026, 5, 4), QTime(6, 0), Qt::UTC));
    w.drive(8'000, 90, 50, 2);
    w.stand(1200, 60, 5); // 20 min, wandering up to 60 m every 5 s: one stop, no kilometres
    w.drive(4'000, 0, 50, 2);
    w.glitch(50'000, 1); // 50 km away for one second
    w.drive(4'000, 0, 50, 2);
    // The wandering standstill splits the track but adds no distance, so each part stays within 40
    // m of 8 km. The one-second 50 km jump neither adds distance nor splits the track, and it
    // leaves one file note about impossible speed.
    const ImportFile::Outcome o = read(u"rauschen.gpx"_s, gpx({ w.fixes() }));
    ASSERT_TRUE(o.result.ok());
    ASSERT_EQ(o.candidates.size(), 2u);
    EXPECT_NEAR(o.candidates[0].metres, 8'000, 40);
    EXPECT_NEAR(o.candidates[1].metres, 8'000, 40);
    ASSERT_EQ(o.notes.size(), 1);
    EXPECT_TRUE(o.notes[0].text.contains(u"unmöglicher Geschwindigkeit"_s));
}

TEST_F(ImportTest, DistanceOfATrackOfKnownLength)
{
    // North along a meridian, then east along a parallel: both lengths follow from the
    // ellipsoid by formula, without the library under test.
    constexpr double a = 6378137.0, f = 1 / 298.257223563, e2 = f * (2 - f);
    constexpr double rad = std::numbers::pi / 180;
    const double lat0 = 50.0, lat1 = 50.25, lon0 = 7.0, lon1 = 7.4;
    double meridian = 0;
    const int steps = 10'000;
    for (int i = 0; i < steps; ++i) { // midpoint rule over M(phi)
        const double phi = (lat0 + (lat1 - lat0) * (i + 0.5) / steps) * rad;
        // The meridian radius of curvature M(phi) = a(1-e2)/(1-e2 sin²phi)^1.5 is summed at
        // interval midpoints and scaled by the step below. The north leg is roughly 27.8 km.
        meridian += a * (1 - e2) / std::pow(1 - e2 * std::sin(phi) * std::sin(phi), 1.5);
    }
    meridian *= (lat1 - lat0) * rad / steps;
    const double n = a / std::sqrt(1 - e2 * std::sin(lat1 * rad) * std::sin(lat1 * rad));
    // Along a parallel, the length is the prime vertical radius N times cos(phi) times the
    // longitude difference in radians, roughly 28.5 km here.
    const double parallel = n * std::cos(lat1 * rad) * (lon1 - lon0) * rad;

    QList<Fix> fixes;
    qint64 t = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
    // 700 steps per leg, 2 s apart, keep the points close and moving, so the track stays one trip.
    for (int i = 0; i <= 700; ++i, t += 2)
        fixes.append({ lat0 + (lat1 - lat0) * i / 700, lon0, t });
    for (int i = 1; i <= 700; ++i, t += 2)
        fixes.append({ lat1, lon0 + (lon1 - lon0) * i / 700, t });
    const ImportFile::Outcome o = read(u"strecke.gpx"_s, gpx({ fixes }));
    ASSERT_EQ(o.candidates.size(), 1u);
    const double truth = meridian + parallel;
    // A total of about 56 km gives a tolerance near 280 m, and km must equal the rounded metres /
    // 1000.
    EXPECT_NEAR(o.candidates[0].metres, truth, truth * 0.005);
    EXPECT_EQ(o.candidates[0].km, int(std::lround(truth / 1000)));
}

TEST_F(ImportTest, BrokenTrackFilesAreRefusedWithTheReason)
{
    const TrackWriter day = threeTripDay();
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        { "kaputt.gpx",
            "<?xml version=\"1.0\"?>\n<gpx>\n<trk><trkseg>\n<trkpt lat=\"1\" lon=\"2\">"
            "</trkseg>\n</gpx>\n",
            "Zeile 4, Spalte" },
        { "abgebrochen.gpx", gpx({ day.fixes() }).left(3000), "unvollständig" },
        { "ohnezeit.gpx", gpx({ day.fixes() }, false), "keine Zeitstempel" },
        { "falsch.gpx", "<?xml version=\"1.0\"?><kml></kml>", "keine GPX-Datei" },
        { "leer.nmea", "$GPXXX,1*00\r\n", "keine gültigen NMEA-Sätze" },
        { "leer.csv", "", "leer" },
    };
    // Each broken file is refused with a message naming the reason: an XML error with line and
    // column, a cut-off file, a GPX without timestamps, the wrong root element, no valid NMEA
    // sentence, or an empty CSV. None yields candidates.
    for (const auto &c : cases) {
        const ImportFile::Outcome o = read(QString::fromLatin1(c.name), c.bytes);
        EXPECT_FALSE(o.result.ok()) << c.name;
        EXPECT_TRUE(o.result.message().contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << o.result.message().toStdString();
        EXPECT_TRUE(o.candidates.empty());
    }
}

TEST_F(ImportTest, BadPointsAreSkippedAndNamed)
{
    TrackWriter w(50.0, 8.0, QDateTime(QDate(2026, 2, 10), QTime(7, 0), Qt::UTC));
    w.drive(5'000, 90);
    QList<Fix> fixes = w.fixes();
    // The out-of-range point is dropped with a file note carrying its line. The duplicate is
    // dropped with no note, as the single file note shows.
    fixes.insert(3, { 95.0, 8.0, fixes[2].utcSecs + 1 }); // latitude out of range
    fixes.insert(5, fixes[4]); // a duplicate
    QList<Fix> back = fixes.mid(0, 10);
    // Time jumping back 600 s starts a second candidate, which carries the note about time running
    // backwards. The first candidate stays free of notes.
    back.append({ fixes[9].lat, fixes[9].lon + 0.01, fixes[9].utcSecs - 600 }); // time goes back
    for (int i = 1; i < 20; ++i)
        back.append(
            { fixes[9].lat, fixes[9].lon + 0.01 + i * 0.001, fixes[9].utcSecs - 600 + i * 5 });
    const ImportFile::Outcome o = read(u"punkte.gpx"_s, gpx({ back }));
    ASSERT_TRUE(o.result.ok());
    ASSERT_EQ(o.candidates.size(), 2u);
    EXPECT_TRUE(o.candidates[0].notes.isEmpty());
    ASSERT_EQ(o.candidates[1].notes.size(), 1);
    EXPECT_TRUE(o.candidates[1].notes[0].contains(u"rückwärts"_s));
    ASSERT_EQ(o.notes.size(), 1);
    EXPECT_TRUE(o.notes[0].text.contains(u"außerhalb des gültigen Bereichs"_s));
    EXPECT_GT(o.notes[0].line, 0);

    // NMEA: a sentence with a wrong checksum is not believed.
    QByteArray log = nmea(w.fixes());
    // Changing the time field without updating the checksum makes that sentence fail. It is noted
    // once, and the rest of the log still gives one trip.
    log.replace("$GPRMC,070100.00", "$GPRMC,070100.01");
    const ImportFile::Outcome n = read(u"log.nmea"_s, log);
    ASSERT_EQ(n.candidates.size(), 1u);
    ASSERT_EQ(n.notes.size(), 1);
    EXPECT_TRUE(n.notes[0].text.contains(u"Prüfsumme"_s));
}

TEST_F(ImportTest, TripListsInThreeLayouts)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *departure, *arrival, *from, *to;
        int km;
        std::optional<bool> privat;
        const char *purpose;
    } cases[] = {
        { "de.csv", tripListGerman(), "03.03.2026 08:15", "03.03.2026 08:47",
            "Düsseldorf Königsallee 1", "Köln", 39, false, "Kundenbesuch Müller" },
        { "en.csv", tripListEnglish(), "03.03.2026 08:15", "03.03.2026 08:47",
            "Main St 1, Springfield", "Depot", 12, false, "Delivery \"A\"" },
        { "km.tsv", tripListOdometer(), "04.03.2026 08:15", "04.03.2026 08:47", "A-Stadt", "B-Dorf",
            39, std::nullopt, "" },
    };
    // All three layouts give two candidates without notes. privat is empty when the layout has no
    // private column and false when it says business. The source starts with "csv:" for the TSV
    // file too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ImportFile::Outcome o = read(QString::fromLatin1(c.name), c.bytes);
        ASSERT_TRUE(o.result.ok()) << o.result.message().toStdString();
        EXPECT_TRUE(o.notes.isEmpty()) << o.notes.value(0).text.toStdString();
        ASSERT_EQ(o.candidates.size(), 2u);
        const Candidate &t = o.candidates[0];
        EXPECT_EQ(when(t.departure), QLatin1String(c.departure));
        EXPECT_EQ(when(t.arrival), QLatin1String(c.arrival));
        EXPECT_EQ(t.from, QString::fromUtf8(c.from));
        EXPECT_EQ(t.to, QString::fromUtf8(c.to));
        EXPECT_EQ(t.km, c.km);
        EXPECT_EQ(t.privat, c.privat);
        EXPECT_EQ(t.purpose, QString::fromUtf8(c.purpose));
        EXPECT_TRUE(t.source.startsWith(u"csv:"_s));
    }
    // Second rows: UTC in summer is two hours behind; past midnight the arrival is the next day.
    EXPECT_EQ(
        when(read(u"en.csv"_s, tripListEnglish()).candidates[1].departure), u"01.07.2026 08:00"_s);
    const auto night = read(u"km.tsv"_s, tripListOdometer()).candidates[1];
    EXPECT_EQ(when(night.arrival), u"05.03.2026 00:20"_s);
    // The odometer night row runs past midnight, so its arrival falls on 05.03.
    EXPECT_EQ(night.km, 46);
}

TEST_F(ImportTest, BrokenTripListRowsAreNamedAndTheRestRead)
{
    const QByteArray file = "Datum;Abfahrt;Ankunft;Entfernung\n"
                            "01.04.2026;08:00;08:30;12\n"
                            "01.04.2026;09:00;09:30\n" // ragged
                            "gestern;10:00;10:30;5\n" // unknown date
                            "01.04.2026;11:00;11:30;viel\n" // no number
                            "01.04.2026;12:00;12:30;7,5\n";
    const ImportFile::Outcome o = read(u"kaputt.csv"_s, file);
    ASSERT_TRUE(o.result.ok());
    ASSERT_EQ(o.candidates.size(), 2u);
    EXPECT_EQ(o.candidates[1].km, 8);
    ASSERT_EQ(o.notes.size(), 3);
    const int lines[] = { 3, 4, 5 };
    const char *texts[] = { "3 statt 4 Spalten", "\"gestern\"", "\"viel\"" };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o.notes[i].line, lines[i]);
        EXPECT_TRUE(o.notes[i].text.contains(QString::fromUtf8(texts[i])))
            << o.notes[i].text.toStdString();
    }
    // A file whose columns say nothing about trips is refused, naming its columns.
    const ImportFile::Outcome none = read(u"fremd.csv"_s, "Name;Telefon\nA;1\n");
    EXPECT_FALSE(none.result.ok());
    EXPECT_TRUE(none.result.message().contains(u"Name, Telefon"_s));
}

TEST_F(ImportTest, MappingGivenByTheUserOverridesTheProposal)
{
    // "Zeit" would be proposed as the departure; the user says column 3 and 4 are the times.
    const QByteArray file = "Tag;Zeit;Los;An;Weg\n02.04.2026;07:00;08:00;08:20;3\n";
    ImportFile::Options options;
    // Mapping text gives columns by 1-based number or by header name: 3 is "Los" at 08:00, not
    // "Zeit". A key the reader doesn't know is refused, and the message names it.
    options.mappingText = u"abzeit=3,anzeit=4,km=Weg"_s;
    const ImportFile::Outcome o = read(u"eigen.csv"_s, file, options);
    ASSERT_TRUE(o.result.ok()) << o.result.message().toStdString();
    ASSERT_EQ(o.candidates.size(), 1u);
    EXPECT_EQ(when(o.candidates[0].departure), u"02.04.2026 08:00"_s);
    EXPECT_EQ(o.candidates[0].km, 3);
    options.mappingText = u"wohin=An"_s;
    EXPECT_TRUE(read(u"eigen.csv"_s, file, options).result.message().contains(u"wohin"_s));
}

// parseMoment gives an optional date and an optional time; a row is only counted when both are
// present. Offsets and Z are turned into local time, for example 08:15-04:00 in July is 12:15 UTC,
// shown as 14:15 locally. ISO text without an offset stays as written. Impossible dates, minutes
// past 59 and words give nothing.
TEST(TripListValues, DateAndTimeForms)
{
    const struct
    {
        const char *text;
        const char *expected; // local "yyyy-MM-dd hh:mm", "" for none
    } cases[] = {
        { "03.03.2026 08:15", "2026-03-03 08:15" },
        { "3.3.26 8:15", "2026-03-03 08:15" },
        { "2026-03-03T08:15:00+01:00", "2026-03-03 08:15" },
        { "2026-03-03 07:15:00Z", "2026-03-03 08:15" },
        { "2026-07-03T08:15:00-04:00", "2026-07-03 14:15" },
        { "2026-03-03T08:15", "2026-03-03 08:15" },
        { "1772522100", "2026-03-03 08:15" }, // Unix seconds
        { "31.02.2026", "" },
        { "08:75", "" },
        { "morgen", "" },
    };
    for (const auto &c : cases) {
        const auto m = TripListMapping::parseMoment(QString::fromLatin1(c.text));
        QString got;
        if (m && m->date && m->time)
            got = QDateTime(*m->date, *m->time).toString(u"yyyy-MM-dd hh:mm"_s);
        EXPECT_EQ(got, QLatin1String(c.expected)) << c.text;
    }
    // When both separators appear, the last one is the decimal mark whatever the flag says.
    // "12.345" with a decimal comma is a thousands group, and a trailing unit is ignored.
    for (const auto &[text, comma, value] : { std::tuple { "12,5", true, 12.5 },
             std::tuple { "1.234,5", false, 1234.5 }, std::tuple { "1,234.5", true, 1234.5 },
             std::tuple { "12.345", true, 12345.0 }, std::tuple { "12.5 km", true, 12.5 } })
        EXPECT_EQ(TripListMapping::parseNumber(QString::fromLatin1(text), comma), value) << text;
}

TEST(TripListValues, ProposalFromHeaderNames)
{
    using namespace TripListMapping;
    const QStringList header { u"Kilometerstand Ende"_s, u"FAHRTZWECK"_s, u"Distance [km]"_s,
        u"Start time"_s, u"Dauer (min)"_s, u"Ziel"_s, u"Kilometerstand Start"_s };
    // Header names match regardless of case and in German or English. Proposed columns are
    // 0-based, unlike the 1-based numbers in mapping text, and a field with no match is -1.
    const Mapping m = propose(header);
    EXPECT_EQ(m.column[KmEnde], 0);
    EXPECT_EQ(m.column[Zweck], 1);
    EXPECT_EQ(m.column[Km], 2);
    EXPECT_EQ(m.column[AbZeit], 3);
    EXPECT_EQ(m.column[Dauer], 4);
    EXPECT_EQ(m.column[AnOrt], 5);
    EXPECT_EQ(m.column[KmStart], 6);
    EXPECT_EQ(m.column[AbOrt], -1);
}

TEST_F(ImportTest, KnownPlacesNameTrackEndsAndSurviveBrokenLines)
{
    const QString path = m_dir.filePath(u"rutavo/orte.tsv"_s);
    QDir().mkpath(m_dir.filePath(u"rutavo"_s));
    write(u"rutavo/orte.tsv"_s,
        "# meine Orte\nBüro\t51.2282\t6.7735\nkaputt ohne Tabs\nLager\t51,3\t6,9\t500\n");
    KnownPlaces places;
    QList<ImportNote> notes;
    ASSERT_TRUE(places.load(path, notes).ok());
    ASSERT_EQ(places.places().size(), 2);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].line, 3);

    // 55 m from the office: inside its 150 m; 1 km away: outside.
    ASSERT_NE(places.match({ 51.2277, 6.7735 }), nullptr);
    EXPECT_EQ(places.match({ 51.2277, 6.7735 })->name, u"Büro"_s);
    EXPECT_EQ(places.match({ 51.2372, 6.7735 }), nullptr);

    std::vector<Candidate> trips = read(u"tag.gpx"_s, gpx({ threeTripDay().fixes() })).candidates;
    ImportFile::nameKnownPlaces(trips, places);
    EXPECT_EQ(trips[0].from, u"Büro"_s);
    // Track ends that match a place take its name, and the others keep their coordinate text.
    EXPECT_EQ(trips[0].to, ImportSource::coordinateText(*trips[0].toPos));

    // A tab inside a name is stored as a space, so the saved line still splits into its fields.
    // Saving keeps the broken line, which gives 3 places and 1 note on reload.
    places.name(*trips[0].toPos, u"Kunde\tNord"_s);
    ASSERT_TRUE(places.save(path).ok());
    KnownPlaces again;
    notes.clear();
    ASSERT_TRUE(again.load(path, notes).ok());
    EXPECT_EQ(again.places().size(), 3);
    EXPECT_EQ(notes.size(), 1); // the broken line is still there for the user to mend
    EXPECT_EQ(again.match(*trips[0].toPos)->name, u"Kunde Nord"_s);
}

} // namespace
