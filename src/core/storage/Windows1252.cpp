/*
 * Converts between Windows-1252 bytes and UTF-16, one unit per byte. Decoding passes bytes below
 * 0x80 and from 0xA0 on unchanged and looks up 0x80..0x9F in a 32-entry table. Encoding reverses
 * this through encodeOne, which searches the same table. All encoders share encodeReplacing;
 * appendEncoded sizes its buffer for one byte per character and shrinks it afterwards.
 */
#include "storage/Windows1252.h"

#include "common/Simd.h"

namespace {

// 0x80..0x9F; the undefined bytes keep their own value.
constexpr char16_t kHighControls[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021, //
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F, //
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014, //
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Characters that are their own byte return at once. Anything else costs a scan of the 32 entries,
// where a match at index i gives 0x80 + i.
inline unsigned char encodeOne(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

} // namespace

namespace Windows1252 {

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

unsigned char fromUnicode(char16_t ch)
{
    return encodeOne(ch);
}

void decodeTo(char16_t *dst, QByteArrayView bytes)
{
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        const unsigned char b = src[i];
        // The same mapping as toUnicode, written inline so the loop makes no call. For example,
        // 0xE4 is not in 0x80..0x9F, so it becomes U+00E4 unchanged.
        dst[i] = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
    }
}

QString decode(QByteArrayView bytes)
{
    // Leaving the string uninitialized is enough, because decodeTo writes every one of its
    // bytes.size() units.
    QString out(bytes.size(), Qt::Uninitialized);
    decodeTo(reinterpret_cast<char16_t *>(out.data()), bytes);
    return out;
}

namespace {

// `from` (a character below 0x80, or 0 for none) is written as `to`.
char *encodeReplacing(char *dst, QStringView text, bool controlToSpace, char16_t from, char to)
{
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    // Ordinary text, umlauts included, is its own byte and goes eight characters at a time.
    qsizetype i = Simd::narrowPlainPrefix(src, n, dst, controlToSpace, from, to);
    // i is how many characters the prefix has already written, one byte each, so the loop goes on
    // from there.
    dst += i;
    for (; i < n; ++i) {
        const char16_t ch = src[i];
        unsigned char b;
        if (ch < 0x80) {
            // The control check comes first, so with controlToSpace a `from` below 32 is written
            // as a space, not as `to`.
            if (controlToSpace && ch < 32)
                b = ' ';
            else
                b = (ch == from && from != 0) ? static_cast<unsigned char>(to)
                                              : static_cast<unsigned char>(ch);
        } else if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            b = '?';
            ++i; // one character outside the code page, one question mark
        } else {
            // A surrogate without its partner goes through encodeOne like any other character.
            b = encodeOne(ch);
        }
        *dst++ = static_cast<char>(b);
    }
    return dst;
}

} // namespace

char *encodeTo(char *dst, QStringView text, bool controlToSpace)
{
    return encodeReplacing(dst, text, controlToSpace, 0, 0);
}

char *encodeTo(char *dst, QStringView text, bool controlToSpace, char from, char to)
{
    return encodeReplacing(dst, text, controlToSpace, static_cast<unsigned char>(from), to);
}

void appendEncoded(QByteArray &out, QStringView text, bool controlToSpace)
{
    const qsizetype start = out.size();
    // Each character writes at most one byte, and a surrogate pair writes one for both. So
    // text.size() bytes always suffice: five characters holding one pair reserve five bytes and
    // keep four.
    out.resize(start + text.size());
    char *end = encodeTo(out.data() + start, text, controlToSpace);
    out.resize(end - out.constData());
}

QByteArray encode(QStringView text, bool controlToSpace)
{
    QByteArray out;
    appendEncoded(out, text, controlToSpace);
    return out;
}

} // namespace Windows1252
