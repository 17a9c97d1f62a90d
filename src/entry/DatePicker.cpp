/*
 * Reports date changes as userChanged() only when the user made them; setValue() raises a flag
 * around setDate() so dates the program sets pass unannounced.
 */
#include "entry/DatePicker.h"

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!m_settingByProgram)
            Q_EMIT userChanged(d);
    });
}

void DatePicker::setValue(QDate value)
{
    m_settingByProgram = true;
    setDate(value);
    m_settingByProgram = false;
}
