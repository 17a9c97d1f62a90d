#include "TripBuilder.h"
#include "model/OpenLogbook.h"
#include "storage/modFiles.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray inMemory(const OpenLogbook &lb)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    modFiles::writeLogbook(lb, b);
    return b.data();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A child saves the two logbooks in turn until it is killed at a random moment; after
// every kill the file must load and be one of the two, never a mixture or a stump.
TEST(KillDuringSave, TheFileIsAlwaysTheOldOrTheNewLogbook)
{
    constexpr int kills = 200;
    constexpr int kTrips = 3000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Fahrtenbuch.rtq"));

    OpenLogbook logbooks[2];
    fillSampleLogbook(logbooks[0], kTrips, QStringLiteral("alt"));
    fillSampleLogbook(logbooks[1], kTrips, QStringLiteral("neu"));
    const QByteArray expected[2] = { inMemory(logbooks[0]), inMemory(logbooks[1]) };
    ASSERT_NE(expected[0], expected[1]);

    // One save's duration sets the range of the kill moments.
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(modFiles::saveFile(logbooks[1], path, false).ok());
    ASSERT_TRUE(modFiles::saveFile(logbooks[0], path, false).ok());
    const qint64 saveMicros = qMax<qint64>(timer.nsecsElapsed() / 2000, 1000);

    const unsigned seed = std::random_device {}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<qint64> delay(0, 2 * saveMicros);
    std::fprintf(stderr, "seed %u, one save takes about %lld us\n", seed,
        static_cast<long long>(saveMicros));

    int found[2] = { 0, 0 };
    for (int k = 0; k < kills; ++k) {
        const int current = readBytes(path) == expected[1] ? 1 : 0;
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i)
                static_cast<void>(modFiles::saveFile(logbooks[(current + i) % 2], path, false));
        }
        usleep(static_cast<useconds_t>(delay(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const QByteArray bytes = readBytes(path);
        const int which = bytes == expected[0] ? 0 : bytes == expected[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "kill " << k << ": the file is neither logbook (" << bytes.size()
                             << " bytes)";
        modFiles::LogbookData loaded;
        const Result r = modFiles::readLogbookFile(path, loaded);
        ASSERT_TRUE(r.ok()) << qPrintable(r.message());
        ASSERT_EQ(loaded.alleFahrten.Count(), kTrips);
        ++found[which];
    }
    // A kill between naming the finished temporary file and the rename leaves that name
    // behind (the file system offers no atomic replace for an unnamed file); it can only
    // ever be a complete copy of one of the two logbooks.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeOne(QStringLiteral("Fahrtenbuch.rtq"));
    std::fprintf(stderr,
        "%d kills: %d times the first, %d times the second logbook; left behind: %lld\n", kills,
        found[0], found[1], static_cast<long long>(left.size()));
    EXPECT_EQ(found[0] + found[1], kills);
    for (const QString &name : left) {
        const QByteArray bytes = readBytes(dir.filePath(name));
        EXPECT_TRUE(bytes == expected[0] || bytes == expected[1]) << qPrintable(name);
    }
}

} // namespace
