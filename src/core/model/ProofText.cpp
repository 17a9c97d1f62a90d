#include "model/ProofText.h"

namespace ProofText {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

char16_t code(QChar c)
{
    return c.unicode();
}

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
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return 0;
    return ((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100
        + second;
}

template <typename View> quint64 parseCheckOf(View text)
{
    if (text.size() != 16)
        return 0;
    quint64 v = 0;
    for (int i = 0; i < 16; ++i) {
        const auto c = code(text[i]);
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return 0;
        v = (v << 4) | quint64(d);
    }
    return v;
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

char *writeStamp(char *s, qint64 stamp)
{
    const auto two = [&](int at, qint64 v) {
        s[at] = char('0' + v / 10 % 10);
        s[at + 1] = char('0' + v % 10);
    };
    const qint64 year = stamp / 10000000000;
    two(0, stamp / 1000000 % 100);
    s[2] = '.';
    two(3, stamp / 100000000 % 100);
    s[5] = '.';
    two(6, year / 100);
    two(8, year % 100);
    s[10] = ' ';
    two(11, stamp / 10000 % 100);
    s[13] = ':';
    two(14, stamp / 100 % 100);
    s[16] = ':';
    two(17, stamp % 100);
    return s + 19;
}

void appendStamp(QByteArray &out, qint64 stamp)
{
    char s[19];
    writeStamp(s, stamp);
    out.append(s, 19);
}

QStringView stampChars(char16_t (&out)[19], qint64 stamp)
{
    char bytes[19];
    writeStamp(bytes, stamp);
    for (int i = 0; i < 19; ++i)
        out[i] = static_cast<char16_t>(bytes[i]);
    return QStringView(out, 19);
}

QString stampText(qint64 stamp)
{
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
    for (int i = 15; i >= 0; --i) {
        s[i] = hexDigits[value & 0xF];
        value >>= 4;
    }
    return s + 16;
}

void appendCheck(QByteArray &out, quint64 value)
{
    char s[16];
    writeCheck(s, value);
    out.append(s, 16);
}

QStringView checkChars(char16_t (&out)[16], quint64 value)
{
    for (int i = 7; i >= 0; --i) {
        const unsigned byte = static_cast<unsigned>(value & 0xFF);
        out[2 * i] = static_cast<char16_t>(hexDigits[byte >> 4]);
        out[2 * i + 1] = static_cast<char16_t>(hexDigits[byte & 0xF]);
        value >>= 8;
    }
    return QStringView(out, 16);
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
    unsigned v = number < 0 ? 0u : static_cast<unsigned>(number);
    do {
        out[--at] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v != 0 && at > 0);
    return QStringView(out + at, 12 - at);
}

int parseNumber(QByteArrayView text)
{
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
