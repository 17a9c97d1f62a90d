/*
 * Answers prompts from queues filled in advance and records each question in m_asked before
 * answering, so a test can check both the answers used and the exact wording asked. Messages take
 * answers from m_answers, while open and save dialogs share the single m_files queue, so files
 * must be queued in the order the dialogs come up.
 */
#include "ScriptedPrompter.h"

Prompter::Answer ScriptedPrompter::message(
    const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    m_asked.append({ Asked::Kind::Message, text, title, icon, buttons, {} });
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // With nothing queued, the answer is the one that goes no further: Ok where Ok is the only
    // button, otherwise Cancel or No.
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
    case Buttons::YesNoCancel:
        return Answer::No;
    }
    // Reached only for a Buttons value outside the cases above.
    return Answer::Cancel;
}

std::optional<QString> ScriptedPrompter::openFileName(
    const QString &title, const QString &filter, const QString &presetName)
{
    // The preset file name goes into the text field, and the icon and buttons are placeholders for
    // a file dialog.
    m_asked.append(
        { Asked::Kind::Open, presetName, title, Icon::Information, Buttons::Ok, filter });
    // An empty queue, or a queued std::nullopt, both behave like a cancelled dialog.
    if (m_files.empty())
        return std::nullopt;
    auto f = m_files.front();
    m_files.pop_front();
    return f;
}

std::optional<QString> ScriptedPrompter::saveFileName(
    const QString &title, const QString &filter, const QString &presetName)
{
    m_asked.append(
        { Asked::Kind::Save, presetName, title, Icon::Information, Buttons::Ok, filter });
    if (m_files.empty())
        return std::nullopt;
    auto f = m_files.front();
    m_files.pop_front();
    return f;
}
