#pragma once

#include "widgets/PlainDialog.h"

class OpenLogbook;
class Prompter;
class QPushButton;

// Takes over the templates of another logbook file into the open logbook.
// Modal; closes after an import whatever came of it. Buttons by objectName: "cmdImport"
// (default), "cmdCancel".
class frmVorlagenImport : public PlainDialog
{
    Q_OBJECT

public:
    frmVorlagenImport(OpenLogbook &logbook, Prompter &prompter, QWidget *parent = nullptr);

    // cmdImport: the file choice, then the import of that file.
    void runVorlagenImport();

private:
    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdCancel = nullptr;
};

// The template import command of the main window: refuses an empty logbook,
// otherwise shows frmVorlagenImport.
void showVorlagenImport(OpenLogbook &logbook, Prompter &prompter, QWidget *parent);
