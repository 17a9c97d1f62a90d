/*
 * Carries out trip commands of the main window on its trip list, logbook and prompter. Deleting
 * first checks that a visible, not yet deleted row is selected and asks for confirmation. It then
 * flags the trip deleted through the logbook's trip collection, which removes the grid row, and
 * refreshes the status bar.
 */
#include "mainwindow/TripCommands.h"

#include "common/Prompter.h"
#include "grid/GridModel.h"
#include "mainwindow/TripList.h"
#include "mainwindow/frmMain.h"

using namespace Qt::StringLiterals;

bool TripCommands::entryCommandsAvailable()
{
    // Turned on once the trip entry dialog is wired in below.
    return false;
}

void TripCommands::showEntryDialog(bool multipleFahrten)
{
    Q_UNUSED(multipleFahrten);
}

void TripCommands::editSelectedFahrt() { }

void TripCommands::duplicateSelectedFahrt() { }

void TripCommands::gridDoubleClicked()
{
    if (!entryCommandsAvailable())
        return;
    m_window.logbook().globalHasChanged = true;
    editSelectedFahrt();
}

void TripCommands::deleteSelectedFahrt()
{
    TripList &list = m_window.tripList();
    OpenLogbook &lb = m_window.logbook();
    Prompter &prompter = m_window.prompter();
    if (list.isFahrtenGridEmpty())
        return;
    // The placeholder row is never seen, so a selection on it counts as none.
    const int row = list.selectedTripRow();
    if (row < 1) {
        prompter.message(u"Bitte wählen Sie zunächst die Fahrt aus, die gelöscht werden soll"_s,
            u"Fehleingabe"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
        return;
    }
    // A row that shows an already deleted trip gets an explanation instead of a second deletion.
    if (list.containsRowDeletedFahrt(row)) {
        m_window.showModeInfoBox(u"Diese Fahrt ist bereits gelöscht.\r\n\r\nSie arbeiten im "
                                 u"professionellen Modus, in dem gelöschte Fahrten durchgestrichen "
                                 u"dargestellt werden."_s);
        return;
    }
    const Prompter::Answer answer
        = prompter.message(u"Sind Sie sicher, dass Sie den ausgewählten Eintrag löschen möchten?"_s,
            u"Löschen?"_s, Prompter::Icon::Question, Prompter::Buttons::OkCancel);
    if (answer != Prompter::Answer::Ok)
        return;
    // The key is read from the number column of the selected row; a Remove that finds no trip
    // leaves the change flag untouched, but the status bar is refreshed either way.
    const QString key = list.grid().TextMatrix(row, TripList::ColNr);
    if (lb.alleFahrten.Remove(key))
        lb.globalHasChanged = true;
    m_window.updateStatusBar();
}
