#pragma once

#include "storage/TextPool.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <optional>

// Numbers, dates and flags as record lines hold them, read from the file's bytes.
namespace FieldValues {

QByteArrayView trimSpaces(QByteArrayView s);
// Flags: only "1" is on.
inline bool isOne(QByteArrayView v)
{
    return v.size() == 1 && v.front() == '1';
}
// A whole number from -32768 to 32767: optional sign, digits, surrounding spaces allowed.
std::optional<qint16> parseNumber16(QByteArrayView text);
// day.month.year with one or two digits for day and month and two or four for the year
// (00-29 -> 20xx, 30-99 -> 19xx), optionally followed by a time of day, which is dropped.
std::optional<QDate> parseDate(QByteArrayView text);

// getSortableStringForDate for a date in the stored form, built in one allocation.
QString sortKey(const QString &date, const QString &time);

// A trip date as stored: dd.mm.yyyy. Trips of one day follow each other and mostly arrive
// on the day they start, so the last date read is remembered and the pool is only asked
// when it changes.
class TripDates
{
public:
    // Valid until the next call; nullptr when the value is no date.
    const QString *get(QByteArrayView value, TextPool::Access &texts);

private:
    char m_last[32];
    std::size_t m_lastSize = 0;
    QString m_lastText;
};

} // namespace FieldValues
