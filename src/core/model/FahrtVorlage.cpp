#include "model/FahrtVorlage.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QDate &dateValueEpoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

constexpr qint64 secondsPerDay = 86400;

} // namespace

QString dateValueToText(double value)
{
    // Whole days count from the epoch; the fraction is the time of day, also for
    // negative values (-1.25 is 29.12.1899 06:00).
    const double dayPart = std::trunc(value);
    qint64 days = static_cast<qint64>(dayPart);
    qint64 seconds = std::llround(std::fabs(value - dayPart) * secondsPerDay);
    if (seconds >= secondsPerDay) {
        seconds -= secondsPerDay;
        days += value < 0 ? -1 : 1;
    }
    const QString time = u"%1:%2:%3"_s.arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // The epoch day alone is written as a time; with a time of day it keeps its date, so
    // the value reads back as a date and not as a bare time.
    if (days == 0 && seconds == 0)
        return time;
    const QString date = dateValueEpoch().addDays(days).toString(u"dd.MM.yyyy"_s);
    return seconds == 0 ? date : date + u' ' + time;
}

std::optional<double> dateValueFromText(const QString &text)
{
    static const QRegularExpression re(
        u"^\\s*(?:(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4}))?\\s*(?:(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"_s);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || text.trimmed().isEmpty())
        return std::nullopt;

    double value = 0.0;
    if (m.capturedLength(1) > 0) {
        int year = m.captured(3).toInt();
        if (m.capturedLength(3) == 2)
            year += year < 30 ? 2000 : 1900;
        const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
        if (!d.isValid())
            return std::nullopt;
        value = static_cast<double>(dateValueEpoch().daysTo(d));
    }
    if (m.capturedLength(4) > 0) {
        const int h = m.captured(4).toInt();
        const int min = m.captured(5).toInt();
        const int s = m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0;
        if (h > 23 || min > 59 || s > 59)
            return std::nullopt;
        const double fraction = (h * 3600 + min * 60 + s) / double(secondsPerDay);
        value += value < 0 ? -fraction : fraction;
    }
    return value;
}

QStringList FahrtVorlage::toFileData() const
{
    return fileDataOf(*this);
}
