#pragma once

#include "widgets/PlainDialog.h"

#include <optional>

class OpenLogbook;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

// The new-logbook dialog in two forms.
//
// Choice form, for the New command after initEmptyLogbook:
//     frmNew dlg(logbook, frmNew::Form::Choice, window);
//     if (dlg.exec() == QDialog::Accepted) { open frmPersonKFZ; setTitleCaption(); }
// "&Neues Rutavo" clears description and file path, sets the chosen mode (which
// refreshes the status bar) and the change flag, and accepts; chosenProfModus()
// then tells the mode. Abbrechen, Escape and the close box change nothing.
//
// Explanation form, for a click on the mode panel: frmNew::showModeExplanation(logbook, window).
class frmNew : public PlainDialog
{
    Q_OBJECT

public:
    enum class Form { Choice, Explanation };

    frmNew(OpenLogbook &logbook, Form form, QWidget *parent = nullptr);

    // Opens the explanation form modally and returns when it is closed.
    static void showModeExplanation(OpenLogbook &logbook, QWidget *parent = nullptr);

    // After Accepted in the choice form: true for the professional mode.
    std::optional<bool> chosenProfModus() const { return m_chosen; }

    // The "&Neues Rutavo" step without closing the dialog.
    void applyChoice();

private:
    QGroupBox *buildModeFrame(bool explanation);
    QHBoxLayout *buildButtons(bool explanation);

    // objectNames as the member names.
    QRadioButton *optStandard = nullptr; // "Standardmodus"
    QRadioButton *optProfessional = nullptr; // "Professioneller Modus"
    QPushButton *cmdNew = nullptr; // "&Neues Rutavo"
    QPushButton *cmdCancel = nullptr; // "&Abbrechen", or "&Ok" in the explanation form
    OpenLogbook &m_logbook;
    std::optional<bool> m_chosen;
};
