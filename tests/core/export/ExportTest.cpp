/*
 * Checks modFiles::exportFahrten, which writes a logbook as delimited text either to a file path
 * or to any QIODevice, and exportField, which quotes single values. The helpers capture device
 * output in memory and split it into CR LF lines, and FailingDevice models a device that stops
 * taking writes. Trips come from TripBuilder, whose defaults show up in the expected line with 120
 * km, G, 05.11.2007, Berlin and Hamburg.
 */
#include "TestFiles.h"
#include "TripBuilder.h"
#include "export/exportFahrten.h"
#include "model/Fahrten.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Exports into an in-memory QBuffer. A bad Result fails the test without stopping it, and whatever
// was written is still returned.
QByteArray exportBytes(const Fahrten &trips, QChar delimiter, bool withDeleted)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const Result r = modFiles::exportFahrten(trips, buffer, delimiter, withDeleted);
    EXPECT_TRUE(r.ok()) << r.message().toStdString();
    return bytes;
}

// Splitting on LF must leave an empty last piece, which proves the last line was ended too. Each
// line must then end in CR, which is cut off, so a file with bare LF endings fails these checks.
QList<QByteArray> lines(const QByteArray &bytes)
{
    QList<QByteArray> l = bytes.split('\n');
    EXPECT_TRUE(l.last().isEmpty()); // every line ends with CR LF
    l.removeLast();
    for (QByteArray &line : l) {
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return l;
}

// Writes only the first `limit` bytes, then fails like a full disk.
class FailingDevice : public QIODevice
{
public:
    // Opens itself in the constructor, so the export receives a device already open for writing,
    // like the QBuffer above.
    explicit FailingDevice(qint64 limit)
        : m_limit(limit)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    // A write-only device has nothing to read.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        // A chunk that would pass the limit is refused as a whole with -1, so the export sees the
        // error on the first write that crosses the limit.
        if (m_written + len > m_limit)
            return -1;
        m_written += len;
        return len;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

} // namespace

// Trip 2 replaces trip 1 and trip 3 replaces trip 2 through oldID. Without deleted trips only the
// current version is written, and the output must match the golden file byte for byte.
TEST(Export, ExampleLineAndHeaderMatchTheGoldenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Fahrten.csv"_s);
    Fahrten trips;
    TripBuilder { .departure = u"08:15"_s, .arrival = u"10:00"_s, .purpose = u"alt"_s }.add(trips);
    TripBuilder { .departure = u"08:15"_s,
        .arrival = u"10:00"_s,
        .purpose = u"Kundenbesuch"_s,
        .oldID = u"1"_s }
        .add(trips); // trip 2 replaces trip 1
    TripBuilder { .departure = u"08:15"_s,
        .arrival = u"10:00"_s,
        .purpose = u"Kundenbesuch"_s,
        .oldID = u"2"_s }
        .add(trips); // trip 3 replaces trip 2

    const Result r = modFiles::exportFahrten(trips, path, u';', false);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(readAll(path), readAll(QStringLiteral(RUTAVO_TEST_DATA_DIR "/export_example.csv")));
}

TEST(Export, DeletedTripsOnlyOnRequestInIdOrder)
{
    Fahrten trips;
    TripBuilder { .departure = u"08:15"_s, .arrival = u"10:00"_s, .purpose = u"eins"_s }.add(trips);
    TripBuilder { .departure = u"08:15"_s, .arrival = u"10:00"_s, .purpose = u"zwei"_s }.add(trips);
    // Replacing trip 2 makes it a deleted trip. Without deleted trips the first fields are the
    // header "Nr", then 1 and 3; with them, 1, 2 and 3 in id order.
    TripBuilder {
        .departure = u"08:15"_s, .arrival = u"10:00"_s, .purpose = u"zwei neu"_s, .oldID = u"2"_s
    }
        .add(trips);

    const auto firstFields = [](const QByteArray &bytes) {
        QList<QByteArray> ids;
        for (const QByteArray &line : lines(bytes))
            ids << line.split(';').first();
        return ids;
    };
    EXPECT_EQ(firstFields(exportBytes(trips, u';', false)), (QList<QByteArray> { "Nr", "1", "3" }));
    EXPECT_EQ(
        firstFields(exportBytes(trips, u';', true)), (QList<QByteArray> { "Nr", "1", "2", "3" }));
}

TEST(Export, EmptyLogbookGivesTheHeaderOnly)
{
    // An empty logbook still gives the full header, ended by CR LF, even with deleted trips
    // requested.
    EXPECT_EQ(exportBytes(Fahrten(), u',', true),
        "Nr,Entfernung,priv./gesch\xe4"
        "ftl.,Abfahrtsdatum,Abfahrtszeit,Abfahrtsort,Ankunftsdatum,Ankunftszeit,"
        "Ankunftsort,Zweck\r\n");
}

// Pipes become commas, and tabs become spaces. A value is quoted only when it holds the delimiter
// (after the pipe replacement), a quote or a line break, and inner quotes are doubled. A semicolon
// is left bare when the delimiter is a comma.
TEST(Export, ValuesAreQuotedOnlyWhereTheyMustBe)
{
    const struct
    {
        QString value;
        QChar delimiter;
        QString expected;
    } cases[] = {
        { u"Kundenbesuch"_s, u';', u"Kundenbesuch"_s },
        { u"A|B"_s, u'|', u"A,B"_s },
        { u"A|B"_s, u',', u"\"A,B\""_s }, // the replacement comma meets the delimiter
        { u"Besuch; Angebot"_s, u';', u"\"Besuch; Angebot\""_s },
        { u"Besuch; Angebot"_s, u',', u"Besuch; Angebot"_s },
        { u"Besuch, Angebot"_s, u',', u"\"Besuch, Angebot\""_s },
        { u"Firma \"Nord\""_s, u';', u"\"Firma \"\"Nord\"\"\""_s },
        { u"Zeile1\r\nZeile2"_s, u';', u"\"Zeile1\r\nZeile2\""_s },
        { u"Tab\there"_s, u';', u"Tab here"_s },
        { u""_s, u';', u""_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(modFiles::exportField(c.value, c.delimiter), c.expected)
            << c.value.toStdString() << " with " << QString(c.delimiter).toStdString();
}

TEST(Export, EveryLineKeepsTenFields)
{
    Fahrten trips;
    // Empty times still leave their empty fields, so the line keeps ten fields, and the purpose
    // holding the delimiter is quoted.
    TripBuilder { .departure = u""_s, .arrival = u""_s, .purpose = u"Besuch; Angebot"_s }.add(
        trips);
    const QList<QByteArray> l = lines(exportBytes(trips, u';', false));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1], "1;120;G;05.11.2007;;Berlin;05.11.2007;;Hamburg;\"Besuch; Angebot\"");

    Fahrten pipes;
    TripBuilder { .departure = u"08:15"_s, .arrival = u"10:00"_s, .purpose = u"A|B"_s }.add(pipes);
    // With '|' as delimiter, the pipe inside the purpose turns into a comma, so it cannot add an
    // eleventh field.
    EXPECT_TRUE(lines(exportBytes(pipes, u'|', false))[1].endsWith("|Hamburg|A,B"));
}

TEST(Export, FailureIsReportedAndTheOldFileStays)
{
    QTemporaryDir dir;
    Fahrten trips;
    TripBuilder { .departure = u"08:15"_s, .arrival = u"10:00"_s, .purpose = u"Kundenbesuch"_s }
        .add(trips);

    // A path in a directory that doesn't exist fails with a non-empty message.
    const Result missing
        = modFiles::exportFahrten(trips, dir.filePath(u"fehlt/x.csv"_s), u';', false);
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.message().isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir(u"ordner.csv"_s));
    // A directory with the target's name cannot be written as a file.
    EXPECT_FALSE(modFiles::exportFahrten(trips, dir.filePath(u"ordner.csv"_s), u';', false).ok());

    // The header line alone is longer than 40 bytes, so this export cannot finish and must report
    // it.
    FailingDevice full(40);
    const Result diskFull = modFiles::exportFahrten(trips, full, u';', false);
    EXPECT_FALSE(diskFull.ok());
    EXPECT_FALSE(diskFull.message().isEmpty());

    // A successful export replaces the old file completely.
    const QString path = dir.filePath(u"alt.csv"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old 5000 bytes are longer than the new export, so the equality check below shows
        // that no tail of the old file is left.
        old.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(modFiles::exportFahrten(trips, path, u';', false).ok());
    EXPECT_EQ(readAll(path), exportBytes(trips, u';', false));
}
