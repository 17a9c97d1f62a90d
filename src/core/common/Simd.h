#pragma once

#include <QtGlobal>
#include <cstdint>
#include <vector>

// The loops that use vector instructions, all in one place. Each has its plain form in
// Simd::Plain beside it, which gives the same result for every input (a test holds the two
// to that on random input of every length); the functions outside Plain take the vector
// path where the processor has one.
namespace Simd {

// The line scrambling of a logbook file over `size` bytes at `p`, in place, with
// `shifts[i % 256]` for byte i: (c + shift - 32) % 221 + 32, "%" truncating towards zero.
void scramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts);
// Its inverse: (c - shift + 410) % 221 + 32.
void unscramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts);

// Writes the leading characters of `src` that are their own Windows-1252 byte as bytes at
// `dst`, eight at a time, and returns how many: it stops before the first group of eight that
// holds a character above 0xFF, one of 0x80..0x9F, or (with `controlToSpace`) one below 32.
// `from` (0 for none) is written as `to`.
qsizetype narrowPlainPrefix(
    const char16_t *src, qsizetype size, char *dst, bool controlToSpace, char16_t from, char to);

// The 16 upper-case hex digits of `value` at `out`; returns the end.
char *writeHex16(char *out, quint64 value);

// The positions of every "|" and "=" of the `size` bytes at `p`, appended to `out`.
void findSeparators(const char *p, qsizetype size, std::vector<qsizetype> &out);
// The positions of the first `max` "|" at most; returns how many.
std::size_t findBars(const char *p, qsizetype size, qsizetype *bars, std::size_t max);

namespace Plain {
void scramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts);
void unscramble(unsigned char *p, qsizetype size, const std::uint8_t *shifts);
qsizetype narrowPlainPrefix(
    const char16_t *src, qsizetype size, char *dst, bool controlToSpace, char16_t from, char to);
char *writeHex16(char *out, quint64 value);
void findSeparators(const char *p, qsizetype size, std::vector<qsizetype> &out);
std::size_t findBars(const char *p, qsizetype size, qsizetype *bars, std::size_t max);
} // namespace Plain

} // namespace Simd
