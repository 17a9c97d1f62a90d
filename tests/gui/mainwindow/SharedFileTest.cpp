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
#include <sys/stat.h>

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
    EXPECT_EQ(other.windowTitle(), u"Rutavo | Version 3.0 | 'Firma.rtq' (schreibgeschützt)"_s);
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
    EXPECT_EQ(other.windowTitle(), u"Rutavo | Version 3.0 | 'Kopie.rtq'"_s);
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

// The lock belongs to the file and not to the name it is opened by, and its own name stays
// within the file system's limit however long the logbook's is.
TEST_F(SharedFileTest, TheLockHoldsThroughALinkAndForTheLongestNames)
{
    const QString link = path(u"verweis.rtq"_s);
    ASSERT_TRUE(QFile::link(file, link));
    // 254 bytes each: a name of one-byte and one of two-byte characters.
    const QString longName = writeLogbookFile(QString(250, u'L') + u".rtq"_s, 2);
    const QString umlautName = writeLogbookFile(QString(125, u'ä') + u".rtq"_s, 2);
    const struct
    {
        QString first;
        QString second;
    } cases[]
        = { { link, file }, { file, link }, { longName, longName }, { umlautName, umlautName } };
    for (const auto &c : cases) {
        SCOPED_TRACE(QFileInfo(c.first).fileName().left(20).toStdString());
        prompter.clear();
        start().show();
        pressOpen(*window, prompter, c.first);
        ASSERT_EQ(prompter.count(), 1); // the file dialog, no warning
        const QFileInfo lock(LogbookFileGuard::lockFileName(c.first));
        EXPECT_TRUE(lock.exists());
        EXPECT_LE(QFile::encodeName(lock.fileName()).size(), 248);
        EXPECT_EQ(lock.absolutePath(), QFileInfo(c.second).canonicalPath());

        otherPrompter.clear();
        otherPrompter.queueAnswer(Prompter::Answer::No);
        frmMain other(otherPrompter, clock, path(u"andere.dat"_s));
        other.show();
        pressOpen(other, otherPrompter, c.second);
        ASSERT_EQ(otherPrompter.count(), 2);
        EXPECT_EQ(otherPrompter.last().title, u"Datei wird bereits verwendet"_s);
        EXPECT_FALSE(other.logbook().logbookHasValues());
        window.reset();
    }
    EXPECT_FALSE(QFile::exists(path(u".verweis.rtq.lock"_s)));
}

// A lock that names no program, or a program on another computer, cannot be checked from
// here: after a while it is offered for taking over instead of keeping the file read-only
// for ever. A fresh empty lock may be one being written: it still counts as held.
TEST_F(SharedFileTest, ALockNobodyCanVouchForIsOfferedForTakingOver)
{
    const QString lockName = LogbookFileGuard::lockFileName(file);
    QByteArray ours;
    {
        QLockFile probe(lockName);
        ASSERT_TRUE(probe.tryLock(0));
        ours = contentOf(lockName);
    }
    QList<QByteArray> otherHostLines = ours.split('\n');
    ASSERT_GE(otherHostLines.size(), 3);
    otherHostLines[2] = "anderer-rechner";
    const QByteArray otherHost = otherHostLines.join('\n');
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);

    const struct
    {
        const char *name;
        QByteArray content;
        QDateTime modified;
        bool offered;
        Prompter::Answer answer;
    } cases[] = {
        { "old empty lock, taken over", {}, old, true, Prompter::Answer::Yes },
        { "old unreadable lock, read-only", "kaputt", old, true, Prompter::Answer::No },
        { "old empty lock, cancelled", {}, old, true, Prompter::Answer::Cancel },
        { "other computer, taken over", otherHost, QDateTime::currentDateTime(), true,
            Prompter::Answer::Yes },
        { "fresh empty lock", {}, QDateTime::currentDateTime(), false, Prompter::Answer::Yes },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile lock(lockName);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(c.content);
        lock.flush(); // a write at closing would set the time anew
        ASSERT_TRUE(lock.setFileTime(c.modified, QFileDevice::FileModificationTime));
        lock.close();

        prompter.clear();
        start().show();
        prompter.queueAnswer(c.answer);
        pressOpen(*window, prompter, file);
        ASSERT_EQ(prompter.count(), 2);
        const auto &asked = prompter.last();
        const bool opened = c.answer != Prompter::Answer::Cancel;
        if (c.offered) {
            EXPECT_EQ(asked.title, u"Datei möglicherweise in Verwendung"_s);
            EXPECT_EQ(asked.buttons, Prompter::Buttons::YesNoCancel);
            EXPECT_TRUE(asked.text.startsWith(u"Die Datei „Firma.rtq“ ist als geöffnet "
                                              u"gekennzeichnet, und zwar von "_s))
                << asked.text.toStdString();
            const bool takenOver = c.answer == Prompter::Answer::Yes;
            EXPECT_EQ(lb().alleFahrten.Count(), opened ? 3 : 0);
            EXPECT_EQ(window->fileCommands().guard().isReadOnly(file), opened && !takenOver);
            EXPECT_EQ(window->windowTitle().endsWith(u"'Firma.rtq' (schreibgeschützt)"_s),
                opened && !takenOver)
                << window->windowTitle().toStdString();
            EXPECT_EQ(contentOf(lockName).startsWith(
                          QByteArray::number(QCoreApplication::applicationPid()) + '\n'),
                takenOver);
        } else {
            EXPECT_EQ(asked.title, u"Datei wird bereits verwendet"_s);
            EXPECT_TRUE(asked.text.startsWith(u"Die Datei „Firma.rtq“ ist bereits geöffnet, und "
                                              u"zwar von einem anderen Programm.\r\n"_s))
                << asked.text.toStdString();
            EXPECT_TRUE(window->fileCommands().guard().isReadOnly(file));
            EXPECT_TRUE(window->windowTitle().endsWith(u"(schreibgeschützt)"_s));
        }
        window.reset();
    }
}

// A logbook copied from another system ("FAHRTEN.RTQ") or a backup under another extension
// opens under the name given, from the open dialog as from the command line; ".rtq" is
// added only to a name that does not exist as given.
TEST_F(SharedFileTest, AnExistingFileOpensUnderItsOwnNameWhateverItsExtension)
{
    for (const QString &name : { u"FAHRTEN.RTQ"_s, u"sicher.bak"_s })
        ASSERT_TRUE(QFile::copy(file, path(name)));
    const struct
    {
        QString given;
        QString opened;
    } cases[] = {
        { path(u"FAHRTEN.RTQ"_s), path(u"FAHRTEN.RTQ"_s) },
        { path(u"sicher.bak"_s), path(u"sicher.bak"_s) },
        { path(u"Firma"_s), file },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        prompter.clear();
        start().show();
        pressOpen(*window, prompter, c.given);
        EXPECT_EQ(prompter.count(), 1);
        EXPECT_EQ(lb().alleFahrten.Count(), 3);
        EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), c.opened);
        window.reset();

        window = std::make_unique<frmMain>(prompter, clock, settingsPath(), c.given);
        window->show();
        EXPECT_TRUE(window->openStartFile());
        EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), c.opened);
        window.reset();
    }

    // The real dialog with the name typed.
    QtPrompter real;
    frmMain w(real, clock, settingsPath());
    real.setParentWidget(&w);
    w.show();
    onNextModal([&](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        auto *edit = d->findChild<QLineEdit *>(u"fileNameEdit"_s);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, u"FAHRTEN.RTQ"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        if (d->isVisible())
            d->reject();
    });
    press(w, Qt::Key_O);
    EXPECT_EQ(w.logbook().dieEinstellungen.speicherpfad(), path(u"FAHRTEN.RTQ"_s));
    EXPECT_EQ(w.logbook().alleFahrten.Count(), 3);
}

// Whatever keeps a file from opening, the window names it below its message: from the
// open command and from the command line alike.
TEST_F(SharedFileTest, AFileThatDoesNotOpenSaysWhy)
{
    const QString fifo = path(u"rohr.rtq"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString large = path(u"gross.rtq"_s);
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(modFiles::maxFileSize + 1));
    }
    const struct
    {
        QString given;
        const char *reason;
    } cases[] = {
        { path(u"fehlt"_s), "fehlt.rtq\" existiert nicht." },
        { fifo, "keine gewöhnliche Datei" },
        { dir.path(), "ist ein Ordner" },
        { large, "zu groß für ein Fahrtenbuch" },
        { QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/broken_huge_line.rtq"), "zu lang" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        for (const bool fromCommandLine : { false, true }) {
            prompter.clear();
            if (fromCommandLine) {
                window = std::make_unique<frmMain>(prompter, clock, settingsPath(), c.given);
                window->show();
                EXPECT_FALSE(window->openStartFile());
            } else {
                start().show();
                pressOpen(*window, prompter, c.given);
            }
            ASSERT_GE(prompter.count(), 1);
            const auto &shown = prompter.last();
            EXPECT_EQ(shown.title, u"Fehler"_s);
            EXPECT_TRUE(shown.text.startsWith(modFiles::notALogbookMessage() + u"\r\n\r\n"_s))
                << shown.text.toStdString();
            EXPECT_TRUE(shown.text.contains(QString::fromUtf8(c.reason)))
                << shown.text.toStdString();
            EXPECT_FALSE(lb().logbookHasValues());
            window.reset();
        }
    }
}

// A save stopped between writing its new file and putting it in place leaves that file
// beside the logbook. The next open removes it when it is older than the logbook, and
// offers it when it is newer and complete.
TEST_F(SharedFileTest, TheNewFileOfAnInterruptedSaveIsOfferedOrRemoved)
{
    QDateTime saved;
    const auto leftover = [&](const QString &name, int trips, qint64 secs, bool cut = false) {
        const QString written = writeLogbookFile(u"x.tmp"_s, trips);
        QByteArray bytes = contentOf(written);
        QFile::remove(written);
        if (cut)
            bytes.chop(bytes.size() / 2);
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush(); // a write at closing would set the time anew
        EXPECT_TRUE(f.setFileTime(saved.addSecs(secs), QFileDevice::FileModificationTime));
        return bytes;
    };
    const struct
    {
        Prompter::Answer answer;
        int trips; // in the logbook opened
        bool newerKept;
    } cases[] = {
        { Prompter::Answer::Yes, 5, false },
        { Prompter::Answer::No, 3, false },
        { Prompter::Answer::Cancel, 3, true },
    };
    for (const auto &c : cases) {
        saved = QFileInfo(file).lastModified();
        const QByteArray before = contentOf(file);
        const QByteArray newer = leftover(u"Firma.rtq.k3x9qa"_s, 5, 60);
        leftover(u"Firma.rtq.a1b2c3"_s, 4, -60);
        leftover(u"Firma.rtq.zzzzz9"_s, 6, 90, true);
        leftover(u"Andere.rtq.k3x9qa"_s, 2, 60);
        leftover(u"Firma.rtq.sicher1"_s, 2, 60);

        prompter.clear();
        start().show();
        prompter.queueAnswer(c.answer);
        pressOpen(*window, prompter, file);
        ASSERT_EQ(prompter.count(), 2);
        EXPECT_EQ(prompter.last().title, u"Unterbrochenes Speichern"_s);
        EXPECT_TRUE(prompter.last().text.startsWith(
            u"Eine unvollständig gespeicherte Fassung von „Firma.rtq“ wurde gefunden:\r\n"_s
            + path(u"Firma.rtq.k3x9qa"_s)))
            << prompter.last().text.toStdString();
        EXPECT_EQ(lb().alleFahrten.Count(), c.trips);
        EXPECT_EQ(contentOf(file), c.answer == Prompter::Answer::Yes ? newer : before);
        EXPECT_EQ(QFile::exists(path(u"Firma.rtq.k3x9qa"_s)), c.newerKept);
        EXPECT_FALSE(QFile::exists(path(u"Firma.rtq.a1b2c3"_s)));
        EXPECT_FALSE(QFile::exists(path(u"Firma.rtq.zzzzz9"_s)));
        EXPECT_TRUE(QFile::exists(path(u"Andere.rtq.k3x9qa"_s)));
        EXPECT_TRUE(QFile::exists(path(u"Firma.rtq.sicher1"_s)));
        window.reset();
        QFile::remove(path(u"Firma.rtq.k3x9qa"_s));
        if (c.answer == Prompter::Answer::Yes)
            file = writeLogbookFile(u"Firma.rtq"_s, 3);
    }
}
