/*
 * Gives the system's current local date and time of day.
 */
#include "common/Clock.h"

#include <QDateTime>

QDate SystemClock::today() const
{
    return QDate::currentDate();
}

QTime SystemClock::now() const
{
    return QTime::currentTime();
}
