#pragma once

class frmMain;

// The trip commands of the menu, toolbar, popup, keys and double click.
// They act on the trip list's selected row at the moment they run.
class TripCommands
{
public:
    explicit TripCommands(frmMain &window)
        : m_window(window)
    {
    }

    // New trip (false) or new trip series (true).
    void showEntryDialog(bool multipleFahrten);
    void editSelectedFahrt();
    void duplicateSelectedFahrt();
    // Refuses an empty list, a missing selection and a deleted trip; asks before it
    // deletes. Deleting counts as a change of the logbook.
    void deleteSelectedFahrt();

    // A double click in the list: counts as a change, then edit.
    void gridDoubleClicked();

private:
    frmMain &m_window;
};
