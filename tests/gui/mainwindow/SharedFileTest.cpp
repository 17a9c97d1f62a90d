#include "MainWindowFixture.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/LogbookFileGuard.h"
#include "mainwindow/QtPrompter.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QSysInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Two windows on one logbook file, as two programs would have them; the second has its
// own prompter so that each window's questions stay apart.
class SharedFileTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        file = writeLogbookFile(u"Firma.rtq"_s, 3);
    }

    // Ctrl+O in `w` with `chosen` in the file dialog.
    static void pressOpen(frmMain &w, ScriptedPrompter &p, const QString &chosen)
    {
        p.queueFile(chosen);
        press(w, Qt::Key_O);
    }
    static void pressSave(frmMain &w) { press(w, Qt::Key_S); }
    // Ctrl+`key` in the active window `w`.
    static void press(frmMain &w, Qt::Key key)
    {
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, key, Qt::ControlModifier);
    }

    QString file;
    ScriptedPrompter otherPrompter;
};

TEST_F(SharedFileTest, ASecondWindowIsToldWhoHoldsTheFileAndMayOpenItReadOnly)
{
    start().show();
    pressOpen(*window, prompter, file);
    ASSERT_EQ(lb().alleFahrten.Count(), 3);
    EXPECT_TRUE(QFile::exists(LogbookFileGuard::lockFileName(file)));

    frmMain other(otherPrompter, clock, path(u"andere.dat"_s));
    other.show();
    // Cancelled: the second window keeps what it had.
    otherPrompter.queueAnswer(Prompter::Answer::No);
    pressOpen(other, otherPrompter, file);
    ASSERT_EQ(otherPrompter.count(), 2);
    const auto &question = otherPrompter.last();
    EXPECT_EQ(question.title, u"Datei wird bereits verwendet"_s);
    EXPECT_EQ(question.buttons, Prompter::Buttons::YesNo);
    EXPECT_TRUE(
        question.text.startsWith(u"Die Datei „Firma.rtq“ ist bereits geöffnet, und zwar von "_s))
        << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(QString::number(QCoreApplication::applicationPid())));
    EXPECT_TRUE(question.text.contains(QSysInfo::machineHostName()));
    EXPECT_FALSE(other.logbook().logbookHasValues());
    EXPECT_EQ(other.windowTitle(), u"Rutavo | Version 3.0"_s);

    // Read-only: shown, but a save goes to another name and never over the first window's file.
    otherPrompter.clear();
    otherPrompter.queueAnswer(Prompter::Answer::Yes);
    pressOpen(other, otherPrompter, file);
    ASSERT_EQ(other.logbook().alleFahrten.Count(), 3);
    other.logbook().diePerson.setVorname(u"Zweite"_s);
    const QByteArray before = contentOf(file);
    otherPrompter.clear();
    otherPrompter.queueFile(path(u"Kopie"_s));
    pressSave(other);
    ASSERT_EQ(otherPrompter.count(), 2);
    EXPECT_EQ(otherPrompter.asked()[0].title, u"Schreibgeschützt"_s);
    EXPECT_EQ(otherPrompter.asked()[1].kind, ScriptedPrompter::Asked::Kind::Save);
    EXPECT_EQ(contentOf(file), before);
    EXPECT_TRUE(QFile::exists(path(u"Kopie.rtq"_s)));
    EXPECT_EQ(other.logbook().dieEinstellungen.speicherpfad(), path(u"Kopie.rtq"_s));
    EXPECT_TRUE(QFile::exists(LogbookFileGuard::lockFileName(path(u"Kopie.rtq"_s))));

    // Save as onto the held file is refused as well.
    otherPrompter.clear();
    otherPrompter.queueFile(file);
    EXPECT_FALSE(other.fileCommands().doSave(FileCommands::SaveMode::SaveAs));
    EXPECT_EQ(otherPrompter.last().title, u"Speichern nicht möglich"_s);
    EXPECT_EQ(contentOf(file), before);

    // Closing the first window frees the file.
    window.reset();
    EXPECT_FALSE(QFile::exists(LogbookFileGuard::lockFileName(file)));
    otherPrompter.clear();
    otherPrompter.queueAnswer(Prompter::Answer::No); // the save offer
    pressOpen(other, otherPrompter, file);
    EXPECT_EQ(otherPrompter.count(), 2); // save offer and file dialog, no lock question
    EXPECT_EQ(other.logbook().dieEinstellungen.speicherpfad(), file);
}

TEST_F(SharedFileTest, TheLockOfAProgramThatIsGoneIsTakenOver)
{
    // The lock file a crashed program leaves: its own format, with a process that has ended.
    const QString lockName = LogbookFileGuard::lockFileName(file);
    QByteArray content;
    {
        QLockFile probe(lockName);
        ASSERT_TRUE(probe.tryLock(0));
        content = contentOf(lockName);
    }
    content = "4194302" + content.mid(content.indexOf('\n'));
    QFile stale(lockName);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(content);
    stale.close();

    start().show();
    pressOpen(*window, prompter, file);
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(lb().alleFahrten.Count(), 3);
    EXPECT_TRUE(
        contentOf(lockName).startsWith(QByteArray::number(QCoreApplication::applicationPid())));
}

TEST_F(SharedFileTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    start().show();
    pressOpen(*window, prompter, file);
    lb().diePerson.setVorname(u"Meine"_s);

    // Only touched by another program: the content decides, so no question.
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(
        QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    prompter.clear();
    pressSave(*window);
    EXPECT_EQ(prompter.count(), 0);

    // Written by another program since the last save (same size, other content too).
    const struct
    {
        int trips;
    } others[] = { { 5 }, { 3 } };
    for (const auto &o : others) {
        OpenLogbook theirs;
        theirs.diePerson.setNachname(u"Andere"_s);
        for (int i = 0; i < o.trips; ++i)
            theirs.alleFahrten.Add(u"02.02.2008"_s, u"08:00"_s, u"02.02.2008"_s, u"09:00"_s, u"X"_s,
                u"Y"_s, u"Z"_s, u"10"_s, false, QString());
        ASSERT_TRUE(modFiles::saveFile(theirs, file, false).ok());
        const QByteArray written = contentOf(file);

        prompter.clear();
        prompter.queueAnswer(Prompter::Answer::No);
        pressSave(*window);
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_TRUE(prompter.last().text.startsWith(
            u"Die Datei wurde seit dem Öffnen geändert, vermutlich von einem anderen Programm:"_s));
        EXPECT_EQ(prompter.last().title, u"Datei geändert"_s);
        EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNoDefaultNo);
        EXPECT_EQ(contentOf(file), written);

        prompter.clear();
        prompter.queueAnswer(Prompter::Answer::Yes);
        pressSave(*window);
        EXPECT_EQ(prompter.count(), 1);
        EXPECT_NE(contentOf(file), written);
        // Our own save is the new reference.
        prompter.clear();
        pressSave(*window);
        EXPECT_EQ(prompter.count(), 0);
    }
}

TEST_F(SharedFileTest, NewAndAFailedOpenLetTheFileGo)
{
    start().show();
    pressOpen(*window, prompter, file);
    const QString lockName = LogbookFileGuard::lockFileName(file);
    ASSERT_TRUE(QFile::exists(lockName));
    prompter.queueAnswer(Prompter::Answer::No);
    onNextModal([](QDialog *d) { d->reject(); });
    press(*window, Qt::Key_N);
    EXPECT_FALSE(QFile::exists(lockName));

    pressOpen(*window, prompter, file);
    ASSERT_TRUE(QFile::exists(lockName));
    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::No);
    pressOpen(
        *window, prompter, QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/broken_bad_date.rtq"));
    EXPECT_FALSE(QFile::exists(lockName));
}

// A load that fails names its reason under the general message.
TEST_F(SharedFileTest, AFailedOpenSaysWhy)
{
    start().show();
    pressOpen(
        *window, prompter, QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/broken_bad_date.rtq"));
    ASSERT_EQ(prompter.count(), 2);
    const QString text = prompter.last().text;
    EXPECT_TRUE(text.startsWith(u"Die ausgewählte Datei ist keine gültige Rutavodatei oder konnte "
                                u"nicht gelesen werden.\r\n\r\nZeile 50: "_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"\"31.02.2007\" im Feld \"abdat\""_s)) << text.toStdString();
}

// A logbook named on the command line opens straight away, instead of the last one.
TEST_F(SharedFileTest, AFileFromTheCommandLineOpensInsteadOfTheLastOne)
{
    const QString last = writeLogbookFile(u"Letzte.rtq"_s, 5);
    OpenLogbook settings;
    settings.settingsLastOpenFile = last;
    ASSERT_TRUE(AppSettingsFile(settingsPath()).saveAppSettings(settings).ok());

    window = std::make_unique<frmMain>(prompter, clock, settingsPath(), file);
    window->show();
    EXPECT_FALSE(lb().logbookHasValues());
    EXPECT_TRUE(window->openStartFile());
    EXPECT_EQ(prompter.count(), 0);
    EXPECT_EQ(lb().alleFahrten.Count(), 3);
    EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), file);
    EXPECT_FALSE(QFile::exists(LogbookFileGuard::lockFileName(last)));
    window->close();
    window.reset();

    // Without a file argument the last logbook comes back: now the one opened.
    start();
    EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), file);
}

// The real open dialog: it starts in the folder of the last logbook and takes a name typed
// without ".rtq".
TEST_F(SharedFileTest, TheOpenDialogStartsBesideTheLastLogbookAndTakesANameWithoutExtension)
{
    OpenLogbook settings;
    settings.settingsLastOpenFile = path(u"weg.rtq"_s);
    settings.settingsDoNotOpenLastFileOnLoad = u"true"_s;
    ASSERT_TRUE(AppSettingsFile(settingsPath()).saveAppSettings(settings).ok());
    QtPrompter real;
    frmMain w(real, clock, settingsPath());
    real.setParentWidget(&w);
    w.show();

    QString startDir;
    bool typed = false;
    onNextModal([&](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(dialog, nullptr);
        startDir = dialog->directory().absolutePath();
        auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, u"Firma"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        typed = true;
        if (dialog->isVisible())
            dialog->reject();
    });
    press(w, Qt::Key_O);
    EXPECT_TRUE(typed);
    EXPECT_EQ(startDir, QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(w.logbook().dieEinstellungen.speicherpfad(), file);
    EXPECT_EQ(w.logbook().alleFahrten.Count(), 3);
}
