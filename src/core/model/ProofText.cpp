/*
 * Converts entry and deletion times and check values between the numbers trips keep and the fixed
 * texts of the logbook file. Times are yyyymmddhhmmss numbers written as "dd.mm.yyyy hh:mm:ss"
 * through a digit-pair table; check values are 16 upper-case hex digits read through a digit-value
 * table. Each parser serves byte and UTF-16 views through one template and returns 0 for text not
 * exactly in form.
 */
#include "model/ProofText.h"

#include "common/Simd.h"

#include <array>

namespace ProofText {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// "00".."99" one after the other: a time is written two digits at a time, as a trip record
// writes and a chain check builds one per trip.
constexpr auto decimalPairs = [] {
    // Value v sits at 2v and 2v+1; for example 7 puts '0' at index 14 and '7' at 15.
    std::array<char, 200> pairs {};
    for (int v = 0; v < 100; ++v) {
        pairs[static_cast<std::size_t>(2 * v)] = static_cast<char>('0' + v / 10);
        pairs[static_cast<std::size_t>(2 * v + 1)] = static_cast<char>('0' + v % 10);
    }
    return pairs;
}();

char16_t code(QChar c)
{
    return c.unicode();
}

// A byte is widened as unsigned, so bytes above 127 do not turn negative and fail the digit and
// hex tests.
char16_t code(char c)
{
    return static_cast<unsigned char>(c);
}

template <typename View> qint64 parseStampOf(View text)
{
    // dd.mm.yyyy hh:mm:ss
    if (text.size() != 19)
        return 0;
    const auto digit = [&](int i) -> int {
        const auto c = code(text[i]);
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    const auto is = [&](int i, char16_t c) { return code(text[i]) == c; };
    if (!is(2, u'.') || !is(5, u'.') || !is(10, u' ') || !is(13, u':') || !is(16, u':'))
        return 0;
    const auto number = [&](int at, int len) -> int {
        int v = 0;
        for (int i = at; i < at + len; ++i) {
            const int d = digit(i);
            if (d < 0)
                return -1;
            v = v * 10 + d;
        }
        return v;
    };
    const int day = number(0, 2), month = number(3, 2), year = number(6, 4);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || minute < 0 || second < 0)
        return 0;
    // The digit test alone would let through a 31st of February or an hour of 25.
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return 0;
    // Each later part takes two more decimal places, so the year ends up in the digits above the
    // lowest ten.
    return ((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100
        + second;
}

// Value of each hex digit, 0xFF for any other character. Looked up rather than compared:
// digits and letters alternate at random in a check value, and a branch per digit would be
// mispredicted about every other time.
constexpr auto hexValues = [] {
    std::array<unsigned char, 256> table {};
    table.fill(0xFF);
    for (int i = 0; i < 16; ++i)
        table[static_cast<unsigned char>(hexDigits[i])] = static_cast<unsigned char>(i);
    return table;
}();

template <typename View> quint64 parseCheckOf(View text)
{
    if (text.size() != 16)
        return 0;
    quint64 v = 0;
    unsigned invalid = 0;
    for (int i = 0; i < 16; ++i) {
        const auto c = code(text[i]);
        // Characters beyond Latin-1 cannot be hex digits and would run past the 256-entry table.
        const unsigned d = c < 256 ? hexValues[c] : 0xFFu;
        invalid |= d;
        v = (v << 4) | (d & 0xF);
    }
    // Valid digits leave the high nibble of invalid clear; any 0xFF sets it. Sixteen zeros also
    // read as 0, the same as none.
    return (invalid & 0xF0) != 0 ? 0 : v;
}

} // namespace

qint64 stamp(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    if (!d.isValid() || !t.isValid())
        return 0;
    return ((((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100
               + t.minute())
        * 100
        + t.second();
}

QDateTime moment(qint64 stamp)
{
    if (stamp <= 0)
        return {};
    // Two decimal digits per field are peeled off from the bottom; what remains above ten digits
    // is the year.
    const int second = int(stamp % 100), minute = int(stamp / 100 % 100);
    const int hour = int(stamp / 10000 % 100), day = int(stamp / 1000000 % 100);
    const int month = int(stamp / 100000000 % 100), year = int(stamp / 10000000000);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

qint64 parseStamp(QByteArrayView text)
{
    return parseStampOf(text);
}

qint64 parseStamp(QStringView text)
{
    return parseStampOf(text);
}

// Expects a positive stamp with a year below 10000, since the year is written as two digit pairs.
char *writeStamp(char *s, qint64 stamp)
{
    // One division of the 64-bit number, the rest in 32 bits, two digits at a time.
    const qint64 date = stamp / 1000000;
    // time is below 1000000 and the year-month-day number fits 32 bits, so no further 64-bit
    // division is needed.
    const auto time = static_cast<unsigned>(stamp - date * 1000000);
    const auto ymd = static_cast<unsigned>(date);
    const auto two = [&](int at, unsigned v) {
        s[at] = decimalPairs[2 * v];
        s[at + 1] = decimalPairs[2 * v + 1];
    };
    const unsigned year = ymd / 10000, monthDay = ymd % 10000;
    two(0, monthDay % 100);
    s[2] = '.';
    two(3, monthDay / 100);
    s[5] = '.';
    two(6, year / 100 % 100);
    two(8, year % 100);
    s[10] = ' ';
    two(11, time / 10000 % 100);
    s[13] = ':';
    two(14, time / 100 % 100);
    s[16] = ':';
    two(17, time % 100);
    return s + 19;
}

void appendStamp(QByteArray &out, qint64 stamp)
{
    char s[19];
    writeStamp(s, stamp);
    out.append(s, 19);
}

QString stampText(qint64 stamp)
{
    // Empty for 0 and negative stamps; writeStamp is only reached with a positive one.
    if (stamp <= 0)
        return {};
    QByteArray bytes;
    appendStamp(bytes, stamp);
    return QString::fromLatin1(bytes);
}

quint64 parseCheck(QByteArrayView text)
{
    return parseCheckOf(text);
}

quint64 parseCheck(QStringView text)
{
    return parseCheckOf(text);
}

char *writeCheck(char *s, quint64 value)
{
    return Simd::writeHex16(s, value);
}

void appendCheck(QByteArray &out, quint64 value)
{
    char s[16];
    writeCheck(s, value);
    out.append(s, 16);
}

QString checkText(quint64 value)
{
    if (value == 0)
        return {};
    QByteArray bytes;
    appendCheck(bytes, value);
    return QString::fromLatin1(bytes);
}

QStringView numberChars(char16_t (&out)[12], int number)
{
    int at = 12;
    // Negatives are written as 0. Digits fill the buffer from its end, and the view starts at the
    // first; 12 places hold any int.
    unsigned v = number < 0 ? 0u : static_cast<unsigned>(number);
    do {
        out[--at] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v != 0 && at > 0);
    return QStringView(out + at, 12 - at);
}

int parseNumber(QByteArrayView text)
{
    // At most five digits keeps the value within int; empty text or any non-digit gives 0, the
    // same as none.
    if (text.isEmpty() || text.size() > 5)
        return 0;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace ProofText
