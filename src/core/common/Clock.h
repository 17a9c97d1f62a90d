/*
 * Clock is the interface for today and now. SystemClock reads the system clock, and FixedClock
 * returns a set date and time, noon unless a time is given, which set can change.
 */
#pragma once

#include <QDate>
#include <QTime>

// Today's date and the time of day, injectable so tests can fix them.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    QDate today() const override;
    QTime now() const override;
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDate date, QTime time = QTime(12, 0))
        : m_date(date)
        , m_time(time)
    {
    }
    QDate today() const override { return m_date; }
    QTime now() const override { return m_time; }
    void set(QDate date, QTime time = QTime(12, 0))
    {
        m_date = date;
        m_time = time;
    }

private:
    QDate m_date;
    QTime m_time;
};
