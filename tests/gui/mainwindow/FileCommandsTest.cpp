/*
 * Drives the main window's file commands (save, save as, backup, open and new) through a scripted
 * prompter, and checks what each one asks, writes and leaves behind. Each test builds a fresh
 * window with the fixture's start(). It queues the answers and file names that the prompter hands
 * back, in the order the command asks for them. It then calls a FileCommands method or triggers a
 * menu action. Finally it inspects the prompter's record of questions, the files in the temporary
 * folder, the logbook's storage path, its change flag, the last-open file and the window title.
 */
#include "mainwindow/FileCommands.h"

#include "MainWindowFixture.h"
#include "mainwindow/frmInfoBackup.h"
#include "mainwindow/frmNew.h"
#include "settings/frmPersonKFZ.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {
// The filter that the save and open dialogs are expected to pass; compared with the filter the
// prompter recorded.
const QString filter = u"Rutavodateien (*.rtq)"_s;
}

class FileTest : public MainWindowTest
{
protected:
    // Only valid after start() has created the window.
    FileCommands &files() { return window->fileCommands(); }
    // A logbook without file, with one trip.
    void startWithTrip()
    {
        start();
        // One trip makes the logbook non-empty, so a save is not refused.
        addTrip(u"01.01.2008"_s, u"08:00"_s, u"10"_s);
    }
};

TEST_F(FileTest, SaveWithNothingToSaveIsRefused)
{
    start();
    // With nothing in the logbook, Save returns false after a single information message and never
    // shows a file dialog.
    EXPECT_FALSE(files().doSave(FileCommands::SaveMode::Save));
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text, u"Es sind keine Eintragungen zum Speichern vorhanden."_s);
    EXPECT_EQ(prompter.last().title, u"Speichern nicht möglich"_s);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Information);

    // The backup command refuses in the same way, with its own wording.
    files().showBackupDialog();
    EXPECT_EQ(prompter.last().text, u"Es sind keine Eintragungen vorhanden."_s);
    EXPECT_EQ(prompter.last().title, u"Sicherungskopie kann nicht erstellt werden"_s);
}

TEST_F(FileTest, SaveAsAddsTheExtensionAndBecomesTheWorkingFile)
{
    // Only an exact lowercase ".rtq" suffix is kept. Any other ending gets ".rtq" appended, so
    // "Fahrten.RTQ" becomes "Fahrten.RTQ.rtq".
    const struct
    {
        QString typed, written;
    } cases[] = {
        { u"Fahrten"_s, u"Fahrten.rtq"_s },
        { u"Fahrten.RTQ"_s, u"Fahrten.RTQ.rtq"_s },
        { u"Fahrten.txt"_s, u"Fahrten.txt.rtq"_s },
        { u"Fahrten.rtq"_s, u"Fahrten.rtq"_s },
    };
    for (const auto &c : cases) {
        // A new window for each case, so every save starts without a path and the prompter records
        // exactly one file dialog.
        startWithTrip();
        prompter.clear();
        prompter.queueFile(path(c.typed));
        EXPECT_TRUE(files().doSave(FileCommands::SaveMode::SaveAs));
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_EQ(prompter.last().title, u"Datei speichern"_s);
        EXPECT_EQ(prompter.last().filter, filter);
        EXPECT_TRUE(QFile::exists(path(c.written))) << c.written.toStdString();
        // A successful save makes the written file the storage path, the title and the last-open
        // file, and clears the change flag.
        EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), path(c.written));
        EXPECT_EQ(window->windowTitle(), u"Rutavo | Version 3.0 | '"_s + c.written + u"'"_s);
        EXPECT_FALSE(lb().globalHasChanged);
        EXPECT_EQ(lb().settingsLastOpenFile, path(c.written));
    }
    // Save writes the working file again without asking.
    prompter.clear();
    // The working file is now the last case's file, so Save writes it without any dialog and the
    // count stays 0.
    EXPECT_TRUE(files().doSave(FileCommands::SaveMode::Save));
    EXPECT_EQ(prompter.count(), 0);
}

TEST_F(FileTest, CancelledSaveDialogWritesNothing)
{
    startWithTrip();
    // An empty optional makes the prompter answer the file dialog as cancelled.
    prompter.queueFile(std::nullopt);
    window->commands().save->trigger();
    EXPECT_EQ(prompter.count(), 1);
    EXPECT_TRUE(lb().dieEinstellungen.speicherpfad().isEmpty());
    // The folder holds no files at all, so neither a logbook nor the settings file was written.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FileTest, FailedSaveIsReportedAndKeepsPathTitleAndLastFile)
{
    startWithTrip();
    const QString working = path(u"Auto.rtq"_s);
    prompter.queueFile(working);
    // With no storage path yet, Save asks for a file just like Save As.
    ASSERT_TRUE(files().doSave(FileCommands::SaveMode::Save));
    // Set by hand so the test can show that the failed save leaves the flag alone.
    lb().globalHasChanged = true;

    prompter.queueFile(path(u"fehlt/nirgends/Neu.rtq"_s));
    QFile::remove(path(u"fehlt"_s));
    // A plain file named "fehlt" sits where the target's parent folder would have to be, so the
    // write cannot succeed.
    QFile blocker(path(u"fehlt"_s)); // a file where the folder would have to be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(files().doSave(FileCommands::SaveMode::SaveAs));
    ASSERT_EQ(prompter.last().kind, ScriptedPrompter::Asked::Kind::Message);
    EXPECT_TRUE(
        prompter.last().text.startsWith(u"Die Datei konnte nicht gespeichert werden.\r\n"_s));
    // The fixed prefix is 44 characters including the line break, so a text longer than 45 carries
    // an appended reason.
    EXPECT_GT(prompter.last().text.size(), 45); // with the reason
    EXPECT_EQ(prompter.last().title, u"Fehler"_s);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    // Path, title, last-open file and change flag all keep the values from the earlier successful
    // save.
    EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), working);
    EXPECT_EQ(window->windowTitle(), u"Rutavo | Version 3.0 | 'Auto.rtq'"_s);
    EXPECT_EQ(lb().settingsLastOpenFile, working);
    EXPECT_TRUE(lb().globalHasChanged);
}

TEST_F(FileTest, BackupLeavesWorkingFileTitleLastFileAndChangeFlag)
{
    startWithTrip();
    const QString working = path(u"Auto.rtq"_s);
    prompter.queueFile(working);
    ASSERT_TRUE(files().doSave(FileCommands::SaveMode::Save));
    lb().globalHasChanged = true;

    // Typed without an extension; the backup is expected as "Sicherung.rtq".
    prompter.queueFile(path(u"Sicherung"_s));
    // The backup dialog runs modally inside the triggered action, so its button is clicked by the
    // polling helper once the dialog is showing.
    onNextModal([](QDialog *d) { d->findChild<QPushButton *>(u"cmdBackup"_s)->click(); });
    window->commands().createBackup->trigger();
    EXPECT_TRUE(QFile::exists(path(u"Sicherung.rtq"_s)));
    // Writing a backup does not switch the working file.
    EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), working);
    EXPECT_EQ(window->windowTitle(), u"Rutavo | Version 3.0 | 'Auto.rtq'"_s);
    EXPECT_EQ(lb().settingsLastOpenFile, working);
    EXPECT_TRUE(lb().globalHasChanged);
}

TEST_F(FileTest, OpenLoadsTheChosenFile)
{
    // Written by the core before any window exists, with 4 trips of 10 km each.
    const QString file = writeLogbookFile(u"Firma.rtq"_s, 4);
    start();
    // Typed without an extension; the check on the storage path shows that ".rtq" was added before
    // loading.
    prompter.queueFile(path(u"Firma"_s)); // typed without extension
    EXPECT_TRUE(files().openLogbookFile());
    // The fresh window's logbook is empty, so no save offer comes before the file dialog.
    ASSERT_EQ(prompter.count(), 1); // an empty logbook is not offered for saving
    EXPECT_EQ(prompter.last().title, u"Datei öffnen"_s);
    EXPECT_EQ(prompter.last().filter, filter);
    // 6 rows: the header, 4 trips and the placeholder row.
    EXPECT_EQ(grid().Rows(), 6);
    EXPECT_EQ(window->windowTitle(), u"Rutavo | Version 3.0 | 'Firma.rtq'"_s);
    EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), file);
    // 4 trips × 10 km, all of them business trips.
    EXPECT_EQ(panel(1), u"4 Fahrten: 0 km privat, 40 km geschäftlich"_s);
}

TEST_F(FileTest, OpenOfAFileThatIsNoLogbookLeavesAnEmptyLogbook)
{
    QFile junk(path(u"junk.rtq"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("kein Fahrtenbuch\r\n");
    junk.close();
    startWithTrip();
    // No declines the offer to save the existing trip before opening.
    prompter.queueAnswer(Prompter::Answer::No);
    prompter.queueFile(junk.fileName());
    EXPECT_FALSE(files().openLogbookFile());
    // The failed load adds exactly one message after the save offer and the file dialog.
    ASSERT_EQ(prompter.count(), 3); // save offer, file dialog, the load's message only
    EXPECT_EQ(prompter.last().title, u"Fehler"_s);
    EXPECT_EQ(prompter.last().text,
        modFiles::notALogbookMessage()
            + u"\r\n\r\nDie Datei ist kein Fahrtenbuch: es fehlen die Abschnitte "
              u"[settings], [person], [car], [templates], [voyages]."_s);
    // The old trip is gone even though the load failed: the logbook is left empty rather than
    // restored.
    EXPECT_TRUE(list().isFahrtenGridEmpty());
    EXPECT_FALSE(lb().logbookHasValues());
}

TEST_F(FileTest, OpenAndNewStopWhenTheOfferedSaveDidNotHappen)
{
    startWithTrip();
    // Yes, then the save dialog cancelled: the logbook stays.
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueFile(std::nullopt);
    // Yes followed by a cancelled save dialog stops the open before its own file dialog, so only
    // two prompts are recorded.
    EXPECT_FALSE(files().openLogbookFile());
    EXPECT_EQ(prompter.count(), 2);
    EXPECT_EQ(prompter.asked()[0].text,
        u"Möchten Sie die aktuellen Änderungen speichern, bevor Sie eine neue Datei öffnen?"_s);
    EXPECT_EQ(prompter.asked()[0].buttons, Prompter::Buttons::YesNoCancel);
    EXPECT_EQ(lb().alleFahrten.Count(), 1);

    prompter.clear();
    // Cancel on the save question stops New before any dialog opens.
    prompter.queueAnswer(Prompter::Answer::Cancel);
    EXPECT_FALSE(files().newLogbook());
    EXPECT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        u"Möchten Sie die aktuellen Änderungen speichern, bevor Sie eine neue Datei erstellen?"_s);
    EXPECT_EQ(lb().alleFahrten.Count(), 1);
}

TEST_F(FileTest, NewWithProfessionalModeThenKeeperDialog)
{
    startWithTrip();
    // A path is set so that the title check at the end shows New dropped it.
    lb().dieEinstellungen.setSpeicherpfad(path(u"alt.rtq"_s));
    prompter.queueAnswer(Prompter::Answer::No);
    bool keeperDialogShown = false;
    // The first modal dialog is the mode choice. A second handler is armed before clicking cmdNew
    // so that it is already polling when the keeper dialog opens next.
    onNextModal([&keeperDialogShown, this](QDialog *d) {
        auto *choice = qobject_cast<frmNew *>(d);
        ASSERT_NE(choice, nullptr);
        choice->findChild<QRadioButton *>(u"optProfessional"_s)->setChecked(true);
        onNextModal([&keeperDialogShown](QDialog *next) {
            keeperDialogShown = qobject_cast<frmPersonKFZ *>(next) != nullptr;
            // Rejecting the keeper dialog does not undo the new logbook; newLogbook() still
            // returns true.
            next->reject();
        });
        choice->findChild<QPushButton *>(u"cmdNew"_s)->click();
        Q_UNUSED(this);
    });
    EXPECT_TRUE(files().newLogbook());
    EXPECT_TRUE(keeperDialogShown);
    EXPECT_TRUE(lb().dieEinstellungen.profModus());
    EXPECT_EQ(panel(2), u"Modus: Professionell"_s);
    EXPECT_EQ(lb().alleFahrten.Count(), 0);
    // The title has no file part because the new logbook has no path.
    EXPECT_EQ(window->windowTitle(), u"Rutavo | Version 3.0"_s);
}

TEST_F(FileTest, NewCancelledInTheModeDialogLeavesAnEmptyStandardLogbook)
{
    startWithTrip();
    prompter.queueAnswer(Prompter::Answer::No);
    // The mode dialog is rejected instead of confirmed.
    onNextModal([](QDialog *d) { d->reject(); });
    window->commands().newLogbook->trigger();
    // The logbook is cleared anyway, and it stays in standard mode.
    EXPECT_FALSE(lb().logbookHasValues());
    EXPECT_FALSE(lb().dieEinstellungen.profModus());
    EXPECT_TRUE(list().isFahrtenGridEmpty());
    // A single space is the summary panel's text for an empty logbook.
    EXPECT_EQ(panel(1), u" "_s);
}
