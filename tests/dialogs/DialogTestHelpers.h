#pragma once

#include <QAbstractButton>
#include <QString>
#include <QTest>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Clicks a check or option button on its indicator: the middle of a wide button may lie
// beyond its text, where a click does not count.
inline void clickIndicator(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}
