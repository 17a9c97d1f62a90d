#pragma once

#include "widgets/PlainDialog.h"

#include <QList>
#include <QPair>
#include <QString>

class OpenLogbook;
class Prompter;
class QLineEdit;
class QPushButton;

// The keeper and vehicle dialog: edits diePerson and dasKFZ of the open logbook.
// Usage: frmPersonKFZ dlg(logbook, prompter, window); dlg.exec();
// OK first names characters the logbook file cannot hold (the user may go back), then
// writes the twelve fields, refreshes the status bar and sets the change flag when a
// field was changed; Abbrechen and Escape change nothing. The fields carry the record
// fields' names as objectName ("firma" .. "ausgestelltAm"), the buttons "Command1" (Ok)
// and "Command2" (Abbrechen).
class frmPersonKFZ : public PlainDialog
{
    Q_OBJECT

public:
    frmPersonKFZ(OpenLogbook &logbook, Prompter &prompter, QWidget *parent = nullptr);

    // Form load: every field shows its record field.
    void loadFields();
    // The OK step without closing: writes all fields into the records; true when any differed.
    bool storeFields();

private:
    void okClicked();

    OpenLogbook &m_logbook;
    Prompter &m_prompter;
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
    // Each field with its label, in table order, for the messages about unstorable characters.
    QList<QPair<QString, QLineEdit *>> m_labelledFields;
};
