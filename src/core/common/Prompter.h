#pragma once

#include <QString>
#include <optional>

// Every message box and file dialog of the program goes through this seam.
// The widget implementation shows real dialogs; tests queue answers in advance.
// Message texts use CR LF for line breaks, as the program's messages are written.
class Prompter
{
public:
    enum class Icon { Information, Warning, Critical, Question };
    // YesNoDefaultNo: Yes and No with No as the default button, for questions
    // whose Yes destroys something.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;

    virtual Answer message(
        const QString &text, const QString &title, Icon icon, Buttons buttons = Buttons::Ok)
        = 0;

    // `filter` is a Qt name filter such as "Rutavodateien (*.rtq)".
    // An empty optional means the user cancelled.
    virtual std::optional<QString> openFileName(
        const QString &title, const QString &filter, const QString &presetName)
        = 0;
    // The implementation asks before an existing file is overwritten.
    virtual std::optional<QString> saveFileName(
        const QString &title, const QString &filter, const QString &presetName)
        = 0;
};
