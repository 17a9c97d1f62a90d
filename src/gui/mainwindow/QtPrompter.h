#pragma once

#include "common/Prompter.h"

class QWidget;

// Shows the program's questions as real message boxes and file dialogs.
class QtPrompter : public Prompter
{
public:
    // Dialogs are centred over `parent` (when set) or the active window.
    explicit QtPrompter(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    Answer message(const QString &text, const QString &title, Icon icon,
        Buttons buttons = Buttons::Ok) override;
    std::optional<QString> openFileName(
        const QString &title, const QString &filter, const QString &presetName) override;
    // The name is returned with the filter's extension appended as the caller will
    // append it, so the overwrite question is asked about the file actually written.
    std::optional<QString> saveFileName(
        const QString &title, const QString &filter, const QString &presetName) override;

    // The extension of a filter with one pattern such as "Rutavodateien (*.rtq)": ".rtq".
    static QString filterExtension(const QString &filter);

private:
    QWidget *parentWidget() const;

    QWidget *m_parent = nullptr;
};
