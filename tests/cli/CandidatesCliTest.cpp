/*
 * Runs the command-line program's candidates command as a separate process against GPX tracks and
 * trip lists written into a temporary folder for each test, and checks the CSV rows it prints, its
 * error output and its exit code. write() stores fixture bytes under that folder and creates any
 * subfolders; run() puts "candidates" in front of the arguments, points XDG_DATA_HOME at the
 * folder's data subfolder, so a places file written there is read, and fixes the time zone so
 * printed times do not depend on the machine.
 */
#include "ImportFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CandidatesCli : public ::testing::Test
{
protected:
    struct Run
    {
        int exitCode = -1;
        QList<QByteArray> lines;
        QByteArray err;
    };

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    Run run(QStringList args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        env.insert(u"TZ"_s, u"Europe/Berlin"_s);
        p.setProcessEnvironment(env);
        args.prepend(u"candidates"_s);
        p.start(QStringLiteral(RUTAVO_CLI_PATH), args);
        Run r;
        // A timeout or a crash returns exitCode -1 and no lines, so any check of the exit code
        // fails.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.exitCode = p.exitCode();
        // Empty lines are dropped, including the one after the final newline, so lines.size() is
        // the header plus one row per trip.
        r.lines = p.readAllStandardOutput().split('\n');
        r.lines.removeAll(QByteArray());
        r.err = p.readAllStandardError();
        return r;
    }

    QTemporaryDir m_dir;
};

TEST_F(CandidatesCli, PrintsTheTripsOfTracksAndListsAsCsv)
{
    // With a known place at these coordinates, the first trip's start prints as "Zuhause" instead
    // of coordinates.
    write(u"data/rutavo/orte.tsv"_s, "Zuhause\t51.2277\t6.7735\n");
    const QString track
        = write(u"tag.gpx"_s, ImportFixtures::gpx({ ImportFixtures::threeTripDay().fixes() }));
    const QString list = write(u"liste.csv"_s, ImportFixtures::tripListGerman());
    const Run r = run({ track, list });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), 6);
    EXPECT_EQ(r.lines[0], "departure,arrival,from,to,km,source");
    EXPECT_TRUE(r.lines[1].startsWith("10.02.2026 08:10,10.02.2026 08:25,Zuhause,\"51."));
    EXPECT_TRUE(r.lines[1].contains(",15,gpx:"));
    EXPECT_TRUE(r.lines[3].contains(",Zuhause,25,gpx:"));
    EXPECT_TRUE(r.lines[4].startsWith(
        QString::fromUtf8("03.03.2026 08:15,03.03.2026 08:47,Düsseldorf Königsallee 1,Köln,39,csv:")
            .toUtf8()));
    // The source mark is the file's SHA-256, as sha256sum prints it.
    QFile f(track);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray digest
        = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    // The source mark is "gpx:" followed by the first 16 hex digits of the digest.
    EXPECT_TRUE(r.lines[1].endsWith("gpx:" + digest.left(16)));

    // With a 40-minute stop limit the track gives fewer trips: the header plus two rows.
    EXPECT_EQ(run({ track, u"--stop-minutes"_s, u"40"_s }).lines.size(), 3);
    // The user's column for the distance: the odometer file's "Von" read as kilometres fails
    // every row, and says so.
    const QString odo = write(u"km.tsv"_s, ImportFixtures::tripListOdometer());
    const Run mapped = run({ odo, u"--mapping"_s, u"km=Von"_s });
    EXPECT_EQ(mapped.exitCode, 0);
    EXPECT_EQ(mapped.lines.size(), 1);
    // Every row fails, so only the header is printed, yet the exit code stays 0 and each failure
    // is named on stderr by its line.
    EXPECT_TRUE(mapped.err.contains("Zeile 2:")) << mapped.err.toStdString();
}

TEST_F(CandidatesCli, UnreadableFileEndsWithTwoAndTheReason)
{
    const QString good = write(u"liste.csv"_s, ImportFixtures::tripListGerman());
    const QString broken = write(u"kaputt.gpx"_s, "<gpx><trk><trkseg><trkpt lat=\"1\"");
    // The broken file comes first and the missing one second; the good file after them must still
    // be read.
    const Run r = run({ broken, m_dir.filePath(u"fehlt.gpx"_s), good });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.lines.size(), 3); // the good file's trips are still printed
    EXPECT_TRUE(r.err.contains("kaputt.gpx: Zeile 1: Die GPX-Datei endet mitten im XML"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("fehlt.gpx")) << r.err.toStdString();
    // "null" is not a number of minutes, so the argument is refused with exit code 2, like a call
    // without any file.
    EXPECT_EQ(run({ good, u"--stop-minutes"_s, u"null"_s }).exitCode, 2);
    EXPECT_EQ(run({}).exitCode, 2);
}

} // namespace
