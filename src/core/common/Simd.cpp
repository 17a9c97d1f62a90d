/*
 * Holds the line scrambling, the narrowing of UTF-16 text to bytes, hex writing and separator
 * search twice: as byte-at-a-time loops in Plain, and as SSE2 versions taking 16 bytes or 8
 * characters per step. Without SSE2 the outer functions only forward to Plain. The vector forms
 * hand what they cannot do in lanes, a short tail or a scrambled chunk with a code below 32, to
 * the Plain loop with the matching offset into the shift table, so both paths give the same bytes.
 */
#include "common/Simd.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Simd {

namespace Plain {

namespace {

// Example: c 65 with shift 200 gives (65 + 200 - 32) % 221 + 32 = 12 + 32 = 44; for codes of 32
// and above the result lies in 32..252.
inline unsigned char scrambled(unsigned char c, int shift)
{
    return static_cast<unsigned char>(((c + shift - 32) % 221) + 32);
}

// 410 is 2 · 221 - 32, so it takes off the 32 while keeping the sum non-negative for any byte and
// shift: 44 with 200 gives (44 - 200 + 410) % 221 + 32 = 65.
inline unsigned char unscrambled(unsigned char c, int shift)
{
    return static_cast<unsigned char>(((c - shift + 410) % 221) + 32);
}

// Codes 0x80..0x9F stand for other characters in Windows-1252, so only the rest up to 0xFF are
// their own byte.
inline bool ownByte(char16_t c, bool controlToSpace)
{
    return c <= 0xFF && !(c >= 0x80 && c <= 0x9F) && !(controlToSpace && c < 32);
}

} // namespace

void scramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts)
{
    for (qsizetype i = 0; i < size; ++i)
        p[i] = scrambled(p[i], shifts[i & 0xFF]);
}

void unscramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts)
{
    for (qsizetype i = 0; i < size; ++i)
        p[i] = unscrambled(p[i], shifts[i & 0xFF]);
}

qsizetype narrowPlainPrefix(
    const char16_t *src, qsizetype size, char *dst, bool controlToSpace, char16_t from, char to)
{
    qsizetype i = 0;
    // A group of eight is checked whole before any of it is written, so the returned count is a
    // multiple of eight and the caller handles the rest.
    for (; i + 8 <= size; i += 8) {
        for (int j = 0; j < 8; ++j)
            if (!ownByte(src[i + j], controlToSpace))
                return i;
        for (int j = 0; j < 8; ++j) {
            const char16_t c = src[i + j];
            dst[i + j] = from != 0 && c == from ? to : static_cast<char>(c);
        }
    }
    return i;
}

char *writeHex16(char *out, quint64 value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Fills from the last digit backwards, four bits at a time, so out[0] ends with the highest
    // digit.
    for (int i = 15; i >= 0; --i) {
        out[i] = digits[value & 0xF];
        value >>= 4;
    }
    return out + 16;
}

void findSeparators(const char *p, qsizetype size, std::vector<qsizetype> &out)
{
    for (qsizetype i = 0; i < size; ++i)
        if (p[i] == '|' || p[i] == '=')
            out.push_back(i);
}

std::size_t findBars(const char *p, qsizetype size, qsizetype *bars, std::size_t max)
{
    std::size_t found = 0;
    for (qsizetype i = 0; i < size && found < max; ++i)
        if (p[i] == '|')
            bars[found++] = i;
    return found;
}

} // namespace Plain

#ifdef __SSE2__

namespace {

// "% 221" of 16-bit lanes that are below 221 * (rounds + 1): that many conditional subtractions.
__m128i reduce221(__m128i x, int rounds)
{
    const __m128i limit = _mm_set1_epi16(220);
    const __m128i m = _mm_set1_epi16(221);
    for (int r = 0; r < rounds; ++r)
        x = _mm_sub_epi16(x, _mm_and_si128(_mm_cmpgt_epi16(x, limit), m));
    return x;
}

// Widens sixteen characters and their shifts to 16-bit lanes, where the sums fit, applies the
// formula and narrows the results back into place.
template <typename Formula>
void applyLanes(unsigned char *at, __m128i v, const std::uint8_t *shifts, Formula formula)
{
    const __m128i zero = _mm_setzero_si128();
    // Reads sixteen shifts at once, which is why callers pass a pointer at a multiple of 16 into
    // the 256-entry table.
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(shifts));
    const __m128i lo = formula(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i hi = formula(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(s, zero));
    // Every lane is 32..252 after either formula, so the saturating pack leaves the values
    // unchanged.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm_packus_epi16(lo, hi));
}

} // namespace

// Chunks start at multiples of 16, so their shifts never wrap around the end of the table.
// Codes below 32 make the sum negative, where "%" truncates towards zero; a chunk holding one
// takes the plain form.
void scramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i below32 = _mm_set1_epi8(31);
    const __m128i base = _mm_set1_epi16(32);
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        // subs_epu8(v, 31) is zero exactly for bytes 0..31.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(v, below32), zero)) != 0) {
            Plain::scramble(p + i, 16, shifts + (i & 0xFF));
            continue;
        }
        applyLanes(p + i, v, shifts + (i & 0xFF), [&](__m128i c, __m128i sh) {
            // With c of 32 or more and a shift of at most 255, c + shift - 32 is at most 478,
            // below 3 · 221, so two rounds finish the remainder.
            return _mm_add_epi16(reduce221(_mm_sub_epi16(_mm_add_epi16(c, sh), base), 2), base);
        });
    }
    // The rest starts at a multiple of 16 as well.
    Plain::scramble(p + i, size - i, shifts + (i & 0xFF));
}

void unscramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts)
{
    const __m128i offset = _mm_set1_epi16(410);
    const __m128i base = _mm_set1_epi16(32);
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        applyLanes(p + i, v, shifts + (i & 0xFF), [&](__m128i c, __m128i sh) {
            // c - shift + 410 lies in 155..665 for any byte, below 4 · 221, so three rounds
            // suffice and no chunk needs the plain form.
            return _mm_add_epi16(reduce221(_mm_add_epi16(_mm_sub_epi16(c, sh), offset), 3), base);
        });
    }
    Plain::unscramble(p + i, size - i, shifts + (i & 0xFF));
}

qsizetype narrowPlainPrefix(
    const char16_t *src, qsizetype size, char *dst, bool controlToSpace, char16_t from, char to)
{
    const __m128i ff = _mm_set1_epi16(0xFF);
    const __m128i c1Start = _mm_set1_epi16(0x80);
    const __m128i upTo31 = _mm_set1_epi16(0x1F);
    const __m128i zero = _mm_setzero_si128();
    const __m128i replaced = _mm_set1_epi16(static_cast<short>(from));
    // Through unsigned char, so a `to` above 127 does not become a negative lane.
    const __m128i replacement = _mm_set1_epi16(static_cast<short>(static_cast<unsigned char>(to)));
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        // Zero only for lanes up to 0xFF.
        const __m128i narrow = _mm_cmpeq_epi16(_mm_subs_epu16(v, ff), zero);
        // Subtracting 0x80 wraps lanes below it to large values, so this is zero only for
        // 0x80..0x9F.
        const __m128i c1 = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, c1Start), upTo31), zero);
        __m128i plain = _mm_andnot_si128(c1, narrow);
        if (controlToSpace)
            plain = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, upTo31), zero), plain);
        if (_mm_movemask_epi8(plain) != 0xFFFF)
            break;
        if (from != 0) {
            const __m128i hit = _mm_cmpeq_epi16(v, replaced);
            v = _mm_or_si128(_mm_andnot_si128(hit, v), _mm_and_si128(hit, replacement));
        }
        // All lanes are at most 0xFF here, so packing is exact; only the low eight bytes are
        // stored.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(v, v));
    }
    return i;
}

// All sixteen digits at once: the bytes from the highest, each split into its two halves, '0'
// added and 'A' - '0' - 10 more where a half is above 9.
char *writeHex16(char *out, quint64 value)
{
    // Byte-swapping puts the highest byte first in memory, so the digits come out most significant
    // first.
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(value)));
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i halves = _mm_unpacklo_epi8(
        _mm_and_si128(_mm_srli_epi16(bytes, 4), low), _mm_and_si128(bytes, low));
    const __m128i letters
        = _mm_and_si128(_mm_cmpgt_epi8(halves, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '0' - 10));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out),
        _mm_add_epi8(_mm_add_epi8(halves, _mm_set1_epi8('0')), letters));
    return out + 16;
}

void findSeparators(const char *p, qsizetype size, std::vector<qsizetype> &out)
{
    const __m128i bar = _mm_set1_epi8('|');
    const __m128i eq = _mm_set1_epi8('=');
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, bar), _mm_cmpeq_epi8(chunk, eq))));
        while (mask) {
            // __builtin_ctz gives the lowest set bit, the earliest match; mask & (mask - 1) clears
            // it, so positions come out ascending.
            out.push_back(i + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
    for (; i < size; ++i)
        if (p[i] == '|' || p[i] == '=')
            out.push_back(i);
}

std::size_t findBars(const char *p, qsizetype size, qsizetype *bars, std::size_t max)
{
    // The check after each store below needs max to be at least one.
    if (max == 0)
        return 0;
    const __m128i bar = _mm_set1_epi8('|');
    std::size_t found = 0;
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, bar)));
        while (mask) {
            bars[found++] = i + __builtin_ctz(mask);
            if (found == max)
                return found;
            mask &= mask - 1;
        }
    }
    // The rest, where the plain form counts from the start of the rest.
    const std::size_t more = Plain::findBars(p + i, size - i, bars + found, max - found);
    for (std::size_t k = found; k < found + more; ++k)
        bars[k] += i;
    return found + more;
}

#else

void scramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts)
{
    Plain::scramble(p, size, shifts);
}
void unscramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts)
{
    Plain::unscramble(p, size, shifts);
}
qsizetype narrowPlainPrefix(
    const char16_t *src, qsizetype size, char *dst, bool controlToSpace, char16_t from, char to)
{
    return Plain::narrowPlainPrefix(src, size, dst, controlToSpace, from, to);
}
char *writeHex16(char *out, quint64 value)
{
    return Plain::writeHex16(out, value);
}
void findSeparators(const char *p, qsizetype size, std::vector<qsizetype> &out)
{
    Plain::findSeparators(p, size, out);
}
std::size_t findBars(const char *p, qsizetype size, qsizetype *bars, std::size_t max)
{
    return Plain::findBars(p, size, bars, max);
}

#endif

} // namespace Simd
