/*
 * Turns the text of record fields into numbers, dates and flags and back. The byte-level parsers
 * work on Windows-1252 views and share readDigits, which refuses any digit beyond the allowed
 * count. TripDates puts the date parser in front of a one-entry cache and the text pool, and hands
 * out dates in the stored form dd.mm.yyyy. The modFiles functions wrap the byte parsers for
 * QString callers by encoding to Windows-1252 first.
 */
#include "storage/FieldValues.h"

#include "model/FahrtVorlage.h"
#include "storage/Windows1252.h"
#include "storage/modFiles.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads minDigits..maxDigits digits at `pos` (no more may follow); advances `pos`.
std::optional<int> readDigits(QByteArrayView s, qsizetype &pos, int minDigits, int maxDigits)
{
    int value = 0;
    int count = 0;
    while (pos < s.size() && count < maxDigits && isDigit(s.at(pos))) {
        value = value * 10 + (s.at(pos) - '0');
        ++pos;
        ++count;
    }
    // A digit right after the maximum makes the whole number invalid, so "123" read with maxDigits
    // 2 fails instead of giving 12.
    if (count < minDigits || (pos < s.size() && isDigit(s.at(pos))))
        return std::nullopt;
    return value;
}

// "h:mm" or "hh:mm", optionally ":ss".
bool isTimeOfDay(QByteArrayView s)
{
    qsizetype pos = 0;
    const auto h = readDigits(s, pos, 1, 2);
    if (!h || pos >= s.size() || s.at(pos) != ':')
        return false;
    ++pos;
    const auto m = readDigits(s, pos, 2, 2);
    if (!m)
        return false;
    int sec = 0;
    if (pos < s.size()) {
        if (s.at(pos) != ':')
            return false;
        ++pos;
        const auto ss = readDigits(s, pos, 2, 2);
        if (!ss || pos != s.size())
            return false;
        sec = *ss;
    }
    // Hours must be 0-23 and minutes and seconds 0-59: "7:05" and "07:05:09" pass, while "24:00"
    // and "7:5" do not.
    return *h <= 23 && *m <= 59 && sec <= 59;
}

// dd.mm.yyyy without going through QDate::toString, which is slow in a 32,767-trip load.
QString formatDate(QDate date)
{
    // Day and month get two digits and the year its last four, so 1 February 2024 gives
    // "01.02.2024".
    QString out(10, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    const int d = date.day();
    const int m = date.month();
    const int y = date.year();
    p[0] = char16_t(u'0' + d / 10);
    p[1] = char16_t(u'0' + d % 10);
    p[2] = u'.';
    p[3] = char16_t(u'0' + m / 10);
    p[4] = char16_t(u'0' + m % 10);
    p[5] = u'.';
    p[6] = char16_t(u'0' + (y / 1000) % 10);
    p[7] = char16_t(u'0' + (y / 100) % 10);
    p[8] = char16_t(u'0' + (y / 10) % 10);
    p[9] = char16_t(u'0' + y % 10);
    return out;
}

// A date already in the stored form dd.mm.yyyy (the common case).
bool isStoredFormDate(QByteArrayView v)
{
    if (v.size() != 10 || v.at(2) != '.' || v.at(5) != '.')
        return false;
    for (int i : { 0, 1, 3, 4, 6, 7, 8, 9 }) {
        if (!isDigit(v.at(i)))
            return false;
    }
    const auto num = [&](int at, int len) {
        int r = 0;
        for (int i = at; i < at + len; ++i)
            r = r * 10 + (v.at(i) - '0');
        return r;
    };
    // The shape check alone admits "31.02.2024"; QDate::isValid rejects it.
    return QDate::isValid(num(6, 4), num(3, 2), num(0, 2));
}

} // namespace

namespace FieldValues {

QByteArrayView trimSpaces(QByteArrayView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == ' ')
        ++b;
    while (e > b && s.at(e - 1) == ' ')
        --e;
    return s.sliced(b, e - b);
}

std::optional<qint16> parseNumber16(QByteArrayView text)
{
    const QByteArrayView s = trimSpaces(text);
    qsizetype pos = 0;
    bool negative = false;
    if (pos < s.size() && (s.at(pos) == '-' || s.at(pos) == '+')) {
        negative = s.at(pos) == '-';
        ++pos;
    }
    if (pos >= s.size())
        return std::nullopt;
    int value = 0;
    for (; pos < s.size(); ++pos) {
        if (!isDigit(s.at(pos)))
            return std::nullopt;
        value = value * 10 + (s.at(pos) - '0');
        // Stopping at 32768 keeps the int from overflowing on long input and still lets "-32768"
        // through; "32768" is refused further down.
        if (value > 32768)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 32767)
        return std::nullopt;
    return static_cast<qint16>(value);
}

std::optional<QDate> parseDate(QByteArrayView text)
{
    const QByteArrayView s = trimSpaces(text);
    qsizetype pos = 0;
    const auto d = readDigits(s, pos, 1, 2);
    if (!d || pos >= s.size() || s.at(pos) != '.')
        return std::nullopt;
    ++pos;
    const auto m = readDigits(s, pos, 1, 2);
    if (!m || pos >= s.size() || s.at(pos) != '.')
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    auto y = readDigits(s, pos, 2, 4);
    // A three-digit year is refused, and five digits cannot reach this point because readDigits
    // rejects a digit after the fourth.
    if (!y || (pos - yearStart) == 3)
        return std::nullopt;
    // "1.2.24" becomes 2024 and "1.2.30" becomes 1930.
    if (pos - yearStart == 2)
        *y += (*y < 30) ? 2000 : 1900;
    if (!QDate::isValid(*y, *m, *d))
        return std::nullopt;
    // Anything after the date must be a space and a valid time, as in "01.02.2024 7:05";
    // "01.02.2024x" is refused.
    if (pos < s.size() && (s.at(pos) != ' ' || !isTimeOfDay(trimSpaces(s.sliced(pos)))))
        return std::nullopt;
    return QDate(*y, *m, *d);
}

QString sortKey(const QString &date, const QString &time)
{
    // The date must be at least ten characters long and in dd.mm.yyyy form. Only the first two and
    // the last two characters of the time are used.
    const QStringView t(time);
    const QStringView hour = t.first(qMin<qsizetype>(2, t.size()));
    const QStringView minute = t.last(qMin<qsizetype>(2, t.size()));
    QString key(8 + hour.size() + minute.size(), Qt::Uninitialized);
    QChar *k = key.data();
    const QChar *d = date.constData();
    // The century is written as "20": date "01.02.2024" with time "07:05" gives "202402010705".
    k[0] = u'2';
    k[1] = u'0';
    k[2] = d[8];
    k[3] = d[9];
    k[4] = d[3];
    k[5] = d[4];
    k[6] = d[0];
    k[7] = d[1];
    std::copy(hour.begin(), hour.end(), k + 8);
    std::copy(minute.begin(), minute.end(), k + 8 + hour.size());
    return key;
}

const QString *TripDates::get(QByteArrayView value, TextPool::Access &texts)
{
    const auto n = static_cast<std::size_t>(value.size());
    // An empty value never hits the cache. A value longer than m_last was remembered with size 0,
    // so it never hits either.
    if (n != 0 && n == m_lastSize && memcmp(value.data(), m_last, n) == 0)
        return &m_lastText;
    if (isStoredFormDate(value)) {
        m_lastText = texts.text(value);
    } else if (const auto date = parseDate(value)) {
        // Other accepted forms, such as "1.2.24", are rewritten to "01.02.2024" before they go to
        // the pool.
        m_lastText = texts.text(Windows1252::encode(formatDate(*date)));
    } else {
        return nullptr;
    }
    m_lastSize = n <= sizeof(m_last) ? n : 0;
    memcpy(m_last, value.data(), m_lastSize);
    return &m_lastText;
}

} // namespace FieldValues

namespace modFiles {

QString boolToString(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

bool stringToBool(QStringView value)
{
    // Only exactly "1" is true; "true", " 1" and "" are all false.
    return value == u"1";
}

std::optional<QDate> parseGermanDate(QStringView text)
{
    // The text is encoded to Windows-1252 bytes and then parsed by the same code that reads file
    // fields.
    return FieldValues::parseDate(Windows1252::encode(text));
}

std::optional<double> parseGermanDateTime(QStringView text)
{
    return dateValueFromText(text.toString());
}

std::optional<qint16> parseInt16(QStringView text)
{
    return FieldValues::parseNumber16(Windows1252::encode(text));
}

} // namespace modFiles
