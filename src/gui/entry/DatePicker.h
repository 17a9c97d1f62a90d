#pragma once

#include <QDateEdit>
#include <array>
#include <utility>

// A calendar date field in the form dd.MM.yyyy with a calendar popup. Dates set by
// the program through setValue() raise no userChanged(), so handlers react only to
// what the user did.
// Digits are read by the field itself rather than section by section: a day the
// shown month does not have ("31" while February is shown) is kept until month and
// year are typed, so "31.01.2026", "15.4.2026", "15042026" and sections reached by
// Tab all give the typed date, whatever the field held before. A day or month moves
// on by itself once complete ("15", "4"); a "." or Tab typed right after that does
// not skip the next section. Arrow keys, the wheel and the popup work as usual.
// A typed date that does not exist (31.02., a month 0, a year of one or three digits) is not
// bent into one: the field goes back to the date it showed before and reports the typed
// text. Two-digit years read as in a logbook file: 00-29 as 20xx, 30-99 as 19xx.
// Day and month names are German whatever the environment's locale.
class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    QDate value() const { return date(); }
    void setValue(QDate value);

    // The impossible date last typed ("31.02.2026"), empty when none; typing or setValue
    // clears it, and so does taking it.
    QString impossibleInput() const { return m_impossible; }
    QString takeImpossibleInput() { return std::exchange(m_impossible, QString()); }

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

Q_SIGNALS:
    void userChanged(QDate value);
    // Typing ended with a date that does not exist; see impossibleInput().
    void impossibleDateTyped();

private:
    bool typeKey(const QKeyEvent &key);
    void typeDigit(int digit);
    void nextSection();
    void showTyped();
    void endTyping();
    QDate typedDate() const;
    QString typedText() const;

    bool m_settingByProgram = false;
    bool m_movedOnByItself = false;
    // While digits are typed: the section typed into (0 day, 1 month, 2 year), the
    // digits typed per section and the date the typing started from.
    bool m_typing = false;
    int m_section = 0;
    std::array<QString, 3> m_digits;
    QDate m_start;
    QString m_impossible;
};
