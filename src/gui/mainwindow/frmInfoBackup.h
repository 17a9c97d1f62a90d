#pragma once

#include "widgets/PlainDialog.h"

class QPushButton;

// Explains the backup copy before the save dialog opens.
// Usage: frmInfoBackup dlg(window); if (dlg.exec() == QDialog::Accepted) doSave(SaveMode::Backup);
// The dialog is already hidden when exec() returns Accepted. Abbrechen answers Enter and Escape.
class frmInfoBackup : public PlainDialog
{
    Q_OBJECT

public:
    explicit frmInfoBackup(QWidget *parent = nullptr);

private:
    // objectNames as the member names.
    QPushButton *cmdBackup = nullptr; // "     &Sicherungskopie erstellen"
    QPushButton *cmdCancel = nullptr; // "&Abbrechen"
};
