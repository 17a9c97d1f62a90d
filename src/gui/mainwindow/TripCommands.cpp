/*
 * Carries out the trip commands against the main window. Each command fetches the logbook, trip
 * list and prompter from frmMain when it runs. New, edit and duplicate set the logbook's
 * editFahrtKey and multipleFahrten and then open the modal entry dialog, which reads those two
 * fields. Delete asks for confirmation, removes the trip from the logbook's trip collection and
 * refreshes the status bar.
 */
#include "mainwindow/TripCommands.h"

#include "common/Prompter.h"
#include "entry/frmEnterFahrt.h"
#include "grid/GridModel.h"
#include "mainwindow/TripList.h"
#include "mainwindow/frmMain.h"
#include "widgets/modTools.h"

using namespace Qt::StringLiterals;

namespace {

// The entry dialog works on the members editFahrtKey and multipleFahrten set just before.
void openEntryDialog(frmMain &window)
{
    // The dialog lives on the stack and exec blocks until it closes, so the fields set before the
    // call stay in place for the dialog's whole run.
    frmEnterFahrt dlg(window.logbook(), window.prompter(), window.clock(), &window);
    // The callback captures the window by reference; this holds because the dialog does not
    // outlive this function.
    dlg.setAppSettingsOpener([&window](QWidget *) { window.showAppSettings(); });
    dlg.exec();
}

// Edit (no prefix) or duplicate (frmEnterFahrt::copyKeyPrefix) of the selected row's trip.
void openSelectedFahrt(frmMain &window, const QString &keyPrefix, const QString &deletedMessage,
    const QString &chooseMessage)
{
    TripList &list = window.tripList();
    OpenLogbook &lb = window.logbook();
    if (list.isFahrtenGridEmpty())
        return;
    // The change flag is set before the checks below, so even a refused edit or duplicate marks
    // the logbook as changed.
    lb.globalHasChanged = true;
    // No selection (or only the header) is asked to choose a trip rather than being
    // called a deleted trip.
    const int row = list.selectedTripRow();
    // selectedTripRow returns 0 for the header, the placeholder or no selection, so only a real
    // trip row can be reported as deleted.
    if (row >= 1 && list.containsRowDeletedFahrt(row)) {
        window.prompter().message(
            deletedMessage, u"Nicht möglich"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
        return;
    }
    const QString key = list.selectedKey();
    // A key whose trip is no longer in alleFahrten is handled like no selection.
    if (key.isEmpty() || !lb.alleFahrten.Item(key)) {
        modTools::showInputError(window.prompter(), chooseMessage);
        return;
    }
    // With an empty prefix, editing passes the bare trip key.
    lb.editFahrtKey = keyPrefix + key;
    // Edit and duplicate always work on one trip, whatever a previous series command left in this
    // flag.
    lb.multipleFahrten = false;
    openEntryDialog(window);
}

} // namespace

void TripCommands::showEntryDialog(bool multipleFahrten)
{
    OpenLogbook &lb = m_window.logbook();
    lb.globalHasChanged = true;
    // Cleared so that the dialog opens for a new trip rather than the trip last edited.
    lb.editFahrtKey.clear();
    // A series is refused in professional mode before the flag is set, so a refused call leaves
    // multipleFahrten unchanged.
    if (multipleFahrten && lb.dieEinstellungen.profModus()) {
        m_window.showModeInfoBox(u"Im Modus 'Professionell' steht die Funktion der Fahrtenreihen "
                                 u"nicht zur Verfügung."_s);
        return;
    }
    lb.multipleFahrten = multipleFahrten;
    openEntryDialog(m_window);
}

void TripCommands::editSelectedFahrt()
{
    openSelectedFahrt(m_window, QString(), u"Eine gelöschte Fahrt kann nicht bearbeitet werden"_s,
        u"Bitte wählen Sie zunächst die Fahrt aus, die bearbeitet werden soll."_s);
}

void TripCommands::duplicateSelectedFahrt()
{
    openSelectedFahrt(m_window, frmEnterFahrt::copyKeyPrefix,
        u"Eine gelöschte Fahrt kann nicht dupliziert werden"_s,
        u"Bitte wählen Sie zunächst die Fahrt aus, die dupliziert werden soll."_s);
}

void TripCommands::gridDoubleClicked()
{
    // This is set before the empty-list check in editSelectedFahrt, so a double click on an empty
    // list still marks the logbook as changed.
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
    // Unlike edit and duplicate, a missing selection here gets a plain warning box titled
    // "Fehleingabe".
    if (row < 1) {
        prompter.message(u"Bitte wählen Sie zunächst die Fahrt aus, die gelöscht werden soll"_s,
            u"Fehleingabe"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
        return;
    }
    // Any row whose Nr. is not a number, or whose trip is missing, is also treated as already
    // deleted and reaches this message.
    if (list.containsRowDeletedFahrt(row)) {
        m_window.showModeInfoBox(u"Diese Fahrt ist bereits gelöscht.\r\n\r\nSie arbeiten im "
                                 u"professionellen Modus, in dem gelöschte Fahrten durchgestrichen "
                                 u"dargestellt werden."_s);
        return;
    }
    const Prompter::Answer answer
        = prompter.message(u"Sind Sie sicher, dass Sie den ausgewählten Eintrag löschen möchten?"_s,
            u"Löschen?"_s, Prompter::Icon::Question, Prompter::Buttons::OkCancel);
    // Cancel, and closing the box without choosing, both end the command with nothing changed.
    if (answer != Prompter::Answer::Ok)
        return;
    // The key is read from the hidden Nr. column of the selected row.
    const QString key = list.grid().TextMatrix(row, TripList::ColNr);
    // Only a successful removal marks the logbook as changed, but the status bar is refreshed in
    // both cases.
    if (lb.alleFahrten.Remove(key))
        lb.globalHasChanged = true;
    m_window.updateStatusBar();
}
