#pragma once

#include <QDateEdit>

// A calendar date field in the form dd.MM.yyyy with a calendar popup. Dates set by
// the program through setValue() raise no userChanged(), so handlers react only to
// what the user did.
class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    QDate value() const { return date(); }
    void setValue(QDate value);

Q_SIGNALS:
    void userChanged(QDate value);

private:
    bool m_settingByProgram = false;
};
