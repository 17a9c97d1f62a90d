/*
 * Exercises deleting a trip through the main window: the command action, the trip command object,
 * the Delete and Backspace keys and the grid's popup menu. The fixture's prompter records each
 * message box and replays answers queued beforehand. So each test queues an answer, runs the
 * command, then checks the recorded text, title, icon and buttons. It also checks the grid, the
 * stored trip, status panel 1 and the changed flag.
 */
#include "mainwindow/TripCommands.h"

#include "MainWindowFixture.h"
#include "grid/GridView.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString deleteQuestion
    = u"Sind Sie sicher, dass Sie den ausgewählten Eintrag löschen möchten?"_s;

} // namespace

using DeleteTest = MainWindowTest;

TEST_F(DeleteTest, AskedAndConfirmedRemovesTheRowAndCountsAsAChange)
{
    startWithTrips();
    selectKey(u"2"_s);
    prompter.queueAnswer(Prompter::Answer::Ok);
    window->commands().deleteFahrt->trigger();

    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text, deleteQuestion);
    EXPECT_EQ(prompter.last().title, u"Löschen?"_s);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::OkCancel);
    // Confirming removes the row from the grid, but the stored trip under key 2 stays and is only
    // flagged as deleted. The status panel then counts just the remaining trip.
    EXPECT_EQ(list().rowOfKey(u"2"_s), -1);
    EXPECT_TRUE(lb().alleFahrten.Item(u"2"_s)->bolIsDeleted());
    EXPECT_EQ(panel(1), u"1 Fahrt: 0 km privat, 10 km geschäftlich"_s);
    EXPECT_TRUE(lb().globalHasChanged);
}

TEST_F(DeleteTest, CancelChangesNothing)
{
    startWithTrips();
    selectKey(u"1"_s);
    const QString before = panel(1);
    // Cancel must leave the grid, trip 1's flag, the status text and the changed flag exactly as
    // they were.
    prompter.queueAnswer(Prompter::Answer::Cancel);
    window->tripCommands().deleteSelectedFahrt();
    EXPECT_EQ(prompter.count(), 1);
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_FALSE(lb().alleFahrten.Item(u"1"_s)->bolIsDeleted());
    EXPECT_EQ(panel(1), before);
    EXPECT_FALSE(lb().globalHasChanged);
}

TEST_F(DeleteTest, RefusalsOfEmptyListMissingSelectionAndDeletedTrip)
{
    start();
    window->tripCommands().deleteSelectedFahrt();
    EXPECT_EQ(prompter.count(), 0); // an empty list: nothing happens

    startWithTrips();
    // Row 0 carries no trip key, so the command treats it as no selection and warns instead of
    // asking.
    list().selectRow(0);
    window->tripCommands().deleteSelectedFahrt();
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        u"Bitte wählen Sie zunächst die Fahrt aus, die gelöscht werden soll"_s);
    EXPECT_EQ(prompter.last().title, u"Fehleingabe"_s);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);

    // With true, deleted trips stay in the list struck through, so the same trip can be selected
    // again. The changed flag is cleared so the test can show that the second, refused attempt
    // leaves it untouched.
    startWithTrips(true);
    prompter.clear();
    selectKey(u"1"_s);
    prompter.queueAnswer(Prompter::Answer::Ok);
    window->tripCommands().deleteSelectedFahrt();
    ASSERT_NE(list().rowOfKey(u"1"_s), -1); // struck through, still there
    lb().globalHasChanged = false;
    selectKey(u"1"_s);
    // No declines the offered mode explanation, so no further dialog opens.
    prompter.queueAnswer(Prompter::Answer::No);
    window->tripCommands().deleteSelectedFahrt();
    ASSERT_EQ(prompter.count(), 2);
    EXPECT_EQ(prompter.last().text,
        u"Diese Fahrt ist bereits gelöscht.\r\n\r\nSie arbeiten im professionellen Modus, in dem "
        u"gelöschte "
        u"Fahrten durchgestrichen dargestellt werden.\r\n\r\nMöchten Sie weitere Informationen "
        u"über den "
        u"Professionellen bzw. den Standard-Modus?"_s);
    EXPECT_EQ(prompter.last().title, u"Nicht verfügbar"_s);
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNo);
    EXPECT_FALSE(lb().globalHasChanged);
}

TEST_F(DeleteTest, ModeInfoBoxYesOpensTheExplanation)
{
    startWithTrips(true);
    QString caption;
    // The explanation is modal, so the hook records its caption and rejects it; otherwise the test
    // would block.
    onNextModal([&caption](QDialog *d) {
        caption = d->windowTitle();
        d->reject();
    });
    prompter.queueAnswer(Prompter::Answer::Yes);
    window->showModeInfoBox(u"Text"_s);
    EXPECT_EQ(caption, u"Modus: Professionell"_s);
}

TEST_F(DeleteTest, DeleteAndBackspaceKeysDelete)
{
    startWithTrips();
    GridView &view = list().view();
    view.setFocus();
    // Both keys go to the focused grid view and must raise the same question as the menu command.
    // The unchanged flag at the end shows that neither key deleted anything.
    for (const Qt::Key key : { Qt::Key_Delete, Qt::Key_Backspace }) {
        prompter.clear();
        selectKey(u"1"_s);
        QTest::keyClick(&view, key);
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_EQ(prompter.last().text, deleteQuestion); // answered Cancel
    }
    // Enter and the double click edit (tests/entry/TripCommandsEntryTest.cpp).
    EXPECT_FALSE(lb().globalHasChanged);
}

TEST_F(DeleteTest, PopupEnablesTripItemsOnlyForAShownTrip)
{
    startWithTrips(true);
    // Trip 1 leaves the collection while its row stays selectable in the grid, which gives a row
    // whose trip is gone.
    lb().alleFahrten.Remove(u"1"_s);
    QAction *popDelete = window->popupItems().deleteFahrt;

    selectKey(u"2"_s);
    GridView &view = list().view();
    // A right-button release at the centre of the current row's rectangle opens the popup, which
    // enables delete for the shown trip 2.
    QTest::mouseRelease(
        view.viewport(), Qt::RightButton, {}, view.visualRect(view.currentIndex()).center());
    EXPECT_TRUE(window->fahrtPopup()->isVisible());
    EXPECT_TRUE(popDelete->isEnabled());
    window->fahrtPopup()->close();

    selectKey(u"1"_s);
    // Calling prepareFahrtPopup directly recomputes the enabled states without showing the menu,
    // both for the removed trip and for row 0.
    window->prepareFahrtPopup();
    EXPECT_FALSE(popDelete->isEnabled());
    list().selectRow(0);
    window->prepareFahrtPopup();
    EXPECT_FALSE(popDelete->isEnabled());
    // Edit and duplicate wait for the entry dialog; "Neue Fahrt anlegen" follows it too.
    EXPECT_EQ(window->popupItems().edit->isEnabled(), false);
    EXPECT_TRUE(window->popupItems().newFahrt->isEnabled());
}

TEST_F(DeleteTest, PopupItemRunsTheDeleteCommand)
{
    startWithTrips();
    selectKey(u"2"_s);
    window->prepareFahrtPopup();
    // Cancel keeps trip 2, which shows the popup item reached the same confirmation path.
    prompter.queueAnswer(Prompter::Answer::Cancel);
    window->popupItems().deleteFahrt->trigger();
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text, deleteQuestion);
    EXPECT_NE(lb().alleFahrten.Item(u"2"_s), nullptr);
}

TEST_F(DeleteTest, DeletingTheOnlyTripEmptiesTheList)
{
    start();
    addTrip(u"01.01.2008"_s, u"08:00"_s, u"10"_s);
    selectKey(u"1"_s);
    prompter.queueAnswer(Prompter::Answer::Ok);
    window->tripCommands().deleteSelectedFahrt();
    EXPECT_TRUE(list().isFahrtenGridEmpty());
    // With no trip left, the status panel holds a single space rather than a count.
    EXPECT_EQ(panel(1), u" "_s);
}
