#pragma once

#include "widgets/PlainDialog.h"

#include <QString>

class OpenLogbook;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QPushButton;

// The application settings dialog: five of the eight application settings.
// Usage: frmAppSettings dlg(logbook, prompter, settingsFilePath, window); dlg.exec();
// OK stores the controls into the setting members, re-sorts the trip list and writes
// the settings file at settingsFilePath; a failed write is reported. Abbrechen and
// Escape change nothing. The logbook and its change flag are never touched.
class frmAppSettings : public PlainDialog
{
    Q_OBJECT

public:
    frmAppSettings(OpenLogbook &logbook, Prompter &prompter, const QString &settingsFilePath,
        QWidget *parent = nullptr);

    // Form load: the controls from the members.
    void loadControls();
    // The first OK step: the members from the controls.
    void storeControls();

private:
    void okClicked();

    // Button ids are the option indexes: optOpenLastFile 0/1, optPrivat 0 "privat" /
    // 1 "geschäftlich", optSortAscending 0/1, optAddZweck 0/1/2. Each group and its
    // buttons ("optPrivat_0" ..) carry these names as objectName.
    QButtonGroup *optOpenLastFile = nullptr;
    QButtonGroup *optPrivat = nullptr;
    QCheckBox *chkEnterTime = nullptr;
    QButtonGroup *optSortAscending = nullptr;
    QButtonGroup *optAddZweck = nullptr;
    QPushButton *Command2 = nullptr; // "&Ok"
    QPushButton *Command1 = nullptr; // "&Abbrechen"

    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    QString m_settingsFilePath;
};
