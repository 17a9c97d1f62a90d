/*
 * Drives modFiles::saveFile through faults injected by faultfs. Each failed save must leave the
 * earlier file, the folder's contents and the logbook's unsaved state untouched, and the same
 * logbook must then save fully. SaveFault runs one parameterised Case per failing step or bad
 * target, arming the fault around just the save. Further tests check that the folder is synced
 * after the new name appears, that a failed save changes none of the sealing data, and that
 * writeLogbook reports a device that runs out of room.
 */
#include "FaultyFileSystem.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "proof/PlausibilityCheck.h"
#include "proof/PlausibilityReport.h"
#include "storage/modFiles.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using faultfs::Fault;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry below `dir` with the size of each file, to see stray temporary files.
QStringList listing(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out << QDir(dir).relativeFilePath(path) + u' ' + QString::number(it.fileInfo().size());
    }
    // Sorted so the comparison does not depend on iteration order.
    out.sort();
    return out;
}

QByteArray inMemory(const OpenLogbook &lb)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    modFiles::writeLogbook(lb, b);
    return b.data();
}

enum class Target { File, Folder, MissingFolder, ThroughFile };

struct Case
{
    const char *name;
    Fault fault;
    qint64 budget; // bytes that reach the disk before a write fails; -1: all but the last
    Target target;
    int trips = 3000; // the large logbook reaches the file in several writes, the small in one
};

class SaveFault : public ::testing::TestWithParam<Case>
{
protected:
    // Before each case the folder holds a three-trip file saved without faults and a subfolder
    // with one file. Their bytes and the tree listing are taken as the state a failed save must
    // leave.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Fahrtenbuch.rtq"));
        OpenLogbook old;
        fillSampleLogbook(old, 3, QStringLiteral("alt"));
        ASSERT_TRUE(modFiles::saveFile(old, m_path, false).ok());
        // Ordner.rtq is both a subfolder the listing must find unchanged and the target of the
        // TargetIsAFolder case.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Ordner.rtq")));
        QFile inFolder(m_dir.filePath(QStringLiteral("Ordner.rtq/drin.txt")));
        ASSERT_TRUE(inFolder.open(QIODevice::WriteOnly));
        inFolder.write("bleibt");
        inFolder.close();
        m_oldBytes = readBytes(m_path);
        m_before = listing(m_dir.path());

        // Large enough that the writer hands its buffer to the file more than once.
        fillSampleLogbook(m_lb, GetParam().trips, QStringLiteral("neu"));
        // Set before the save so the test can see that a failed save leaves them as they were.
        m_lb.globalHasChanged = true;
        m_lb.settingsLastOpenFile = QStringLiteral("/vorher/offen.rtq");
        m_newBytes = inMemory(m_lb);
    }

    // MissingFolder names a file in a folder that does not exist, and ThroughFile one whose parent
    // is the existing logbook file, so those cases fail without any injected fault.
    QString targetPath(Target t) const
    {
        switch (t) {
        case Target::File:
            return m_path;
        case Target::Folder:
            return m_dir.filePath(QStringLiteral("Ordner.rtq"));
        case Target::MissingFolder:
            return m_dir.filePath(QStringLiteral("fehlt/Fahrtenbuch.rtq"));
        case Target::ThroughFile:
            return m_path + QStringLiteral("/Fahrtenbuch.rtq");
        }
        return {};
    }

    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_oldBytes;
    QByteArray m_newBytes;
    QStringList m_before;
    OpenLogbook m_lb;
};

TEST_P(SaveFault, LeavesThePreviousFileAndTheLogbookAsTheyWere)
{
    const Case c = GetParam();
    // For 3000 trips the new file must exceed 300000 bytes, so the halfway budget stops the save
    // inside the data; small files need only be non-empty.
    ASSERT_GT(m_newBytes.size(), c.trips > 100 ? 300000 : 0);
    // Budget -1 becomes one byte short of the whole file: for a 400000-byte file, 399999 bytes get
    // through and the write of the last byte fails.
    const qint64 budget = c.budget < 0 ? m_newBytes.size() - 1 : c.budget;

    faultfs::arm(m_dir.path(), c.fault, budget);
    const Result r = modFiles::saveFile(m_lb, targetPath(c.target), false);
    const QStringList events = faultfs::events();
    faultfs::disarm();

    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("konnte nicht"))
        || r.message().contains(QStringLiteral("Ordner")))
        << qPrintable(r.message());
    // The reason names the real cause.
    const QString cause = c.fault == Fault::DiskFull ? QStringLiteral("kein Platz mehr frei")
        : c.fault == Fault::WriteError               ? QStringLiteral("Ein-/Ausgabefehler")
        : c.fault == Fault::Rename                   ? QStringLiteral("ersetzt")
        // The folder refuses, and the message says which.
        : c.fault == Fault::ReadOnlyFolder
        ? QStringLiteral("Im Ordner \"%1\" können keine Dateien angelegt")
              .arg(QDir::toNativeSeparators(m_dir.path()))
        : QString();
    EXPECT_TRUE(r.message().contains(cause)) << qPrintable(r.message());
    EXPECT_FALSE(r.message().contains(QStringLiteral("voll?"))) << qPrintable(r.message());
    // The old file must keep its bytes, and the tree must match the listing from SetUp, which
    // catches temporary files left behind as well as a changed subfolder.
    EXPECT_EQ(readBytes(m_path), m_oldBytes);
    EXPECT_EQ(listing(m_dir.path()), m_before) << "stray or changed files";
    EXPECT_TRUE(m_lb.globalHasChanged);
    EXPECT_EQ(m_lb.settingsLastOpenFile, QStringLiteral("/vorher/offen.rtq"));
    // For Rename and Link the record must show that step was reached, so a save that failed
    // earlier for another reason does not pass.
    if (c.fault == Fault::Rename || c.fault == Fault::Link) {
        const QString step
            = c.fault == Fault::Rename ? QStringLiteral("rename ") : QStringLiteral("link ");
        EXPECT_TRUE(std::any_of(
            events.begin(), events.end(), [&](const QString &e) { return e.startsWith(step); }))
            << "the save never reached that step: " << qPrintable(events.join(u'\n'));
    }

    // Once the fault is gone the same logbook saves completely.
    if (c.target == Target::File) {
        // Only a file target can succeed once the fault is gone; that save must write exactly the
        // bytes computed in SetUp and clear globalHasChanged.
        ASSERT_TRUE(modFiles::saveFile(m_lb, m_path, false).ok());
        EXPECT_EQ(readBytes(m_path), m_newBytes);
        EXPECT_FALSE(m_lb.globalHasChanged);
    }
}

// Budget 0 fails the first write, 300000 fails inside the data, and -1 fails the last byte. trips
// defaults to 3000 unless given, as in the two small-file cases.
INSTANTIATE_TEST_SUITE_P(EachStep, SaveFault,
    ::testing::Values(Case { "TemporaryFileCannotBeCreated", Fault::CreateFile, 0, Target::File },
        Case { "FirstWriteFails", Fault::WriteError, 0, Target::File },
        Case { "WriteFailsHalfway", Fault::WriteError, 300000, Target::File },
        Case { "LastWriteFails", Fault::WriteError, -1, Target::File },
        Case { "DiskFullAtOnce", Fault::DiskFull, 0, Target::File },
        Case { "DiskFullHalfway", Fault::DiskFull, 300000, Target::File },
        Case { "DiskFullAtTheLastByte", Fault::DiskFull, -1, Target::File },
        Case { "SmallFileDiskFull", Fault::DiskFull, 0, Target::File, 3 },
        Case { "SmallFileWriteFails", Fault::WriteError, 0, Target::File, 3 },
        Case { "RenameFails", Fault::Rename, 0, Target::File },
        Case { "FolderIsReadOnly", Fault::ReadOnlyFolder, 0, Target::File },
        Case { "LinkFails", Fault::Link, 0, Target::File },
        Case { "TargetIsAFolder", Fault::None, 0, Target::Folder },
        Case { "FolderDoesNotExist", Fault::None, 0, Target::MissingFolder },
        Case { "PathRunsThroughAFile", Fault::None, 0, Target::ThroughFile }),
    [](const ::testing::TestParamInfo<Case> &p) { return std::string(p.param.name); });

TEST(SaveDurability, FolderIsSyncedAfterTheNewNameIsInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fahrtenbuch.rtq"));
    OpenLogbook lb;
    fillSampleLogbook(lb, 10, QStringLiteral("x"));

    // The first save gives the file its name, the second replaces it.
    for (int round = 0; round < 2; ++round) {
        faultfs::arm(dir.path(), Fault::None);
        ASSERT_TRUE(modFiles::saveFile(lb, path, false).ok());
        const QStringList events = faultfs::events();
        faultfs::disarm();

        // lastIndexOf returns -1 when absent, so qMax picks whichever way the name arrived last.
        // The first round creates the name and the second replaces it.
        const qsizetype renamed = qMax(events.lastIndexOf(QStringLiteral("rename Fahrtenbuch.rtq")),
            events.lastIndexOf(QStringLiteral("link Fahrtenbuch.rtq")));
        ASSERT_GE(renamed, 0) << qPrintable(events.join(u'\n'));
        // Only a directory sync after that point counts.
        EXPECT_TRUE(events.mid(renamed + 1).contains(QStringLiteral("fsync-dir")))
            << qPrintable(events.join(u'\n'));
    }
}

// A save that fails on a full disk, half way through the trips, seals nothing: check values,
// events, head and report stay as they were, and the sealing time is that of the save that
// succeeds.
TEST(SaveSealing, AFailedSaveSealsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fahrtenbuch.rtq"));
    OpenLogbook old;
    fillSampleLogbook(old, 3000, QStringLiteral("alt")); // an older program's file: no clock
    ASSERT_TRUE(modFiles::saveFile(old, path, false).ok());

    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14, 5));
    OpenLogbook lb;
    lb.setClock(&clock);
    ASSERT_TRUE(modFiles::loadFile(lb, path, true, nullptr).ok());
    ASSERT_TRUE((TripBuilder { .date = QStringLiteral("01.12.2026") }.add(lb).ok()));
    lb.alleFahrten.Remove(5);
    // Captures pz, delkz and delnach of each trip, the ereignisse and kettenkopf settings, and a
    // report at a fixed time, so any sealing a failed save leaves behind shows as a difference.
    const auto snapshot = [&lb] {
        QStringList out;
        for (const fahrt &f : lb.alleFahrten)
            out << f.pz() + u'/' + f.delkz() + u'/' + f.delnach();
        out << lb.dieEinstellungen.ereignisse() << lb.dieEinstellungen.kettenkopf();
        out << PlausibilityReport::lines(PlausibilityCheck(lb.alleFahrten, lb.dieEinstellungen),
            lb.alleFahrten, QStringLiteral("x"), QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
        return out;
    };
    const QStringList before = snapshot();
    for (const Fault fault : { Fault::DiskFull, Fault::Rename }) {
        // 200000 bytes lets the DiskFull save fail part way through the 3000-trip file; the budget
        // does not matter for Rename.
        faultfs::arm(dir.path(), fault, 200000);
        EXPECT_FALSE(modFiles::saveFile(lb, path, false).ok());
        faultfs::disarm();
        EXPECT_EQ(snapshot(), before);
    }

    // The successful save must take its time from the clock as set now, and its chain must verify
    // after the file is read back.
    clock.set(QDate(2026, 12, 15), QTime(8, 30));
    ASSERT_TRUE(modFiles::saveFile(lb, path, false).ok());
    EXPECT_EQ(
        lb.dieEinstellungen.ereignisse(), QStringLiteral("V 1-3000 3001 15.12.2026 08:30:00"));
    modFiles::LogbookData saved;
    ASSERT_TRUE(modFiles::readLogbookFile(path, saved).ok());
    EXPECT_TRUE(TripChain::verify(saved.alleFahrten, saved.dieEinstellungen).intact());
}

// A device that takes `room` bytes and then fails, as a full disk behind a stream would.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 room)
        : m_room(room)
    {
        // Opened in the constructor so writes are accepted at once.
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        if (m_room <= 0) {
            setErrorString(QStringLiteral("Kein Platz"));
            return -1;
        }
        const qint64 n = qMin(len, m_room); // a short write first, then the failure
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};

TEST(SaveToDevice, AFullDeviceIsReportedAsAFailure)
{
    OpenLogbook lb;
    fillSampleLogbook(lb, 20, QStringLiteral("x"));
    // Room 0 fails on the first write and 100 after a short write. 1000000 must hold the whole
    // 20-trip logbook, which then has to succeed.
    for (qint64 room : { qint64(0), qint64(100), qint64(1000000) }) {
        FailingDevice device(room);
        const Result r = modFiles::writeLogbook(lb, device);
        if (room < 1000000) {
            EXPECT_FALSE(r.ok()) << room;
            EXPECT_FALSE(r.message().isEmpty());
        } else {
            EXPECT_TRUE(r.ok()) << qPrintable(r.message());
        }
    }

    // /dev/full is the Linux device on which every write fails with ENOSPC.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    const Result r = modFiles::writeLogbook(lb, full);
    EXPECT_FALSE(r.ok()) << "/dev/full took the logbook";
}

} // namespace
