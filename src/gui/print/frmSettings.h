#pragma once

#include "common/Result.h"
#include "widgets/PlainDialog.h"

#include <functional>

class OpenLogbook;
class Prompter;
class QLineEdit;
class QPushButton;

// Writes the application settings file from the open logbook's setting members.
using SettingsWriter = std::function<Result(const OpenLogbook &)>;

// The print settings dialog: the page-height share of the trip table and the extra
// left margin. Opening stores the defaults 80 and 0 in empty members.
class frmSettings : public PlainDialog
{
    Q_OBJECT

public:
    frmSettings(
        OpenLogbook &logbook, Prompter &prompter, SettingsWriter writer, QWidget *parent = nullptr);

    // A writer for the settings file at `path`.
    static SettingsWriter fileWriter(const QString &path);

    // The checks and the saving of the OK button; true when the dialog may close.
    bool applyOk();

private:
    void showRangeError(const QString &text);

    // objectNames as the member names.
    QLineEdit *txtPercent = nullptr;
    QLineEdit *txtLeftBorder = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    SettingsWriter m_writer;
};
