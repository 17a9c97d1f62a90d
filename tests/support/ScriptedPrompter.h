#pragma once

#include "common/Prompter.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>

// Prompter for tests: answers are queued in advance and every question is recorded
// word for word. An unexpected question (nothing queued) answers Cancel/No/nothing
// and is recorded too, so the test can see it.
class ScriptedPrompter : public Prompter
{
public:
    struct Asked
    {
        enum class Kind { Message, Open, Save } kind;
        QString text; // message text, or preset file name for file dialogs
        QString title;
        Icon icon = Icon::Information;
        Buttons buttons = Buttons::Ok;
        QString filter;
    };

    void queueAnswer(Answer a) { m_answers.push_back(a); }
    void queueFile(std::optional<QString> path) { m_files.push_back(std::move(path)); }

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    std::optional<QString> openFileName(
        const QString &title, const QString &filter, const QString &presetName) override;
    std::optional<QString> saveFileName(
        const QString &title, const QString &filter, const QString &presetName) override;

    const QList<Asked> &asked() const { return m_asked; }
    const Asked &last() const { return m_asked.last(); }
    int count() const { return static_cast<int>(m_asked.size()); }
    void clear() { m_asked.clear(); }
    bool allAnswersUsed() const { return m_answers.empty() && m_files.empty(); }

private:
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_files;
    QList<Asked> m_asked;
};
