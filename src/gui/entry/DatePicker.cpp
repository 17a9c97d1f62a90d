#include "entry/DatePicker.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <algorithm>

namespace {

constexpr std::array<QDateTimeEdit::Section, 3> kSections
    = { QDateTimeEdit::DaySection, QDateTimeEdit::MonthSection, QDateTimeEdit::YearSection };

// A section is complete when no further digit could belong to it.
bool complete(int section, const QString &digits)
{
    switch (section) {
    case 0:
        return digits.size() >= 2 || digits.toInt() > 3;
    case 1:
        return digits.size() >= 2 || digits.toInt() > 1;
    default:
        return digits.size() >= 4;
    }
}

} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    setLocale(german);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    calendarWidget()->setLocale(german);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!m_settingByProgram)
            Q_EMIT userChanged(d);
    });
}

void DatePicker::setValue(QDate value)
{
    m_typing = false;
    m_movedOnByItself = false;
    m_impossible.clear();
    m_settingByProgram = true;
    setDate(value);
    m_settingByProgram = false;
}

bool DatePicker::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (typeKey(*static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        endTyping();
        break;
    default:
        break;
    }
    return QDateEdit::event(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    endTyping();
    QDateEdit::focusOutEvent(event);
}

// Takes digits, "." and Tab while they build a date; true when the key was used up.
bool DatePicker::typeKey(const QKeyEvent &key)
{
    const bool plain = key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    const QString text = key.text();
    if (plain && text.size() == 1 && text.front() >= u'0' && text.front() <= u'9') {
        if (!m_typing) {
            m_typing = true;
            m_impossible.clear();
            m_start = date();
            m_digits = {};
            const auto at = std::find(kSections.begin(), kSections.end(), currentSection());
            m_section = at == kSections.end() ? 0 : static_cast<int>(at - kSections.begin());
        }
        typeDigit(text.front().digitValue());
        return true;
    }
    const bool separator = plain && (key.key() == Qt::Key_Period || key.key() == Qt::Key_Tab);
    if (!separator) {
        m_movedOnByItself = false;
        endTyping();
        return false;
    }
    if (m_movedOnByItself) {
        m_movedOnByItself = false;
        return true;
    }
    if (!m_typing || m_digits[static_cast<size_t>(m_section)].isEmpty()) {
        endTyping();
        return false; // the field moves between sections as it always does
    }
    if (m_section == 2) {
        endTyping();
        return key.key() == Qt::Key_Period; // Tab leaves the field
    }
    nextSection();
    return true;
}

void DatePicker::typeDigit(int digit)
{
    QString &digits = m_digits[static_cast<size_t>(m_section)];
    digits.append(QChar(u'0' + digit));
    m_movedOnByItself = false;
    const bool done = complete(m_section, digits);
    showTyped();
    if (!done)
        return;
    if (m_section == 2) {
        endTyping();
        return;
    }
    nextSection();
    m_movedOnByItself = true;
}

void DatePicker::nextSection()
{
    ++m_section;
    setSelectedSection(kSections[static_cast<size_t>(m_section)]);
}

// Shows the date typed so far. A day the month lacks is shown as its last day until
// the month or year that has it is typed; a year shows once it is complete.
void DatePicker::showTyped()
{
    auto typed = [this](int section, int fallback, int least) {
        const QString &digits = m_digits[static_cast<size_t>(section)];
        const int n = digits.toInt();
        return digits.isEmpty() || n < least ? fallback : n;
    };
    const QString &yearDigits = m_digits[2];
    const int year
        = yearDigits.size() == 4 && yearDigits.toInt() > 0 ? yearDigits.toInt() : m_start.year();
    const int month = std::min(typed(1, m_start.month(), 1), 12);
    const int day = std::min(typed(0, m_start.day(), 1), QDate(year, month, 1).daysInMonth());
    const QDate shown(year, month, day);
    if (shown.isValid() && shown != date())
        setDate(shown);
    if (m_typing)
        setSelectedSection(kSections[static_cast<size_t>(m_section)]);
}

void DatePicker::endTyping()
{
    if (!m_typing)
        return;
    m_typing = false;
    const QDate typed = typedDate();
    if (typed.isValid()) {
        if (typed != date())
            setDate(typed);
        return;
    }
    m_impossible = typedText();
    if (m_start != date())
        setDate(m_start);
    Q_EMIT impossibleDateTyped();
}

// The date the typed digits name, sections not typed taken from the date the typing began;
// invalid when there is no such date in the field's range.
QDate DatePicker::typedDate() const
{
    auto typed = [this](int section, int fallback) {
        const QString &digits = m_digits[static_cast<size_t>(section)];
        return digits.isEmpty() ? fallback : digits.toInt();
    };
    const QString &yearDigits = m_digits[2];
    int year = m_start.year();
    if (yearDigits.size() == 4) {
        year = yearDigits.toInt();
    } else if (yearDigits.size() == 2) {
        const int yy = yearDigits.toInt();
        year = yy + (yy < 30 ? 2000 : 1900);
    } else if (!yearDigits.isEmpty()) {
        return QDate();
    }
    const QDate d(year, typed(1, m_start.month()), typed(0, m_start.day()));
    return d.isValid() && d >= minimumDate() && d <= maximumDate() ? d : QDate();
}

// The typed date as the user wrote it, sections not typed taken from the starting date.
QString DatePicker::typedText() const
{
    auto part = [this](int section, int fallback, int width) {
        const QString &digits = m_digits[static_cast<size_t>(section)];
        return digits.isEmpty() ? QStringLiteral("%1").arg(fallback, width, 10, QLatin1Char('0'))
                                : digits.rightJustified(width, QLatin1Char('0'));
    };
    return part(0, m_start.day(), 2) + QLatin1Char('.') + part(1, m_start.month(), 2)
        + QLatin1Char('.') + part(2, m_start.year(), static_cast<int>(m_digits[2].size()));
}
