/*
 * Drives the main window's trip commands that open frmEnterFahrt: new trip, edit, duplicate and
 * trip series. They are reached through actions, the list's keyboard and mouse, and direct calls.
 * Before a command runs, onEntryDialog registers a handler for the next modal dialog. That handler
 * notes the title, editFahrtKey and multipleFahrten while the dialog is open, performs the test's
 * action, and cancels if the dialog is still showing. Each test then checks the logbook, the list
 * rows, the prompter and the change flag, including the professional mode's refusals and the popup
 * items' enabled state.
 */
#include "../mainwindow/MainWindowFixture.h"
#include "entry/DatePicker.h"
#include "entry/frmEnterFahrt.h"
#include "grid/GridView.h"
#include "mainwindow/TripCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TripCommandsEntryTest : public MainWindowTest
{
protected:
    // A widget of the entry dialog by its object name.
    template <class T> static T *field(const QWidget &dlg, const char *name)
    {
        // Same lookup as EntryFixture::widget, repeated because this fixture derives from
        // MainWindowTest; a miss is a non-fatal failure.
        T *found = dlg.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Runs `act` on the entry dialog once it is open; records what it saw at opening.
    void onEntryDialog(std::function<void(frmEnterFahrt &)> act)
    {
        // The snapshots are taken inside the handler because the logbook members change again once
        // the dialog closes, as the series test shows for multipleFahrten. Cancelling a dialog the
        // action left open lets the command that opened it return.
        onNextModal([this, act](QDialog *d) {
            auto *dlg = qobject_cast<frmEnterFahrt *>(d);
            // Any other kind of modal dialog fails here, and the ASSERT leaves only the handler.
            ASSERT_NE(dlg, nullptr);
            seenTitle = dlg->windowTitle();
            seenKey = lb().editFahrtKey;
            seenMulti = lb().multipleFahrten;
            act(*dlg);
            if (dlg->isVisible())
                field<QPushButton>(*dlg, "cancel")->click();
        });
    }

    QString seenTitle;
    QString seenKey;
    bool seenMulti = false;
};

TEST_F(TripCommandsEntryTest, EntryCommandsAreEnabled)
{
    start();
    const frmMain::Commands &c = window->commands();
    for (const QAction *a : { c.newFahrt, c.editFahrt, c.duplicateFahrt, c.newFahrtenreihe,
             window->popupItems().newFahrt })
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(TripCommandsEntryTest, NewTripFromTheMenuReachesTheList)
{
    startWithTrips();
    // A leftover key is set first; an empty seenKey then shows that the new-trip command cleared
    // it before the dialog opened.
    lb().editFahrtKey = u"stale"_s;
    onEntryDialog([](frmEnterFahrt &d) {
        field<QLineEdit>(d, "abfahrtsort")->setText(u"Bonn"_s);
        field<QLineEdit>(d, "ankunftsort")->setText(u"Köln"_s);
        field<QLineEdit>(d, "fahrtzweck")->setText(u"Kunde"_s);
        field<QLineEdit>(d, "entfernung")->setText(u"30"_s);
        // Only these fields are filled; all the others keep what the dialog put there on opening.
        field<QComboBox>(d, "ankunftszeit")->setEditText(u"13:00"_s);
        field<QPushButton>(d, "ok")->click();
    });
    window->commands().newFahrt->trigger();

    EXPECT_EQ(seenTitle, u"Neue Fahrt eingeben..."_s);
    EXPECT_EQ(seenKey, QString());
    EXPECT_FALSE(seenMulti);
    EXPECT_EQ(prompter.count(), 0);
    ASSERT_EQ(lb().alleFahrten.Count(), 3);
    // The new trip gets key 3 after the two existing ones. Row 0 holds no trip, since selecting it
    // gives the choose-a-trip message further down, hence the >= 1.
    EXPECT_GE(list().rowOfKey(u"3"_s), 1);
    EXPECT_EQ(lb().alleFahrten.Item(3)->abfahrtsdatum(), u"05.01.2008"_s); // today of the clock
    EXPECT_TRUE(lb().globalHasChanged);
    EXPECT_EQ(lb().editFahrtKey, QString());
}

TEST_F(TripCommandsEntryTest, OpeningAndClosingCountsAsAChange)
{
    startWithTrips();
    // Cancelling without any input still sets the change flag and adds no trip.
    onEntryDialog([](frmEnterFahrt &) {});
    window->tripCommands().showEntryDialog(false);
    EXPECT_TRUE(lb().globalHasChanged);
    EXPECT_EQ(lb().alleFahrten.Count(), 2);
}

TEST_F(TripCommandsEntryTest, SeriesOpensTheSeriesUse)
{
    startWithTrips();
    onEntryDialog([](frmEnterFahrt &) {});
    window->commands().newFahrtenreihe->trigger();
    EXPECT_EQ(seenTitle, u"Neue Fahrtenreihe erstellen..."_s);
    EXPECT_TRUE(seenMulti);
    EXPECT_FALSE(lb().multipleFahrten); // reset when the dialog closed
}

TEST_F(TripCommandsEntryTest, ProfessionalModeRefusesTheSeries)
{
    startWithTrips(true);
    // The refusal comes as a question. Answering No opens no dialog and leaves multipleFahrten
    // false, yet the change flag is set.
    prompter.queueAnswer(Prompter::Answer::No);
    window->tripCommands().showEntryDialog(true);
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().title, u"Nicht verfügbar"_s);
    EXPECT_TRUE(prompter.last().text.startsWith(
        u"Im Modus 'Professionell' steht die Funktion der Fahrtenreihen nicht zur Verfügung.\r\n\r\n"_s));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(lb().multipleFahrten);
    EXPECT_TRUE(lb().globalHasChanged);
}

TEST_F(TripCommandsEntryTest, ProfessionalModeRefusesEditAndDuplicateOfADeletedTrip)
{
    startWithTrips(true);
    // In professional mode the removed trip stays as a deleted row that can still be selected.
    lb().alleFahrten.Remove(u"1"_s);
    const struct
    {
        std::function<void()> command;
        QString message;
    } cases[] = {
        { [this] { window->tripCommands().editSelectedFahrt(); },
            u"Eine gelöschte Fahrt kann nicht bearbeitet werden"_s },
        { [this] { window->tripCommands().duplicateSelectedFahrt(); },
            u"Eine gelöschte Fahrt kann nicht dupliziert werden"_s },
    };
    for (const auto &c : cases) {
        prompter.clear();
        // The flag is reset for each case, so each command has to set it on its own.
        lb().globalHasChanged = false;
        selectKey(u"1"_s);
        c.command();
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_EQ(prompter.last().text, c.message);
        EXPECT_EQ(prompter.last().title, u"Nicht möglich"_s);
        EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
        EXPECT_TRUE(lb().globalHasChanged);
        EXPECT_EQ(lb().editFahrtKey, QString());
    }
}

TEST_F(TripCommandsEntryTest, EditAndDuplicateOnAnEmptyListDoNothing)
{
    // With no trips both commands return at once: no prompt and, unlike opening the dialog, no
    // change flag.
    start();
    window->tripCommands().editSelectedFahrt();
    window->tripCommands().duplicateSelectedFahrt();
    EXPECT_EQ(prompter.count(), 0);
    EXPECT_FALSE(lb().globalHasChanged);
}

TEST_F(TripCommandsEntryTest, EditWithoutASelectedTripAsksToChooseOne)
{
    startWithTrips();
    // Row 0 holds no trip, so edit asks for a selection.
    list().selectRow(0);
    window->tripCommands().editSelectedFahrt();
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        u"Bitte wählen Sie zunächst die Fahrt aus, die bearbeitet werden soll."_s);
    EXPECT_EQ(prompter.last().title, u"Fehleingabe"_s);
}

class EditFromTheList : public TripCommandsEntryTest, public ::testing::WithParamInterface<bool>
{
};

// Enter in the list edits; in a professional logbook the old row stays struck through.
TEST_P(EditFromTheList, EnterEditsTheSelectedTrip)
{
    // In both modes, editing leaves the old trip 1 marked deleted and appends the edited one as
    // key 3; only the professional list still shows key 1.
    const bool prof = GetParam();
    startWithTrips(prof);
    selectKey(u"1"_s);
    onEntryDialog([](frmEnterFahrt &d) {
        field<QLineEdit>(d, "fahrtzweck")->setText(u"Geändert"_s);
        field<QComboBox>(d, "ankunftszeit")->setEditText(u"09:00"_s);
        field<QPushButton>(d, "ok")->click();
    });
    GridView &view = list().view();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Return);

    EXPECT_EQ(seenTitle, u"Fahrt bearbeiten"_s);
    EXPECT_EQ(seenKey, u"1"_s);
    EXPECT_TRUE(lb().globalHasChanged);
    ASSERT_EQ(lb().alleFahrten.Count(), 3);
    EXPECT_TRUE(lb().alleFahrten.Item(1)->bolIsDeleted());
    EXPECT_EQ(lb().alleFahrten.Item(3)->zweck(), u"Geändert"_s);
    EXPECT_GE(list().rowOfKey(u"3"_s), 1);
    EXPECT_EQ(list().rowOfKey(u"1"_s) >= 1, prof);
    EXPECT_EQ(lb().editFahrtKey, QString());
}

// Names the two instances after the mode instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Modes, EditFromTheList, ::testing::Values(false, true),
    [](const auto &p) { return p.param ? "Professional" : "Standard"; });

TEST_F(TripCommandsEntryTest, DoubleClickCountsAsAChangeAndEdits)
{
    startWithTrips();
    selectKey(u"2"_s);
    onEntryDialog([](frmEnterFahrt &) {});
    GridView &view = list().view();
    // The double click lands in the centre of the current cell, so it hits the selected trip 2.
    QTest::mouseDClick(
        view.viewport(), Qt::LeftButton, {}, view.visualRect(view.currentIndex()).center());
    EXPECT_EQ(seenKey, u"2"_s);
    EXPECT_TRUE(lb().globalHasChanged);
}

TEST_F(TripCommandsEntryTest, DuplicateAddsANewTripAndKeepsTheSource)
{
    startWithTrips();
    selectKey(u"2"_s);
    QString fieldsAtOpen;
    onEntryDialog([&fieldsAtOpen](frmEnterFahrt &d) {
        // Read while the dialog is open: the copy is prefilled from the source, 25 km.
        fieldsAtOpen = field<QLineEdit>(d, "entfernung")->text();
        field<QComboBox>(d, "ankunftszeit")->setEditText(u"09:00"_s);
        field<QPushButton>(d, "ok")->click();
    });
    window->commands().duplicateFahrt->trigger();

    EXPECT_EQ(seenTitle, u"Fahrt bearbeiten"_s);
    EXPECT_EQ(seenKey, QString()); // emptied by the dialog at load
    EXPECT_EQ(fieldsAtOpen, u"25"_s);
    ASSERT_EQ(lb().alleFahrten.Count(), 3);
    // Unlike edit, duplicate leaves the source trip undeleted; the copy takes its distance and
    // date.
    EXPECT_FALSE(lb().alleFahrten.Item(2)->bolIsDeleted());
    EXPECT_EQ(lb().alleFahrten.Item(3)->entfernung(), u"25"_s);
    EXPECT_EQ(lb().alleFahrten.Item(3)->abfahrtsdatum(), u"02.01.2008"_s);
}

TEST_F(TripCommandsEntryTest, PopupOffersEditAndDuplicateForAShownTrip)
{
    startWithTrips(true);
    lb().alleFahrten.Remove(u"1"_s);
    selectKey(u"2"_s);
    // prepareFahrtPopup reads the current selection, so it is called again after each selectKey. A
    // deleted trip disables edit and duplicate but not new.
    window->prepareFahrtPopup();
    EXPECT_TRUE(window->popupItems().edit->isEnabled());
    EXPECT_TRUE(window->popupItems().duplicate->isEnabled());
    selectKey(u"1"_s);
    window->prepareFahrtPopup();
    EXPECT_FALSE(window->popupItems().edit->isEnabled());
    EXPECT_FALSE(window->popupItems().duplicate->isEnabled());
    EXPECT_TRUE(window->popupItems().newFahrt->isEnabled());
}
