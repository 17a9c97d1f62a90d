/*
 * Tests importing trip templates from another logbook file through frmVorlagenImport and the
 * showVorlagenImport command. importThroughDialog opens the dialog with one scripted file answer,
 * presses cmdImport and returns what was asked: the open-file question, then at most one message.
 * The fixture gives each test a logbook with a surname and one template "Messe" and a temporary
 * folder for the source files. The tests check which names are added and which templates are kept,
 * the message for each outcome, how file names with and without an extension are read, and the
 * command's refusal when there is no keeper data. One test uses QtPrompter so that a real
 * QFileDialog opens.
 */
#include "LogbookFixture.h"
#include "ModalWatcher.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "import/VorlagenImport.h"
#include "import/frmVorlagenImport.h"
#include "mainwindow/QtPrompter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Icon = Prompter::Icon;
using Kind = ScriptedPrompter::Asked::Kind;
using Vorlagen = QList<QPair<QString, QString>>;

// Used below for a file that has every block but a template name that occurs twice.
const QString kUnreadable = QStringLiteral(
    "Die ausgewählte Datei ist keine gültige Rutavodatei oder konnte nicht gelesen werden.");

QString name(const char *s)
{
    return QString::fromUtf8(s);
}

QStringList namesOf(const FahrtVorlagen &v)
{
    return v.getVorlagenNamen();
}

// Opens the import dialog on `lb`, chooses `chosen` in the file dialog and presses the
// import button; returns the questions asked.
QList<ScriptedPrompter::Asked> importThroughDialog(OpenLogbook &lb, std::optional<QString> chosen)
{
    // A fresh prompter for each call means asked() holds only this import's questions.
    ScriptedPrompter prompter;
    prompter.queueFile(std::move(chosen));
    frmVorlagenImport dialog(lb, prompter);
    dialog.show();
    auto *import = dialog.findChild<QPushButton *>(QStringLiteral("cmdImport"));
    EXPECT_NE(import, nullptr);
    // When the button is missing, the failed EXPECT above is reported and no click is made.
    if (import)
        QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible()) << "the dialog closes after every import";
    return prompter.asked();
}

class VorlagenImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A surname alone counts as keeper data, and "Messe" with its own purpose is the template
        // every import meets again.
        lb.diePerson.setNachname(QStringLiteral("Muster"));
        addVorlage(lb, name("Messe"), name("eigener Zweck"));
    }
    QString file(const char *fileName) const { return dir.filePath(name(fileName)); }

    QTemporaryDir dir;
    OpenLogbook lb;
};

TEST_F(VorlagenImportTest, AddsTheNewNamesAndKeepsExistingTemplates)
{
    ASSERT_TRUE(writeLogbookWithVorlagen(file("andere.rtq"),
        Vorlagen { { name("Kunde"), name("Besuch") }, { name("Messe"), name("fremder Zweck") },
            { name("Bank"), name("Einzahlung") } }));
    // Of the three templates, "Messe" already exists, so 2 are imported.
    const auto asked = importThroughDialog(lb, file("andere.rtq"));

    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].kind, Kind::Open);
    EXPECT_EQ(asked[0].title, name("Fahrtvorlagen aus Rutavodatei importieren"));
    EXPECT_EQ(asked[0].filter, name("Rutavodateien (*.rtq)"));
    EXPECT_EQ(asked[0].text, QString());
    EXPECT_EQ(
        asked[1].text, name("Es wurden 2 Fahrtvorlage(n) aus der gewählten Datei importiert."));
    EXPECT_EQ(asked[1].title, name("Import erfolgreich"));
    EXPECT_EQ(asked[1].icon, Icon::Information);

    EXPECT_EQ(
        namesOf(lb.alleVorlagen), (QStringList { name("Messe"), name("Kunde"), name("Bank") }));
    EXPECT_EQ(lb.alleVorlagen.Item(name("Messe"))->zweck(), name("eigener Zweck"));
    EXPECT_EQ(lb.alleVorlagen.Item(name("Bank"))->zweck(), name("Einzahlung"));
    EXPECT_TRUE(lb.globalHasChanged) << "imported templates are unsaved work";
}

// The outcomes that add nothing, each with its message; the open logbook stays as it was.
TEST_F(VorlagenImportTest, OutcomesThatAddNothing)
{
    // The logbook's own file holds only templates that already exist.
    ASSERT_TRUE(writeLogbook(lb, file("eigene.rtq")));
    ASSERT_TRUE(writeLogbookWithVorlagen(file("leer.rtq"), {}));
    ASSERT_TRUE(
        writeScrambledLines(file("kaputt.rtq"), { name("[settings]"), name("nur ein Block") }));
    // Passes the block check, but a template name occurs twice.
    const QString vorlage = name("id=Neu|abdat=00:00:00|abort=A|abzeit=|andat=00:00:00|anort=B|"
                                 "anzeit=|priv=0|entf=1|zweck=Z");
    // Each section name opens and closes its block, so the file passes the block check and then
    // fails on the template line that occurs twice.
    const QStringList doppelt = { name("[settings]"),
        name("profmod=0|beschreibung=|diaetab=0|diaetabh=0|diaethber=0"), name("[settings]"),
        name("[person]"), name("firma=|vorname=|nachname=X|plz=|ort=|land=|tel="), name("[person]"),
        name("[car]"), name("id=|anfkm=|ausgDat=|ausBeh=|standard=0|kennzeichen=|zulDat="),
        name("[car]"), name("[templates]"), vorlage, vorlage, name("[templates]"),
        name("[voyages]"), name("[voyages]") };
    ASSERT_TRUE(writeScrambledLines(file("doppelt.rtq"), doppelt));

    // A file that does not read shows its reason below the message.
    struct Case
    {
        QString chosen;
        QString text;
        QString title;
        Icon icon;
        const char *reason = nullptr;
    };
    // Used by the three cases that fail before any template is read.
    const QString notALogbook = name("Die ausgewählte Datei ist keine gültige Rutavodatei.\r\nDie "
                                     "Datei konnte nicht geöffnet werden.");
    const Case cases[] = {
        { file("eigene.rtq"),
            name("Die ausgewählte Datei beinhaltet lediglich bereits vorhandene Fahrtvorlagen. Es "
                 "wurden keine neuen Fahrtvorlagen importiert."),
            name("Keine neuen Fahrtvorlagen gefunden"), Icon::Warning },
        { file("leer.rtq"),
            name("Die ausgewählte Datei beinhaltet keine Fahrtvorlagen. Es wurden keine "
                 "Fahrtvorlagen importiert."),
            name("Keine Fahrtvorlagen gefunden"), Icon::Warning },
        { file("kaputt.rtq"), notALogbook, name("Fehler"), Icon::Warning,
            "es fehlen die Abschnitte" },
        { file("fehlt.rtq"), notALogbook, name("Fehler"), Icon::Warning, "existiert nicht." },
        { dir.path(), notALogbook, name("Fehler"), Icon::Warning, "ist ein Ordner" },
        { file("doppelt.rtq"), kUnreadable, name("Fehler"), Icon::Warning,
            "Die Fahrtvorlage \"Neu\" kommt mehrfach vor." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const auto asked = importThroughDialog(lb, c.chosen);
        ASSERT_EQ(asked.size(), 2);
        if (c.reason) {
            // The reason follows the message after a blank line, that is, two CRLFs.
            EXPECT_TRUE(asked[1].text.startsWith(c.text + QStringLiteral("\r\n\r\n")))
                << asked[1].text.toStdString();
            EXPECT_TRUE(asked[1].text.contains(name(c.reason))) << asked[1].text.toStdString();
        } else {
            EXPECT_EQ(asked[1].text, c.text);
        }
        EXPECT_EQ(asked[1].title, c.title);
        EXPECT_EQ(asked[1].icon, c.icon);
        // The same lb is used for every case, so a case that added a name or set the change flag
        // would show up here and in all later cases.
        EXPECT_EQ(namesOf(lb.alleVorlagen), QStringList { name("Messe") });
        EXPECT_FALSE(lb.globalHasChanged);
    }
}

// A file that exists under the name given is read as it is, whatever its extension.
TEST_F(VorlagenImportTest, AnExistingNameIsReadAsItIs)
{
    // Each file carries a template named after the file itself, so each iteration brings a new
    // name.
    for (const char *fileName : { "KOPIE.RTQ", "sicher.bak" }) {
        SCOPED_TRACE(fileName);
        ASSERT_TRUE(writeLogbookWithVorlagen(
            file(fileName), Vorlagen { { name(fileName), name("Besuch") } }));
        const auto asked = importThroughDialog(lb, file(fileName));
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[1].title, name("Import erfolgreich"));
        EXPECT_TRUE(lb.alleVorlagen.vorlageExists(name(fileName)));
    }
}

TEST_F(VorlagenImportTest, ANameWithoutExtensionReadsTheRtqFile)
{
    ASSERT_TRUE(writeLogbookWithVorlagen(
        file("andere.rtq"), Vorlagen { { name("Kunde"), name("Besuch") } }));
    // A name without an extension is read from "andere.rtq".
    const auto asked = importThroughDialog(lb, file("andere"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].title, name("Import erfolgreich"));
    EXPECT_TRUE(lb.alleVorlagen.vorlageExists(name("Kunde")));
}

// The real file dialog: it starts in the open logbook's folder and takes a typed name
// without ".rtq".
TEST_F(VorlagenImportTest, TheRealFileDialogTakesATypedNameWithoutExtension)
{
    ASSERT_TRUE(writeLogbookWithVorlagen(
        file("andere.rtq"), Vorlagen { { name("Kunde"), name("Besuch") } }));
    // The save path places the open logbook in the temporary folder, which is where the file
    // dialog should start.
    lb.dieEinstellungen.setSpeicherpfad(file("eigene.rtq"));
    QtPrompter prompter;
    frmVorlagenImport dialog(lb, prompter);
    prompter.setParentWidget(&dialog);
    dialog.show();

    QString startDir;
    QString reported;
    // resultBox is created only inside the file dialog callback, so it watches for the dialog that
    // appears after the file choice, the result message.
    std::optional<ModalWatcher> resultBox;
    ModalWatcher fileDialog([&](QDialog &d) {
        auto *chooser = qobject_cast<QFileDialog *>(&d);
        ASSERT_NE(chooser, nullptr);
        startDir = chooser->directory().absolutePath();
        auto *edit = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        resultBox.emplace([&reported](QDialog &box) {
            // Only a QMessageBox is recorded, by its window title.
            if (auto *m = qobject_cast<QMessageBox *>(&box))
                reported = m->windowTitle();
        });
        QTest::keyClicks(edit, QStringLiteral("andere"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdImport")), Qt::LeftButton);
    // Both sides go through absolute paths, so the two spellings of the folder compare alike.
    EXPECT_EQ(startDir, QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(reported, name("Import erfolgreich"));
    EXPECT_TRUE(lb.alleVorlagen.vorlageExists(name("Kunde")));
}

TEST_F(VorlagenImportTest, CancelledFileChoiceClosesWithoutMessage)
{
    // Cancelling the file choice leaves only the open question and no message.
    const auto asked = importThroughDialog(lb, std::nullopt);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, Kind::Open);
    EXPECT_EQ(namesOf(lb.alleVorlagen), QStringList { name("Messe") });
}

TEST(VorlagenImportCommand, RefusesAnEmptyLogbookAndOpensOnceKeeperDataExist)
{
    OpenLogbook lb;
    ScriptedPrompter prompter;
    {
        // The inner scope ends this watcher before the second one is made.
        ModalWatcher watcher([](QDialog &) {});
        showVorlagenImport(lb, prompter, nullptr);
        EXPECT_TRUE(watcher.seen().isEmpty());
    }
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        name("Es können keine Fahrtvorlagen importiert werden, da zur Zeit keine Datei geöffnet "
             "ist.\r\n"
             "Öffnen Sie zunächst die Datei, in die die Fahrtevorlagen importiert werden sollen."));
    EXPECT_EQ(prompter.last().title, name("Import nicht möglich"));
    // The refusal uses the information icon, not a warning.
    EXPECT_EQ(prompter.last().icon, Icon::Information);

    // Adding a surname gives the logbook keeper data, so the same call now opens the dialog.
    lb.diePerson.setNachname(QStringLiteral("Muster"));
    // The refusal is cleared, so the count below covers only the second call.
    prompter.clear();
    QString caption;
    ModalWatcher watcher([&caption](QDialog &d) {
        caption = d.windowTitle();
        auto *cancel = d.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    showVorlagenImport(lb, prompter, nullptr);
    EXPECT_EQ(watcher.seen(), name("frmVorlagenImport"));
    EXPECT_EQ(caption, name("Fahrtvorlagen Importieren"));
    EXPECT_EQ(prompter.count(), 0);
}

} // namespace
