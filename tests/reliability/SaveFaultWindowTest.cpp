/*
 * Runs the injected faults through the main window. The save and save-as commands must show an
 * error with a fixed first line and a reason, and must leave the logbook open, unsaved and
 * pointing at the last good file. A second test opens a file with Ctrl+O while creating or writing
 * the lock file fails, and expects a warning, an editable logbook and no lock file. Each case arms
 * faultfs only around the triggering action; ScriptedPrompter supplies the chosen file names and
 * records every message shown.
 */
#include "FaultyFileSystem.h"
#include "ScriptedPrompter.h"
#include "common/Clock.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/LogbookFileGuard.h"
#include "mainwindow/frmMain.h"
#include "storage/modFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using faultfs::Fault;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Case
{
    const char *name;
    Fault fault;
    bool saveAsToFolder; // "Speichern unter" onto an existing folder instead of a fault
};

class SaveFaultWindow : public ::testing::TestWithParam<Case>
{
};

// The save command tells the user why the save failed; the logbook stays open, still
// counts as unsaved, and the file on disk is the one of the last successful save.
TEST_P(SaveFaultWindow, FailureIsShownAndTheLogbookStaysUnsaved)
{
    const Case c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fahrtenbuch.rtq"));
    ScriptedPrompter prompter;
    FixedClock clock(QDate(2008, 1, 5));
    frmMain window(prompter, clock, dir.filePath(QStringLiteral("regval_7.dat")));
    OpenLogbook &lb = window.logbook();

    lb.alleFahrten.Add(QStringLiteral("02.01.2008"), QStringLiteral("08:00"),
        QStringLiteral("02.01.2008"), QStringLiteral("09:00"), QStringLiteral("Berlin"),
        QStringLiteral("Potsdam"), QStringLiteral("Kunde"), QStringLiteral("35"), false, QString());
    // The queued name answers the file choice of this first Save As, which gives the logbook a
    // path for the later save.
    prompter.queueFile(path);
    ASSERT_TRUE(window.fileCommands().doSave(FileCommands::SaveMode::SaveAs));
    const QByteArray saved = readBytes(path);
    ASSERT_FALSE(saved.isEmpty());

    lb.alleFahrten.Add(QStringLiteral("03.01.2008"), QStringLiteral("08:00"),
        QStringLiteral("03.01.2008"), QStringLiteral("09:00"), QStringLiteral("Potsdam"),
        QStringLiteral("Berlin"), QStringLiteral("Rückfahrt"), QStringLiteral("35"), false,
        QString());
    lb.globalHasChanged = true;
    // Title and message count are taken here so the checks below can compare against them.
    const QString title = window.windowTitle();
    const int before = prompter.count();

    faultfs::arm(dir.path(), c.fault);
    if (c.saveAsToFolder) {
        QDir(dir.path()).mkdir(QStringLiteral("Ordner.rtq"));
        prompter.queueFile(dir.filePath(QStringLiteral("Ordner.rtq")));
        window.commands().saveAs->trigger();
    } else {
        window.commands().save->trigger();
    }
    faultfs::disarm();

    // The error adds one message; the Save As case expects one more, for the queued file choice.
    ASSERT_EQ(prompter.count(), before + (c.saveAsToFolder ? 2 : 1));
    const auto &shown = prompter.last();
    EXPECT_TRUE(
        shown.text.startsWith(QStringLiteral("Die Datei konnte nicht gespeichert werden.\r\n")))
        << qPrintable(shown.text);
    EXPECT_GT(
        shown.text.size(), QStringLiteral("Die Datei konnte nicht gespeichert werden.\r\n").size())
        << "no reason given";
    EXPECT_EQ(shown.title, QStringLiteral("Fehler"));
    // The file keeps the first save's bytes, both trips stay in memory, and the path settings
    // still name that file.
    EXPECT_EQ(readBytes(path), saved);
    EXPECT_EQ(lb.alleFahrten.Count(), 2);
    EXPECT_TRUE(lb.globalHasChanged);
    EXPECT_EQ(lb.dieEinstellungen.speicherpfad(), path);
    EXPECT_EQ(lb.settingsLastOpenFile, path);
    EXPECT_EQ(window.windowTitle(), title);
}

INSTANTIATE_TEST_SUITE_P(EachStep, SaveFaultWindow,
    ::testing::Values(Case { "TemporaryFileCannotBeCreated", Fault::CreateFile, false },
        Case { "DiskFull", Fault::DiskFull, false },
        Case { "WriteError", Fault::WriteError, false },
        Case { "RenameFails", Fault::Rename, false },
        Case { "FolderIsReadOnly", Fault::ReadOnlyFolder, false },
        Case { "SaveAsOntoAFolder", Fault::None, true }),
    [](const ::testing::TestParamInfo<Case> &p) { return std::string(p.param.name); });

// Where no lock file can be made (full disk, a folder the user may not write), the file
// still opens for editing, but the user is told that it is not protected and why.
TEST(LockFault, AFileThatCannotBeMarkedOpenOpensWithAWarning)
{
    // CreateFile and DiskFull with budget 0 both report the same no-space reason. The %1 in the
    // folder message is filled with the folder path.
    const struct
    {
        Fault fault;
        const char *reason;
    } cases[] = {
        { Fault::CreateFile, "kein Platz mehr frei" },
        { Fault::DiskFull, "kein Platz mehr frei" },
        { Fault::ReadOnlyFolder, "In den Ordner „%1“ kann nicht geschrieben werden." },
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Fahrtenbuch.rtq"));
        OpenLogbook book;
        book.alleFahrten.Add(QStringLiteral("02.01.2008"), QStringLiteral("08:00"),
            QStringLiteral("02.01.2008"), QStringLiteral("09:00"), QStringLiteral("Berlin"),
            QStringLiteral("Potsdam"), QStringLiteral("Kunde"), QStringLiteral("35"), false,
            QString());
        ASSERT_TRUE(modFiles::saveFile(book, path, false).ok());

        ScriptedPrompter prompter;
        FixedClock clock(QDate(2008, 1, 5));
        frmMain window(prompter, clock, dir.filePath(QStringLiteral("regval_7.dat")));
        // Shown and made active so the Ctrl+O shortcut reaches the window.
        window.show();
        QApplication::setActiveWindow(&window);
        faultfs::arm(dir.path(), c.fault);
        prompter.queueFile(path);
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        faultfs::disarm();

        // Two messages: the queued file choice and the warning.
        ASSERT_EQ(prompter.count(), 2);
        const auto &shown = prompter.last();
        EXPECT_EQ(shown.title, QStringLiteral("Datei nicht gesperrt"));
        EXPECT_EQ(shown.icon, Prompter::Icon::Warning);
        EXPECT_TRUE(shown.text.startsWith(
            QStringLiteral("Die Datei „Fahrtenbuch.rtq“ kann nicht als geöffnet gekennzeichnet "
                           "werden:\r\n")))
            << qPrintable(shown.text);
        // The reason must appear with the real folder path filled in.
        EXPECT_TRUE(shown.text.contains(QString::fromUtf8(c.reason).arg(dir.path())))
            << qPrintable(shown.text);
        EXPECT_TRUE(shown.text.contains(
            QStringLiteral("Ein anderes Programm kann sie aber zur selben Zeit öffnen")))
            << qPrintable(shown.text);
        // Opened for editing: saving goes to the file itself.
        EXPECT_EQ(window.logbook().alleFahrten.Count(), 1);
        EXPECT_FALSE(window.fileCommands().guard().isReadOnly(path));
        EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("schreibgeschützt")));
        // No lock file may remain, even where creating it succeeded and a write to it then failed.
        EXPECT_FALSE(QFile::exists(LogbookFileGuard::lockFileName(path)));
    }
}

} // namespace
