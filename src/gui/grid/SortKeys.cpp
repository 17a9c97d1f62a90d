/*
 * Orders grid rows by 64-bit whole-number keys. stableOrder returns a permutation of row indices
 * sorted by key, leaving index 0 (the header) in place. It uses an LSD radix sort on 11-bit
 * digits, so rows with equal keys keep their order. leadingWholeNumber turns a cell text into such
 * a key.
 */
#include "grid/SortKeys.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace SortKeys {

std::vector<int> stableOrder(const std::vector<std::int64_t> &keys, bool ascending)
{
    const size_t n = keys.size();
    std::vector<std::uint64_t> digits(n);
    std::vector<int> rows(n);
    std::uint64_t anyOne = 0;
    std::uint64_t allOnes = ~std::uint64_t(0);
    for (size_t r = 1; r < n; ++r) {
        // Unsigned order of signed keys; descending is ascending order of the complement.
        std::uint64_t u = static_cast<std::uint64_t>(keys[r]) ^ (std::uint64_t(1) << 63);
        // Flipping the top bit maps -1 to 0x7FFF…FF and 0 to 0x8000…00, so signed order becomes
        // unsigned order.
        if (!ascending)
            u = ~u;
        digits[r] = u;
        rows[r] = static_cast<int>(r);
        // anyOne collects the bits set in some key and allOnes the bits set in every key; their
        // XOR marks the bit positions where keys differ.
        anyOne |= u;
        allOnes &= u;
    }
    // Six passes of up to 2048 buckets cover 64 bits; the last pass, at shift 55, has only 9 bits.
    constexpr int bits = 11;
    constexpr std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
    std::vector<std::uint64_t> nextDigits(n);
    std::vector<int> nextRows(n);
    std::vector<size_t> start(size_t(1) << bits);
    for (int shift = 0; shift < 64; shift += bits) {
        if ((((anyOne ^ allOnes) >> shift) & mask) == 0)
            continue; // every key has the same bits here
        std::fill(start.begin(), start.end(), 0);
        for (size_t r = 1; r < n; ++r)
            ++start[(digits[r] >> shift) & mask];
        // An exclusive prefix sum that starts at 1, so output fills positions 1 to n-1; for
        // example, counts {2,0,3} become starts {1,3,3}.
        size_t at = 1;
        for (size_t &s : start)
            at += std::exchange(s, at);
        // Rows are placed in their current order, so each pass keeps the order of the earlier
        // passes, which makes the sort stable.
        for (size_t r = 1; r < n; ++r) {
            const size_t to = start[(digits[r] >> shift) & mask]++;
            nextDigits[to] = digits[r];
            nextRows[to] = rows[r];
        }
        digits.swap(nextDigits);
        rows.swap(nextRows);
    }
    // No pass writes index 0, so the header stays first.
    rows[0] = 0;
    return rows;
}

std::int64_t leadingWholeNumber(const QString &text)
{
    const qsizetype n = text.size();
    // Sort keys are plain digits; up to 18 of them cannot overflow.
    if (n > 0 && n <= 18) {
        const char16_t *c = reinterpret_cast<const char16_t *>(text.constData());
        std::int64_t value = 0;
        qsizetype i = 0;
        for (; i < n && c[i] >= u'0' && c[i] <= u'9'; ++i)
            value = value * 10 + (c[i] - u'0');
        // Any other character, as in "12a" or " 5", falls through to the general parse below.
        if (i == n)
            return value;
    }
    // Skips leading whitespace, takes one sign, then reads digits up to the first non-digit: "
    // -42x" gives -42, and "abc" gives 0.
    qsizetype i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        // On overflow the magnitude clamps to INT64_MAX, so a 20-digit negative text gives
        // -INT64_MAX.
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace SortKeys
