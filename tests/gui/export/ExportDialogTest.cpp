/*
 * Checks the export command and the export dialog by driving real widgets. showExportDialog either
 * refuses through the prompter or opens frmExport as a modal dialog, which a ModalWatcher records
 * and answers from inside. The dialog tests click the delimiter options, the deleted-trips box and
 * OK. ScriptedPrompter supplies the answer to the save question and records every question and
 * message. Each test then checks the recorded prompts and the bytes written to a temporary folder,
 * read back as Latin-1. One test uses QtPrompter instead, so a real QFileDialog opens and a
 * watcher callback types the file name into it.
 */
#include "LogbookFixture.h"
#include "ModalWatcher.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "export/frmExport.h"
#include "mainwindow/QtPrompter.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Icon = Prompter::Icon;
using Kind = ScriptedPrompter::Asked::Kind;

// A file that cannot be opened reads as "<missing>", so the comparison fails with a readable value
// instead of an empty string.
QString readLatin1(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(f.readAll()); // the export is Windows-1252; "ä" is the same byte
}

// Looks the child up by object name and type, so it returns nullptr when no child of type T
// carries that name.
template <typename T> T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QLatin1String(name));
}

// Clicks where the user would: the middle of a push button, the mark of an option or check box.
void click(QAbstractButton *button)
{
    // An ASSERT in a void helper returns only from click, not from the calling test, so a missing
    // button shows as a failure and the test goes on.
    ASSERT_NE(button, nullptr);
    const bool mark = qobject_cast<QPushButton *>(button) == nullptr;
    // Option and check boxes are hit 8 px from the left edge at half height; for a 20 px tall box
    // that is (8, 10). Push buttons are hit at the centre of their rect.
    const QPoint at = mark ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

TEST(ExportCommand, RefusesALogbookWithoutValues)
{
    OpenLogbook lb;
    ScriptedPrompter prompter;
    // The callback does nothing, because a refused export must open no dialog at all; seen() then
    // stays empty.
    ModalWatcher watcher([](QDialog &) {});
    showExportDialog(lb, prompter, nullptr);

    EXPECT_TRUE(watcher.seen().isEmpty());
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        QStringLiteral("Es sind keine Eintragungen für den Export vorhanden."));
    EXPECT_EQ(prompter.last().title, QStringLiteral("Keine Eintragungen"));
    EXPECT_EQ(prompter.last().icon, Icon::Warning);
}

TEST(ExportCommand, OpensTheDialogOnceKeeperDataExistAndCancelWritesNothing)
{
    OpenLogbook lb;
    // A surname alone is enough keeper data for the command to open the dialog.
    lb.diePerson.setNachname(QStringLiteral("Muster"));
    ScriptedPrompter prompter;
    // Cancel is pressed from inside the modal dialog so that showExportDialog can return.
    ModalWatcher watcher([](QDialog &d) { click(child<QPushButton>(d, "CancelButton")); });
    showExportDialog(lb, prompter, nullptr);

    EXPECT_EQ(watcher.seen(), QStringLiteral("frmExport"));
    // Cancel neither asks for a file nor shows a message.
    EXPECT_EQ(prompter.count(), 0);
}

TEST(ExportDialog, StartsWithSemicolonAndWithoutDeletedTrips)
{
    OpenLogbook lb;
    ScriptedPrompter prompter;
    frmExport dialog(lb, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Daten Exportieren"));
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option2")->isChecked());
    EXPECT_EQ(child<QRadioButton>(dialog, "Option2")->text(), QStringLiteral("&Semikolon ( ; )"));
    EXPECT_EQ(child<QRadioButton>(dialog, "Option1")->text(), QStringLiteral("&Komma ( , )"));
    EXPECT_EQ(child<QRadioButton>(dialog, "Option3")->text(), QStringLiteral("&Pipe ( | )"));
    EXPECT_FALSE(child<QCheckBox>(dialog, "chkExpDeleted")->isChecked());
    // delimiter() follows whichever option is checked, so the default is ';' from Option2.
    EXPECT_EQ(dialog.delimiter(), QLatin1Char(';'));
    EXPECT_FALSE(dialog.withDeleted());

    // The options form one group.
    dialog.show();
    // The dialog is shown before the first click, so the buttons have their laid-out size, which
    // click uses to compute its positions.
    click(child<QRadioButton>(dialog, "Option3"));
    EXPECT_EQ(dialog.delimiter(), QLatin1Char('|'));
    click(child<QRadioButton>(dialog, "Option1"));
    EXPECT_EQ(dialog.delimiter(), QLatin1Char(','));
    // Clicking Option1 unchecks Option3, which proves the options are mutually exclusive.
    EXPECT_FALSE(child<QRadioButton>(dialog, "Option3")->isChecked());
}

// The expected header uses ';'. The "ä" in "geschäftl." is one byte in the file, which matches how
// readLatin1 decodes it.
const QString kHeader
    = QStringLiteral("Nr;Entfernung;priv./"
                     "geschäftl.;Abfahrtsdatum;Abfahrtszeit;Abfahrtsort;Ankunftsdatum;Ankunftszeit;"
                     "Ankunftsort;Zweck");

// kHeader contains ';' only as a separator, so replacing every ';' changes separators only;
// header(',') gives "Nr,Entfernung,…".
QString header(QChar sep)
{
    QString h = kHeader;
    return h.replace(QLatin1Char(';'), sep);
}

// option is the object name of the radio button to click, and withDeleted says whether to click
// chkExpDeleted. chosenName is the save prompt's answer and writtenName is the file expected on
// disk. lines holds the expected content without line ends.
struct ExportCase
{
    const char *option;
    bool withDeleted;
    const char *chosenName;
    const char *writtenName;
    QStringList lines;
};

TEST(ExportDialog, OkWritesTheChosenFileWithTheChosenDelimiter)
{
    // Trip 1 of the sample logbook; it appears only in the case that includes deleted trips.
    const QString deleted
        = QStringLiteral("1,120,G,05.11.2007,08:15,Berlin,05.11.2007,10:00,Hamburg,Kundenbesuch");
    // A field is quoted only when it contains the chosen delimiter: "Besuch; Angebot" with ';' and
    // "Kundenbesuch A,B" with ','. "Fahrten" gets ".csv" appended. "export.CSV" becomes
    // "export.CSV.csv", so the upper-case ending is not taken as the extension. "liste.csv" is
    // kept unchanged. Trips keep their numbers 2 and 3 when trip 1 is left out.
    const ExportCase cases[] = {
        { "Option2", false, "Fahrten", "Fahrten.csv",
            { header(QLatin1Char(';')),
                QStringLiteral(
                    "2;290;P;06.11.2007;;Hamburg;06.11.2007;;Berlin;\"Besuch; Angebot\""),
                QStringLiteral("3;125;G;05.11.2007;08:15;Berlin;05.11.2007;10:00;Hamburg;"
                               "Kundenbesuch A,B") } },
        { "Option1", true, "export.CSV", "export.CSV.csv",
            { header(QLatin1Char(',')), deleted,
                QStringLiteral("2,290,P,06.11.2007,,Hamburg,06.11.2007,,Berlin,Besuch; Angebot"),
                QStringLiteral("3,125,G,05.11.2007,08:15,Berlin,05.11.2007,10:00,Hamburg,"
                               "\"Kundenbesuch A,B\"") } },
        { "Option3", false, "liste.csv", "liste.csv",
            { header(QLatin1Char('|')),
                QStringLiteral("2|290|P|06.11.2007||Hamburg|06.11.2007||Berlin|Besuch; Angebot"),
                QStringLiteral("3|125|G|05.11.2007|08:15|Berlin|05.11.2007|10:00|Hamburg|"
                               "Kundenbesuch A,B") } },
    };
    for (const ExportCase &c : cases) {
        SCOPED_TRACE(c.chosenName);
        // A fresh folder for each case keeps files from earlier cases out of the check.
        QTemporaryDir dir;
        OpenLogbook lb;
        fillSampleLogbook(lb);
        ScriptedPrompter prompter;
        // The queued path is the answer to the next save question the dialog asks.
        prompter.queueFile(dir.filePath(QString::fromUtf8(c.chosenName)));

        frmExport dialog(lb, prompter);
        dialog.show();
        click(child<QRadioButton>(dialog, c.option));
        if (c.withDeleted)
            click(child<QCheckBox>(dialog, "chkExpDeleted"));
        // OK asks for the file name, writes the file and closes the dialog in a single click.
        click(child<QPushButton>(dialog, "OKButton"));

        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Exactly one question was asked, so a successful export shows no message.
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_EQ(prompter.last().kind, Kind::Save);
        EXPECT_EQ(prompter.last().title, QStringLiteral("Daten exportieren"));
        EXPECT_EQ(prompter.last().filter, QStringLiteral("CSV-Dateien (*.csv)"));
        EXPECT_EQ(prompter.last().text, QString()); // no name preset
        // Every line, including the last, ends in CRLF.
        EXPECT_EQ(readLatin1(dir.filePath(QString::fromUtf8(c.writtenName))),
            c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // Exporting does not mark the logbook as changed.
        EXPECT_FALSE(lb.globalHasChanged);
    }
}

TEST(ExportDialog, CancelledFileChoiceClosesWithoutWritingOrMessage)
{
    QTemporaryDir dir;
    OpenLogbook lb;
    fillSampleLogbook(lb);
    ScriptedPrompter prompter;
    // No file answer stands for the user cancelling the save dialog.
    prompter.queueFile(std::nullopt);

    frmExport dialog(lb, prompter);
    dialog.show();
    click(child<QPushButton>(dialog, "OKButton"));

    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().kind, Kind::Save);
    // An empty folder shows that nothing was written.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ExportDialog, AFailedWriteIsReportedWithItsReason)
{
    QTemporaryDir dir;
    OpenLogbook lb;
    fillSampleLogbook(lb);

    // A path through a regular file cannot be created, also for root.
    const QString blocker = dir.filePath(QStringLiteral("datei"));
    {
        // The inner scope destroys f, which closes the file before the export runs.
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    ScriptedPrompter prompter;
    // The file "datei" stands where a folder would have to be, so the path cannot be created.
    prompter.queueFile(blocker + QStringLiteral("/Fahrten.csv"));

    frmExport dialog(lb, prompter);
    dialog.show();
    click(child<QPushButton>(dialog, "OKButton"));

    EXPECT_FALSE(dialog.isVisible());
    // The save question plus the error message.
    ASSERT_EQ(prompter.count(), 2);
    const auto &msg = prompter.last();
    EXPECT_EQ(msg.kind, Kind::Message);
    EXPECT_EQ(msg.title, QStringLiteral("Fehler"));
    EXPECT_EQ(msg.icon, Icon::Warning);
    const QString lead = QStringLiteral("Die Datei konnte nicht geschrieben werden.\r\n");
    EXPECT_TRUE(msg.text.startsWith(lead)) << msg.text.toStdString();
    // A text longer than the lead means a reason follows the CRLF.
    EXPECT_GT(msg.text.size(), lead.size()) << "the reason is missing";
}

// The real file dialog starts beside the open logbook, not in the working folder, and a
// name typed there is written with ".csv".
TEST(ExportDialog, TheRealFileDialogStartsInTheLogbooksFolder)
{
    QTemporaryDir dir;
    OpenLogbook lb;
    fillSampleLogbook(lb);
    // The save path points into the temporary folder, so that folder is where the file dialog is
    // expected to open.
    lb.dieEinstellungen.setSpeicherpfad(dir.filePath(QStringLiteral("eigene.rtq")));
    QtPrompter prompter;
    frmExport dialog(lb, prompter);
    prompter.setParentWidget(&dialog);
    dialog.show();

    QString startDir;
    // This runs once the QFileDialog is open: it records the start folder, types a bare name into
    // the name field and accepts with Return.
    ModalWatcher fileDialog([&](QDialog &d) {
        auto *chooser = qobject_cast<QFileDialog *>(&d);
        ASSERT_NE(chooser, nullptr);
        startDir = chooser->directory().absolutePath();
        auto *edit = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("Fahrten"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    click(child<QPushButton>(dialog, "OKButton"));
    // Both sides go through absolute paths, so the two spellings of the folder compare alike.
    EXPECT_EQ(startDir, QFileInfo(dir.path()).absoluteFilePath());
    // The typed "Fahrten" is written as "Fahrten.csv" with the default ';' header.
    EXPECT_TRUE(readLatin1(dir.filePath(QStringLiteral("Fahrten.csv"))).startsWith(kHeader));
}

TEST(ExportDialog, EscapeClosesWithoutAsking)
{
    OpenLogbook lb;
    fillSampleLogbook(lb);
    ScriptedPrompter prompter;
    frmExport dialog(lb, prompter);
    dialog.show();
    // Escape rejects the dialog without any question, unlike OK.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompter.count(), 0);
}

} // namespace
