#pragma once

#include <QDateEdit>

// A calendar date field in the form dd.MM.yyyy with a calendar popup. Dates set by
// the program through setValue() raise no userChanged(), so handlers react only to
// what the user did.
// Typing moves on by itself once a day or month is complete ("15", "4"); a "." or Tab
// typed right after that completes the same section and does not skip the next one,
// so "15.04.2026", "15.4.2026" and "15042026" all give the same date.
class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    QDate value() const { return date(); }
    void setValue(QDate value);

protected:
    bool event(QEvent *event) override;

Q_SIGNALS:
    void userChanged(QDate value);

private:
    bool m_settingByProgram = false;
    bool m_movedOnByItself = false;
};
