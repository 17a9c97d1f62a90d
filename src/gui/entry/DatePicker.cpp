#include "entry/DatePicker.h"

#include <QKeyEvent>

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

bool DatePicker::event(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDateEdit::event(event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool sectionEnd = key->modifiers() == Qt::NoModifier
        && (key->key() == Qt::Key_Period || key->key() == Qt::Key_Tab);
    if (sectionEnd && m_movedOnByItself) {
        m_movedOnByItself = false;
        event->accept();
        return true;
    }
    const int sectionBefore = currentSectionIndex();
    const bool digit = !key->text().isEmpty() && key->text().front().isDigit();
    const bool handled = QDateEdit::event(event);
    m_movedOnByItself = digit && currentSectionIndex() != sectionBefore;
    return handled;
}
