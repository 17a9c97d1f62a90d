// The desktop program started from a terminal: what it says to a wrong command line and to
// an output that does not take its answer.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList &args, const QString &outputFile = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(QStringLiteral(RUTAVO_PROGRAM), args);
    ProgramRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(CommandLine, AWrongCommandLineIsNamedInsteadOfLookedForAsAFile)
{
    QTemporaryDir dir;
    const struct
    {
        QStringList args;
        const char *says;
    } cases[] = {
        { { u"--bogus"_s }, "rutavo: Unbekannte Option „--bogus“." },
        { { dir.filePath(u"a.rtq"_s), dir.filePath(u"b.rtq"_s) },
            "rutavo: Es kann nur eine Datei auf einmal geöffnet werden, nicht 2." },
    };
    for (const auto &c : cases) {
        const ProgramRun r = runProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(u"Aufruf:\n  rutavo [FAHRTENBUCH.rtq]"_s));
    }
    // Nothing was looked for, so no lock file was left behind either.
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST(CommandLine, AVersionThatDoesNotArriveIsReported)
{
    QTemporaryDir dir;
    // A full device made here: every write to it fails with "no space".
    const QString full = dir.filePath(u"full"_s);
    ASSERT_EQ(::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
    for (const QString &option : { u"--version"_s, u"--help"_s }) {
        const ProgramRun r = runProgram({ option }, full);
        EXPECT_EQ(r.exitCode, 1) << option.toStdString();
        EXPECT_EQ(r.err,
            u"rutavo: Die Ausgabe konnte nicht vollständig geschrieben werden. Auf dem "
            u"Datenträger ist kein Platz mehr frei.\n"_s);
    }
    const ProgramRun ok = runProgram({ u"--version"_s });
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.out.startsWith(u"Rutavo "_s)) << ok.out.toStdString();
}

} // namespace
