// Installs the build into a temporary prefix and starts the installed program from an
// unrelated folder with a logbook file as its only argument.
#include "LogbookFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The environment of a user who never ran the program: nothing of ours or of the
// machine's user is read or written.
QProcessEnvironment cleanEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    // The runtime folder is created here and limited to its owner, the permissions an XDG runtime
    // directory is expected to have; without the folder, or with wider rights, the program could
    // not use it there.
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return env;
}

// Installs the build once for the whole suite and shares the prefix, the result and the install
// log with every test; each test reads files under the prefix or starts the installed program from
// it.
class InstallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Kept as a static heap object so the installed tree lives across all tests of the suite;
        // deleting it in TearDownTestSuite removes the prefix and everything installed into it.
        s_prefix = new QTemporaryDir;
        QProcess install;
        install.start(QStringLiteral(RUTAVO_CMAKE_COMMAND),
            { QStringLiteral("--install"), QStringLiteral(RUTAVO_BUILD_DIR),
                QStringLiteral("--prefix"), s_prefix->path() });
        // A hung install is killed after 180 s, and s_installed then stays false.
        const bool finished = install.waitForFinished(180000);
        if (!finished)
            install.kill();
        // All three conditions are needed: a crashed install could report exit code 0 with a
        // CrashExit status.
        s_installed
            = finished && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
        // Standard output is followed by standard error, not interleaved; the text only serves as
        // the failure message in SetUp.
        s_installLog = QString::fromLocal8Bit(
            install.readAllStandardOutput() + install.readAllStandardError());
    }
    static void TearDownTestSuite()
    {
        delete s_prefix;
        s_prefix = nullptr;
    }

    // Every test stops at once with the install log when the suite's install failed, instead of
    // reporting each missing file of a partial prefix.
    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog.toStdString(); }

    // Only valid between SetUpTestSuite and TearDownTestSuite, since s_prefix is null outside
    // them.
    static QString prefixed(const QString &relative)
    {
        return s_prefix->path() + QLatin1Char('/') + relative;
    }

    static QTemporaryDir *s_prefix;
    static bool s_installed;
    static QString s_installLog;
};

QTemporaryDir *InstallTest::s_prefix = nullptr;
bool InstallTest::s_installed = false;
QString InstallTest::s_installLog;

TEST_F(InstallTest, PutsProgramsDataAndDesktopFilesIntoThePrefix)
{
    // The desktop program's own files; the command-line program's files are added only in builds
    // that define RUTAVO_HAS_CLI.
    QStringList expected = {
        QStringLiteral("bin/rutavo"),
        QStringLiteral("share/applications/example.rutavo.rutavo.desktop"),
        QStringLiteral("share/mime/packages/rutavo.xml"),
        QStringLiteral("share/metainfo/example.rutavo.rutavo.metainfo.xml"),
        QStringLiteral("share/man/man1/rutavo.1.gz"),
        QStringLiteral("share/icons/hicolor/scalable/apps/rutavo.svg"),
        QStringLiteral("share/icons/hicolor/scalable/mimetypes/application-x-rutavo-logbook.svg"),
    };
#ifdef RUTAVO_HAS_CLI
    expected << QStringLiteral("bin/rutavo-cli") << QStringLiteral("share/man/man1/rutavo-cli.1.gz")
             << QStringLiteral("share/bash-completion/completions/rutavo-cli");
#endif
    // Seven application icon sizes and five logbook icon sizes; for example "48" gives
    // share/icons/hicolor/48x48/apps/rutavo.png.
    for (const char *size : { "16", "24", "32", "48", "64", "128", "256" })
        expected
            << QStringLiteral("share/icons/hicolor/%1x%1/apps/rutavo.png").arg(QLatin1String(size));
    for (const char *size : { "16", "32", "48", "64", "128" })
        expected << QStringLiteral(
            "share/icons/hicolor/%1x%1/mimetypes/application-x-rutavo-logbook.png")
                        .arg(QLatin1String(size));
    // Every help page of the source tree, so the help window finds each topic.
    const QDir help(QStringLiteral(RUTAVO_SOURCE_DATA_DIR "/hilfe"));
    // The list is read from the source tree when the test runs, so a page added to the hilfe
    // folder must also be installed or this test fails.
    for (const QString &page : help.entryList(QDir::Files))
        expected << QStringLiteral("share/rutavo/hilfe/") + page;

    // EXPECT rather than ASSERT, so one run reports every missing file, not only the first.
    for (const QString &file : expected)
        EXPECT_TRUE(QFileInfo(prefixed(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(prefixed(QStringLiteral("bin/rutavo"))).isExecutable());

    const QString desktop
        = readText(prefixed(QStringLiteral("share/applications/example.rutavo.rutavo.desktop")));
    // Each line must equal a whole line of the file split at '\n', so a trailing space or a '\r'
    // line ending would not match.
    for (const char *line : { "Exec=rutavo %f", "Icon=rutavo", "Categories=Office;",
             "MimeType=application/x-rutavo-logbook;", "Type=Application" })
        EXPECT_TRUE(desktop.split(QLatin1Char('\n')).contains(QLatin1String(line))) << line;

    const QString mime = readText(prefixed(QStringLiteral("share/mime/packages/rutavo.xml")));
    EXPECT_TRUE(mime.contains(QLatin1String("type=\"application/x-rutavo-logbook\"")));
    EXPECT_TRUE(mime.contains(QLatin1String("<glob pattern=\"*.rtq\"/>")));
    EXPECT_TRUE(mime.contains(QLatin1String("<icon name=\"application-x-rutavo-logbook\"/>")));

    // Where the install could update the MIME database, file managers know *.rtq at once.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        // globs2 exists in the prefix only when the install ran update-mime-database, so this is
        // checked only where that tool is on the PATH.
        const QString globs = readText(prefixed(QStringLiteral("share/mime/globs2")));
        EXPECT_TRUE(globs.contains(QLatin1String(":application/x-rutavo-logbook:*.rtq")))
            << globs.toStdString();
    }
}

TEST_F(InstallTest, InstalledProgramStartsOffscreenWithALogbookArgument)
{
    QTemporaryDir work;
    // The logbook lies in the work folder, and the program is started from a subfolder of it, so
    // the argument "../Dienstfahrten.rtq" reaches the file only when resolved against the working
    // directory.
    const QString logbook = work.path() + QStringLiteral("/Dienstfahrten.rtq");
    ASSERT_TRUE(writeSampleLogbook(logbook));
    const QString elsewhere = work.path() + QStringLiteral("/irgendwo");
    QDir().mkpath(elsewhere);

    QProcess program;
    // A fresh home inside the work folder, so settings or recent files of the machine's user
    // cannot change how the program starts.
    QProcessEnvironment env = cleanEnvironment(work.path() + QStringLiteral("/home"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(elsewhere);
    // Both channels are merged so that the failure message shows whatever the program printed,
    // errors included.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(
        prefixed(QStringLiteral("bin/rutavo")), { QStringLiteral("../Dienstfahrten.rtq") });
    ASSERT_TRUE(program.waitForStarted(10000));

    // A program that cannot start or fails on its argument ends on its own; a running one
    // waits for the user and is ended here.
    const bool endedByItself = program.waitForFinished(3000);
    // The output is read before the kill, so the failure message shows what the program printed in
    // its first 3 s.
    const QString output = QString::fromLocal8Bit(program.readAll());
    if (!endedByItself) {
        program.kill();
        program.waitForFinished(10000);
    }
    // Passing means the program was still running after 3 s; the exit code in the message only
    // means something when it ended by itself.
    EXPECT_FALSE(endedByItself) << "exit code " << program.exitCode() << ": "
                                << output.toStdString();
}

// Without any display: the answer comes before the GUI starts.
TEST_F(InstallTest, VersionAndHelpAnswerWithoutADisplayOrOpeningAFileOfThatName)
{
    QTemporaryDir work;
    for (const QString &option : { QStringLiteral("--version"), QStringLiteral("--help") }) {
        QProcess program;
        QProcessEnvironment env = cleanEnvironment(work.path() + QStringLiteral("/home"));
        // With the offscreen platform and both display variables gone, no GUI can start, so a zero
        // exit proves the answer comes before the GUI.
        for (const char *display : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
            env.remove(QLatin1String(display));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(work.path());
        program.start(prefixed(QStringLiteral("bin/rutavo")), { option });
        // ASSERT, because a program that waits for a display would make the following output
        // checks meaningless.
        ASSERT_TRUE(program.waitForFinished(20000)) << option.toStdString();
        EXPECT_EQ(program.exitCode(), 0);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(out.contains(option == QStringLiteral("--version")
                ? QStringLiteral("Rutavo 3.0.0")
                : QStringLiteral("rutavo [FAHRTENBUCH.rtq]")))
            << out.toStdString();
    }
    // Nothing was taken for a logbook: no lock file, no file of that name.
    QStringList left
        = QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The home folder comes from cleanEnvironment and is expected; any other entry means the
    // option was taken for a file name or a lock was made.
    left.removeAll(QStringLiteral("home"));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

// The title is only visible to another program through a display server: the installed
// program runs on Xvfb and the window names are read with xwininfo.
TEST_F(InstallTest, InstalledProgramShowsTheLogbookNameInItsTitle)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    // The test is skipped rather than failed on machines without an X server for tests or without
    // a tool to read window names.
    if (xvfbRun.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "xvfb-run and xwininfo (x11-utils) are needed to read the window title";

    QTemporaryDir work;
    const QString logbook = work.path() + QStringLiteral("/Dienstfahrten.rtq");
    // The title is looked for by this file name, the same one the shell script greps for in the
    // window tree.
    ASSERT_TRUE(writeSampleLogbook(logbook));

    // Poll the window list for up to 20 s, then end the program; timeout guards every layer.
    const QString script = QStringLiteral(
        "timeout 40 \"$1\" \"$2\" >/dev/null 2>&1 & pid=$!\n"
        "i=0\n"
        "while [ $i -lt 200 ]; do\n"
        "  t=$(xwininfo -root -tree 2>/dev/null | grep -F \"'Dienstfahrten.rtq'\")\n"
        "  if [ -n \"$t\" ]; then echo \"TITLE:$t\"; break; fi\n"
        "  kill -0 $pid 2>/dev/null || { echo ENDED; break; }\n"
        "  sleep 0.1; i=$((i+1))\n"
        "done\n"
        "kill $pid 2>/dev/null; wait $pid 2>/dev/null; exit 0\n");

    QProcess run;
    QProcessEnvironment env = cleanEnvironment(work.path() + QStringLiteral("/home"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The program must use X11 so that its window shows up on the Xvfb server, where xwininfo
    // reads the window names.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(work.path());
    // After -c the script comes first, and the argument that follows it, "sh", becomes $0, so the
    // program path is $1 and the logbook is $2; xvfb-run -a picks a free display, and -s passes
    // the screen size to the server. The outer timeout of 60 s ends everything if the script
    // hangs; the script's loop runs up to 200 times with 0.1 s pauses, which is 20 s.
    run.start(QStringLiteral("timeout"),
        { QStringLiteral("60"), xvfbRun, QStringLiteral("-a"), QStringLiteral("-s"),
            QStringLiteral("-screen 0 1280x800x24"), QStringLiteral("sh"), QStringLiteral("-c"),
            script, QStringLiteral("sh"), prefixed(QStringLiteral("bin/rutavo")), logbook });
    ASSERT_TRUE(run.waitForStarted(10000));
    // The 90 s wait is longer than the outer 60 s timeout, so timeout normally ends the run first
    // and the kill here is only a last guard.
    if (!run.waitForFinished(90000)) {
        run.kill();
        run.waitForFinished(10000);
    }
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    // Without a "TITLE:" line, the window never appeared, or the output says ENDED because the
    // program quit early; ASSERT stops before the exact title check.
    ASSERT_TRUE(output.contains(QLatin1String("TITLE:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("Rutavo | Version 3.0 | 'Dienstfahrten.rtq'")))
        << output.toStdString();
}

} // namespace
