#include "storage/modCrypt.h"

#include "storage/Windows1252.h"

#include <QByteArray>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// One byte lookup per character: per table position, the result for every code.
struct ShiftTables
{
    std::uint8_t enc[256][256];
    std::uint8_t dec[256][256];
};

const ShiftTables &shiftTables()
{
    static const ShiftTables tables = [] {
        ShiftTables t {};
        const modCrypt::CryptTable &table = modCrypt::cryptTable();
        for (int pos = 0; pos < 256; ++pos) {
            const int shift = table[pos];
            for (int c = 0; c < 256; ++c) {
                // C++ % truncates towards zero, as the format requires for codes below 32.
                t.enc[pos][c] = static_cast<std::uint8_t>(((c + shift - 32) % 221) + 32);
                t.dec[pos][c] = static_cast<std::uint8_t>(((c - shift + 410) % 221) + 32);
            }
        }
        return t;
    }();
    return tables;
}

void applyTable(const std::uint8_t (&tbl)[256][256], unsigned char *p, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        p[i] = tbl[i & 0xFF][p[i]];
}

#ifdef __SSE2__
// Sixteen characters at a time in 16-bit lanes, where the sum fits and "% 221" is at most
// three conditional subtractions. Chunks start at multiples of 16, so their table entries
// never wrap around the end of the table.
__m128i reduce221(__m128i x, int rounds)
{
    const __m128i limit = _mm_set1_epi16(220);
    const __m128i m = _mm_set1_epi16(221);
    for (int r = 0; r < rounds; ++r)
        x = _mm_sub_epi16(x, _mm_and_si128(_mm_cmpgt_epi16(x, limit), m));
    return x;
}

// Widens sixteen characters and their shifts to 16-bit lanes, applies the formula and narrows
// the results back into place.
template <typename Formula>
void applyLanes(unsigned char *at, __m128i v, const std::uint8_t *shifts, Formula formula)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(shifts));
    const __m128i lo = formula(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i hi = formula(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(s, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm_packus_epi16(lo, hi));
}

// Scrambling: (c + shift - 32) % 221 + 32. Codes below 32 would make the sum negative,
// where "%" truncates towards zero; a chunk holding one takes the table instead.
qsizetype scrambleChunks(unsigned char *p, qsizetype size, const std::uint8_t *shifts)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i below32 = _mm_set1_epi8(31);
    const __m128i base = _mm_set1_epi16(32);
    const ShiftTables &tables = shiftTables();
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(v, below32), zero)) != 0) {
            applyTable(tables.enc, p, i, i + 16);
            continue;
        }
        applyLanes(p + i, v, shifts + (i & 0xFF), [&](__m128i c, __m128i sh) {
            return _mm_add_epi16(reduce221(_mm_sub_epi16(_mm_add_epi16(c, sh), base), 2), base);
        });
    }
    return i;
}

// Unscrambling: (c - shift + 410) % 221 + 32; the sum is never negative.
qsizetype unscrambleChunks(unsigned char *p, qsizetype size, const std::uint8_t *shifts)
{
    const __m128i offset = _mm_set1_epi16(410);
    const __m128i base = _mm_set1_epi16(32);
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        applyLanes(p + i, v, shifts + (i & 0xFF), [&](__m128i c, __m128i sh) {
            return _mm_add_epi16(reduce221(_mm_add_epi16(_mm_sub_epi16(c, sh), offset), 3), base);
        });
    }
    return i;
}
#endif

} // namespace

namespace modCrypt {

int keyXor(QByteArrayView text)
{
    int x = 0;
    for (char c : text)
        x ^= static_cast<unsigned char>(c);
    return x;
}

int keySum(QByteArrayView text)
{
    int s = 0;
    for (char c : text)
        s += static_cast<unsigned char>(c);
    return s;
}

int keyXor(const QString &text)
{
    const QByteArray bytes = Windows1252::encode(text);
    return keyXor(QByteArrayView(bytes));
}

int keySum(const QString &text)
{
    const QByteArray bytes = Windows1252::encode(text);
    return keySum(QByteArrayView(bytes));
}

CryptTable buildCryptTable(QByteArrayView key)
{
    CryptTable table {};
    if (key.isEmpty())
        return table;
    bool used[256] = {};
    int b = (keyXor(key) ^ keySum(key)) % 256;
    qsizetype p = 0;
    for (int n = 255; n >= 0; --n) {
        const int c = static_cast<unsigned char>(key[p]);
        if (++p >= key.size())
            p = 0;
        b = (b + c) % 256;
        while (used[b])
            b = (b + 1) % 256;
        table[n] = static_cast<std::uint8_t>(b);
        used[b] = true;
    }
    return table;
}

const CryptTable &cryptTable()
{
    static const CryptTable table = buildCryptTable(QByteArrayView(kKey));
    return table;
}

void initCrypt()
{
    shiftTables();
}

void encryptBytes(char *data, qsizetype size)
{
    auto *p = reinterpret_cast<unsigned char *>(data);
    qsizetype done = 0;
#ifdef __SSE2__
    done = scrambleChunks(p, size, cryptTable().data());
#endif
    applyTable(shiftTables().enc, p, done, size);
}

void decryptBytes(char *data, qsizetype size)
{
    auto *p = reinterpret_cast<unsigned char *>(data);
    qsizetype done = 0;
#ifdef __SSE2__
    done = unscrambleChunks(p, size, cryptTable().data());
#endif
    applyTable(shiftTables().dec, p, done, size);
}

QString encryptLine(const QString &line, bool encrypt)
{
    if (!encrypt)
        return line;
    QByteArray bytes = Windows1252::encode(line);
    encryptBytes(bytes.data(), bytes.size());
    return Windows1252::decode(bytes);
}

QString decryptLine(const QString &line)
{
    QByteArray bytes = Windows1252::encode(line);
    decryptBytes(bytes.data(), bytes.size());
    return Windows1252::decode(bytes);
}

} // namespace modCrypt
