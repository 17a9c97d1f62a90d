#pragma once

#include "print/PrintSelection.h"
#include "print/frmSettings.h"
#include "widgets/PlainDialog.h"

#include <memory>

class Clock;
class OpenLogbook;
class PrinterChoice;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

// The print dialog: period, kinds of trips and cover page; its print button runs
// the printout copy by copy.
class frmPrint : public PlainDialog
{
    Q_OBJECT

public:
    frmPrint(OpenLogbook &logbook, Prompter &prompter, const Clock &clock, SettingsWriter writer,
        QWidget *parent = nullptr);
    ~frmPrint() override;

    // Replaces Qt's print dialog (tests queue a recording target).
    void setPrinterChoice(std::unique_ptr<PrinterChoice> choice);

    // The selection of the dialog's current choices on the clock's today.
    PrintSelection selection() const;

    // The print button: checks the data, asks for printer and copies, prints and
    // closes the dialog in every case.
    void printRun();
    // The whole printout of the current choices in a print preview.
    void showPreview();
    void openPrintSettings();

private:
    QGroupBox *buildPeriodFrame();
    QGroupBox *buildKindFrame();
    QGroupBox *buildCoverFrame();
    QHBoxLayout *buildButtons();
    bool checkData(const PrintSelection &selection);

    // objectNames as the member names; the period options are "Option1_<id>".
    QButtonGroup *Option1 = nullptr; // ids are the period options
    QDateEdit *dtFrom = nullptr;
    QDateEdit *dtTo = nullptr;
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
    QRadioButton *Option4 = nullptr;
    QCheckBox *chkPrintCover = nullptr;
    QPushButton *cmdPrintSettings = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdCancel = nullptr;

    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    const Clock &m_clock;
    SettingsWriter m_writer;
    std::unique_ptr<PrinterChoice> m_choice;
};

// The print command: refuses an empty logbook, otherwise opens the print dialog modally.
// True when something was printed.
bool showPrintDialog(OpenLogbook &logbook, Prompter &prompter, const Clock &clock,
    SettingsWriter writer, QWidget *parent = nullptr);
