/*
 * Tests the application settings dialog by building frmAppSettings over the fixture's OpenLogbook,
 * a ScriptedPrompter and a settings path in a temporary folder, and then driving its button groups
 * and check box, which are found by object name. Each test sets the five text-valued logbook
 * members before it constructs the dialog, because the controls take their state from them when
 * the dialog opens. It then presses Ok (Command2), Cancel (Command1) or Escape. Afterwards it
 * checks the members, the settings file, the calls the RecordingListener records and the prompts
 * the ScriptedPrompter records.
 */
#include "DialogTestHelpers.h"
#include "RecordingListener.h"
#include "ScriptedPrompter.h"
#include "model/OpenLogbook.h"
#include "settings/frmAppSettings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The five settings as the dialog sees them, in the order of its frames.
struct Five
{
    // Kept as text because the logbook members are text, which lets the cases feed spellings the
    // dialog must treat as off, such as "TRUE" or " 1".
    QString noLoadLastFile, privateActive, suppressTime, sortAsc, zweckAdd;
    // The defaulted equality compares all five strings, so one EXPECT_EQ checks a whole snapshot.
    bool operator==(const Five &) const = default;
};

class AppSettingsDialog : public ::testing::Test
{
protected:
    // Members are built in declaration order and listener comes before logbook, so the pointer
    // handed over here refers to an object that already exists.
    AppSettingsDialog()
        : logbook(&listener)
    {
        // The file does not exist yet, so tests can tell whether the dialog wrote it at all.
        path = dir.filePath(u"regval_7.dat"_s);
        // The dialog has no control for these two values, yet they must appear in the written file
        // as "print=70" and "lastOpenFile=…".
        logbook.printSetting = u"70"_s;
        logbook.settingsLastOpenFile = u"/home/u/auto.rtq"_s;
    }

    Five members() const
    {
        // Reads the members in the same order as the Five fields, so the result compares directly
        // against a Five literal.
        return { logbook.settingsDoNotOpenLastFileOnLoad, logbook.settingsNewEntryPrivateActive,
            logbook.settingsSuppressEnterTime, logbook.settingsSortOrderAscending,
            logbook.settingsNewRueckfahrtAddZweckType };
    }
    void setMembers(const Five &f)
    {
        logbook.settingsDoNotOpenLastFileOnLoad = f.noLoadLastFile;
        logbook.settingsNewEntryPrivateActive = f.privateActive;
        logbook.settingsSuppressEnterTime = f.suppressTime;
        logbook.settingsSortOrderAscending = f.sortAsc;
        logbook.settingsNewRueckfahrtAddZweckType = f.zweckAdd;
    }
    // Gives an empty array when the file is missing, so a later contains() check fails cleanly
    // instead of aborting the test.
    QByteArray fileContent() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    RecordingListener listener;
    OpenLogbook logbook;
    ScriptedPrompter prompter;
};

// Checked options as (openLastFile, privat, enterTime, sortAscending, addZweck).
QList<int> controls(const frmAppSettings &dlg)
{
    // Maps all five controls to integers so one list comparison covers them. The check box becomes
    // 1 or 0. For optPrivat, id 0 means privateActive "true" and id 1 means off, which is the
    // reverse of the other groups.
    return { child<QButtonGroup>(dlg, "optOpenLastFile")->checkedId(),
        child<QButtonGroup>(dlg, "optPrivat")->checkedId(),
        child<QCheckBox>(dlg, "chkEnterTime")->isChecked() ? 1 : 0,
        child<QButtonGroup>(dlg, "optSortAscending")->checkedId(),
        child<QButtonGroup>(dlg, "optAddZweck")->checkedId() };
}

TEST_F(AppSettingsDialog, ControlsFollowTheMembersOnOpen)
{
    struct Case
    {
        Five members;
        QList<int> controls;
    };
    // The empty case shows the inversion: every member is "" and yet optPrivat reports 1, because
    // its id 1 is the off option. The last case shows that " 1" with a leading space does not
    // select option 1.
    const Case cases[] = {
        { {},
            { 0, 1, 0, 0,
                0 } }, // no settings file: every yes/no setting off, first return-trip option
        { { u"true"_s, u"true"_s, u"true"_s, u"true"_s, u"1"_s }, { 1, 0, 1, 1, 1 } },
        { { u"false"_s, u"false"_s, u"false"_s, u"false"_s, u"2"_s }, { 0, 1, 0, 0, 2 } },
        // Only the exact lower-case "true" is on; unknown zweckAdd values show the first option.
        { { u"TRUE"_s, u"True"_s, u"1"_s, u"yes"_s, u"7"_s }, { 0, 1, 0, 0, 0 } },
        { { u"true"_s, u""_s, u""_s, u"true"_s, u" 1"_s }, { 1, 1, 0, 1, 0 } },
    };
    for (const Case &c : cases) {
        setMembers(c.members);
        frmAppSettings dlg(logbook, prompter, path);
        // Streams zweckAdd with a failure so the failing case can be identified.
        EXPECT_EQ(controls(dlg), c.controls) << c.members.zweckAdd.toStdString();
    }
}

// When nothing is touched, empty members come back as "false" and "0". The listener sees exactly
// one sort, no prompt appears, and the logbook's change flag stays unset because these settings
// are not logbook data.
TEST_F(AppSettingsDialog, OkWithoutChangeNormalisesTheValuesSortsAndWritesTheFile)
{
    frmAppSettings dlg(logbook, prompter, path);
    dlg.show();
    // Command2 is the Ok button in this dialog.
    QTest::mouseClick(child<QPushButton>(dlg, "Command2"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(members(), (Five { u"false"_s, u"false"_s, u"false"_s, u"false"_s, u"0"_s }));
    EXPECT_EQ(listener.calls, QStringList { u"sort"_s });
    const QByteArray file = fileContent();
    // Each line ends in CRLF, except enterTime, which is checked without a terminator.
    for (const char *line :
        { "print=70\r\n", "private=false\r\n", "sortAsc=false\r\n", "zweckAdd=0\r\n",
            "noLoadLastFile=false\r\n", "lastOpenFile=/home/u/auto.rtq\r\n", "enterTime=false" })
        EXPECT_TRUE(file.contains(line)) << line;
    EXPECT_EQ(prompter.count(), 0);
    EXPECT_FALSE(logbook.globalHasChanged);
}

// Each control is set to the opposite of its default. Button 1 of optOpenLastFile and button 0 of
// optPrivat both stand for "true".
TEST_F(AppSettingsDialog, OkStoresEveryChangedControl)
{
    frmAppSettings dlg(logbook, prompter, path);
    dlg.show();
    clickIndicator(child<QButtonGroup>(dlg, "optOpenLastFile")->button(1));
    clickIndicator(child<QButtonGroup>(dlg, "optPrivat")->button(0));
    clickIndicator(child<QCheckBox>(dlg, "chkEnterTime"));
    clickIndicator(child<QButtonGroup>(dlg, "optSortAscending")->button(1));
    clickIndicator(child<QButtonGroup>(dlg, "optAddZweck")->button(2));
    QTest::mouseClick(child<QPushButton>(dlg, "Command2"), Qt::LeftButton);
    EXPECT_EQ(members(), (Five { u"true"_s, u"true"_s, u"true"_s, u"true"_s, u"2"_s }));
    EXPECT_TRUE(fileContent().contains("sortAsc=true\r\n"));
    EXPECT_TRUE(fileContent().contains("zweckAdd=2\r\n"));
    EXPECT_EQ(listener.calls, QStringList { u"sort"_s });
    EXPECT_FALSE(logbook.globalHasChanged);
}

TEST_F(AppSettingsDialog, CancelAndEscapeAfterChangingEverythingKeepMembersAndFile)
{
    // The values "x" and "" show that even values the dialog would normalise survive unchanged
    // when the dialog is rejected.
    const Five before { u"true"_s, u"x"_s, u""_s, u"false"_s, u"1"_s };
    for (bool escape : { false, true }) {
        setMembers(before);
        frmAppSettings dlg(logbook, prompter, path);
        dlg.show();
        // The controls are set in code rather than clicked; on reject they still must not reach
        // the members.
        child<QButtonGroup>(dlg, "optOpenLastFile")->button(0)->setChecked(true);
        child<QButtonGroup>(dlg, "optPrivat")->button(0)->setChecked(true);
        child<QCheckBox>(dlg, "chkEnterTime")->setChecked(true);
        child<QButtonGroup>(dlg, "optSortAscending")->button(1)->setChecked(true);
        child<QButtonGroup>(dlg, "optAddZweck")->button(2)->setChecked(true);
        if (escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(dlg, "Command1"), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(members(), before);
        // Rejecting the dialog writes no settings file.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(listener.calls.isEmpty());
    }
}

TEST_F(AppSettingsDialog, AFailedWriteIsReportedAndTheSettingsStillApply)
{
    // A plain file named "keinordner" makes the path below name a directory that cannot exist, so
    // the write fails.
    QFile blocker(dir.filePath(u"keinordner"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    frmAppSettings dlg(logbook, prompter, dir.filePath(u"keinordner/regval_7.dat"_s));
    dlg.show();
    clickIndicator(child<QButtonGroup>(dlg, "optSortAscending")->button(1));
    QTest::mouseClick(child<QPushButton>(dlg, "Command2"), Qt::LeftButton);
    // The failure produces exactly one warning. The new sort order is still applied and sorted,
    // and the dialog still closes.
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_TRUE(
        prompter.last().text.startsWith(u"Die Einstellungen konnten nicht gespeichert werden."_s));
    EXPECT_EQ(prompter.last().title, u"Fehler"_s);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(logbook.settingsSortOrderAscending, u"true"_s);
    EXPECT_EQ(listener.calls, QStringList { u"sort"_s });
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(AppSettingsDialog, CaptionsAndOptionOrder)
{
    frmAppSettings dlg(logbook, prompter, path);
    EXPECT_EQ(dlg.windowTitle(), u"Einstellungen"_s);
    EXPECT_EQ(child<QPushButton>(dlg, "Command2")->text(), u"&Ok"_s);
    EXPECT_EQ(child<QPushButton>(dlg, "Command1")->text(), u"&Abbrechen"_s);
    EXPECT_EQ(child<QButtonGroup>(dlg, "optPrivat")->button(0)->text(), u"privat"_s);
    EXPECT_EQ(child<QButtonGroup>(dlg, "optPrivat")->button(1)->text(), u"geschäftlich"_s);
    // "geschäftlich" stands above "privat".
    dlg.show();
    // A smaller y is higher on the screen. The show() call above lets the layout place the buttons
    // before positions are compared.
    EXPECT_LT(child<QButtonGroup>(dlg, "optPrivat")->button(1)->y(),
        child<QButtonGroup>(dlg, "optPrivat")->button(0)->y());
    EXPECT_EQ(child<QButtonGroup>(dlg, "optAddZweck")->button(0)->text(),
        u"Der Inhalt von Feld \"Zweck\" ebenfalls übernommen werden, ergänzt um den Zusatz \"(Rückfahrt)\""_s);
    EXPECT_EQ(
        child<QCheckBox>(dlg, "chkEnterTime")->text(), u"Eingabe der Uhrzeit nicht erforderlich"_s);
}

} // namespace
