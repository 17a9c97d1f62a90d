#pragma once

#include "widgets/PlainDialog.h"

#include <QList>

class OpenLogbook;
class QLineEdit;
class QPushButton;

// The keeper and vehicle dialog: edits diePerson and dasKFZ of the open logbook.
// Usage: frmPersonKFZ dlg(logbook, window); dlg.exec();
// OK writes the twelve fields, refreshes the status bar and sets the change flag
// when a field was changed; Abbrechen and Escape change nothing.
class frmPersonKFZ : public PlainDialog
{
    Q_OBJECT

public:
    explicit frmPersonKFZ(OpenLogbook &logbook, QWidget *parent = nullptr);

    // Form load: every field shows its record field.
    void loadFields();
    // The OK step without closing: writes all fields into the records; true when any differed.
    bool storeFields();

    QLineEdit *firma = nullptr;
    QLineEdit *vorname = nullptr;
    QLineEdit *nachname = nullptr;
    QLineEdit *plz = nullptr;
    QLineEdit *ort = nullptr;
    QLineEdit *land = nullptr;
    QLineEdit *telefon = nullptr;
    QLineEdit *kennzeichen = nullptr;
    QLineEdit *anfangsKM = nullptr;
    QLineEdit *zulassungsdatum = nullptr;
    QLineEdit *ausstellungsbehoerde = nullptr;
    QLineEdit *ausgestelltAm = nullptr;
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Abbrechen"

private:
    void okClicked();

    OpenLogbook &m_logbook;
};
