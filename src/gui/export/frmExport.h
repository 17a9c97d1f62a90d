#pragma once

#include "widgets/PlainDialog.h"

class OpenLogbook;
class Prompter;
class QCheckBox;
class QPushButton;
class QRadioButton;

// The export dialog: delimiter, whether deleted trips go along, then the file.
// Modal; closes after OK whatever came of it. It changes nothing in the logbook.
// Widgets by objectName: "Option2" Semikolon, "Option1" Komma, "Option3" Pipe,
// "chkExpDeleted", "OKButton" (default), "CancelButton".
class frmExport : public PlainDialog
{
    Q_OBJECT

public:
    frmExport(OpenLogbook &logbook, Prompter &prompter, QWidget *parent = nullptr);

    // ";" for Semikolon, "," for Komma, "|" for Pipe.
    QChar delimiter() const;
    bool withDeleted() const;

    // The OK button: asks for the file and writes it. Returns false when a write failed
    // (the user has been told); a cancelled file dialog is not a failure.
    bool runExport();

private:
    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    QRadioButton *Option1 = nullptr; // Komma
    QRadioButton *Option2 = nullptr; // Semikolon
    QRadioButton *Option3 = nullptr; // Pipe
    QCheckBox *chkExpDeleted = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};

// The export command of the main window: refuses an empty logbook, otherwise shows frmExport.
void showExportDialog(OpenLogbook &logbook, Prompter &prompter, QWidget *parent);
