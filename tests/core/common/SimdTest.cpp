/*
 * Compares each routine in Simd with its Simd::Plain form on identical input and expects identical
 * output, for every length from zero to kLongest. The generators are seeded with fixed values, so
 * a failure repeats on rerun. Covered are scrambling and unscrambling with a random 256-entry
 * shift table, narrowing UTF-16 text to bytes, writing sixteen hex digits, and finding separators
 * and bars in a line.
 */
#include "common/Simd.h"

#include <QRandomGenerator>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Inputs of every length up to a few vector widths past the longest chunk, each drawn from
// the characters where the two forms could part: the edges of every range they test.
constexpr int kLongest = 300;

// One shift per possible byte value; both forms get the same table, so they only need to agree,
// not to produce any particular result.
std::array<std::uint8_t, 256> randomShifts(QRandomGenerator &rng)
{
    std::array<std::uint8_t, 256> shifts {};
    for (auto &s : shifts)
        s = static_cast<std::uint8_t>(rng.bounded(256));
    return shifts;
}

} // namespace

TEST(Simd, ScramblingGivesWhatThePlainFormGives)
{
    QRandomGenerator rng(11);
    const auto shifts = randomShifts(rng);
    for (int size = 0; size <= kLongest; ++size) {
        for (const bool withControls : { false, true }) {
            std::vector<unsigned char> line(static_cast<size_t>(size));
            for (auto &c : line)
                c = static_cast<unsigned char>(
                    withControls && rng.bounded(20) == 0 ? rng.bounded(32) : 32 + rng.bounded(224));
            // Both copies start from the same line, and unscramble runs on the scrambled output,
            // so each step and the round trip are compared.
            std::vector<unsigned char> vector = line, plain = line;
            Simd::scramble(vector.data(), size, shifts.data());
            Simd::Plain::scramble(plain.data(), size, shifts.data());
            ASSERT_EQ(vector, plain) << "scramble, " << size << " bytes";
            Simd::unscramble(vector.data(), size, shifts.data());
            Simd::Plain::unscramble(plain.data(), size, shifts.data());
            ASSERT_EQ(vector, plain) << "unscramble, " << size << " bytes";
            // and back, where the scrambling keeps a byte apart from every other: 32..252
            for (size_t i = 0; i < line.size() && !withControls; ++i) {
                // Lines with controls are skipped entirely, so only printable bytes are checked
                // for coming back.
                if (line[i] <= 252) {
                    ASSERT_EQ(vector[i], line[i]) << size;
                }
            }
        }
    }
}

TEST(Simd, NarrowingGivesWhatThePlainFormGives)
{
    QRandomGenerator rng(12);
    // Around each edge the vector path tests, and the replaced character.
    const char16_t edges[] = { 0, 31, 32, '|', 'a', 0x7F, 0x80, 0x9F, 0xA0, 0xFC, 0xFF, 0x100,
        0x20AC, 0xD800, 0xFFFF };
    for (int size = 0; size <= kLongest; ++size) {
        for (int round = 0; round < 4; ++round) {
            std::vector<char16_t> text(static_cast<size_t>(size));
            for (auto &c : text)
                c = rng.bounded(30) == 0 ? edges[rng.bounded(int(std::size(edges)))]
                                         : char16_t(32 + rng.bounded(95));
            // The four rounds cover both settings of controlToSpace, with from set to '|' in
            // rounds 0 and 1 and to 0 in rounds 2 and 3; ',' is the replacement throughout.
            const bool controlToSpace = round % 2 == 0;
            const char16_t from = round < 2 ? u'|' : 0;
            std::vector<char> vector(text.size() + 8, 'x'), plain(text.size() + 8, 'x');
            const qsizetype v = Simd::narrowPlainPrefix(
                text.data(), size, vector.data(), controlToSpace, from, ',');
            const qsizetype p = Simd::Plain::narrowPlainPrefix(
                text.data(), size, plain.data(), controlToSpace, from, ',');
            ASSERT_EQ(v, p) << size;
            // Only the first v bytes, the count the call returns, are compared, so anything either
            // form leaves past that count is ignored.
            ASSERT_EQ(std::vector<char>(vector.begin(), vector.begin() + v),
                std::vector<char>(plain.begin(), plain.begin() + p))
                << size;
        }
    }
}

TEST(Simd, HexDigitsAndSeparatorsAreThoseOfThePlainForm)
{
    QRandomGenerator rng(13);
    for (int i = 0; i < 2000; ++i) {
        // The first two rounds take the extremes, zero and all bits set, before random values.
        const quint64 value = i < 2 ? (i == 0 ? 0 : ~quint64(0)) : rng.generate64();
        char vector[16], plain[16];
        Simd::writeHex16(vector, value);
        Simd::Plain::writeHex16(plain, value);
        ASSERT_EQ(std::string(vector, 16), std::string(plain, 16)) << value;
    }
    // '|' appears twice among five choices, so about two characters in five are bars and one in
    // five is '='.
    const char pick[] = "ab|=|";
    for (int size = 0; size <= kLongest; ++size) {
        std::string line(static_cast<size_t>(size), ' ');
        for (char &c : line)
            c = pick[rng.bounded(5)];
        std::vector<qsizetype> vector, plain;
        Simd::findSeparators(line.data(), size, vector);
        Simd::Plain::findSeparators(line.data(), size, plain);
        ASSERT_EQ(vector, plain) << size;
        // Limits 0, 1 and 7 cut the search short; 400 exceeds every line length here. The buffers
        // hold max plus one entries preset to -1, so comparing them whole also compares the slots
        // beyond the returned count.
        for (const std::size_t max :
            { std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(400) }) {
            std::vector<qsizetype> v(max + 1, -1), p(max + 1, -1);
            const std::size_t nv = Simd::findBars(line.data(), size, v.data(), max);
            const std::size_t np = Simd::Plain::findBars(line.data(), size, p.data(), max);
            ASSERT_EQ(nv, np) << size << " " << max;
            ASSERT_EQ(v, p) << size << " " << max;
        }
    }
}
