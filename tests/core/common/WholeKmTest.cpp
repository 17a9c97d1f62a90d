/*
 * Tests WholeKm, which reads numbers in the same German notation as NumberText but exactly and at
 * any size, rounding them to whole numbers with halves to even. Number holds an exact whole value,
 * read gives an optional Number, rounded gives one or nothing, and Sum adds texts in turn. One
 * test checks the exact path against the double-based rules for values where doubles are exact,
 * and one checks that Sum does not wrap.
 */
#include "common/WholeKm.h"

#include "common/NumberText.h"

#include <gtest/gtest.h>

namespace {

QString roundedText(const char *text)
{
    const auto n = WholeKm::rounded(QString::fromUtf8(text));
    // "none" marks text that cannot be read, such as "1.5" or the oversized exponent of "1E999".
    return n ? n->toString() : QStringLiteral("none");
}

TEST(WholeKm, ReadsAnySizeExactlyAndRoundsHalvesToEven)
{
    // Exponents work before rounding: "5E-1" is 0.5, a half, giving 0, while "15E-1" is 1.5,
    // giving 2.
    const std::pair<const char *, const char *> cases[] = {
        { "0", "0" },
        { "42", "42" },
        { " -7 ", "-7" },
        { "+7", "7" },
        { "1.234.567", "1234567" },
        { "99999999999999999999", "99999999999999999999" },
        { "-123456789012345678901234567890", "-123456789012345678901234567890" },
        { "1,5E30", "1500000000000000000000000000000" },
        { "2,5", "2" },
        { "3,5", "4" },
        { "-2,5", "-2" },
        { "-3,5", "-4" },
        { "2,50001", "3" },
        { "2,4999", "2" },
        { "-2,7", "-3" },
        { "-2,3", "-2" },
        { ",5", "0" },
        { "0,51", "1" },
        { "-0,4", "0" },
        { "0E99999", "0" },
        { "5E-1", "0" },
        { "15E-1", "2" },
        { "1E-300", "0" },
        { "1000000000", "1000000000" },
        { "abc", "none" },
        { "1.5", "none" },
        { "", "none" },
        { "1E999", "none" },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(roundedText(text), QString::fromUtf8(expected)) << text;
}

TEST(WholeKm, RoundedSumsAgreeWithTheDoubleRulesWhereThoseAreExact)
{
    // A running sum brought to a whole number after each addition.
    const char *values[] = { "1,5", "0,5", "2,5", "-1,5", "3", "0,4", "-0,6", "7,5", "1,5E2" };
    WholeKm::Number exact;
    double approx = 0;
    // Trace of both sums: 1,5 gives 2; 2+0,5 is 2.5, giving 2; 4.5 gives 4; 2.5 gives 2; then 5,
    // 5.4 to 5, 4.4 to 4, 11.5 to 12, and 162.
    for (const char *v : values) {
        exact = WholeKm::read(QString::fromUtf8(v))->addedTo(exact);
        approx = NumberText::roundHalfEven(approx + *NumberText::toNumber(QString::fromUtf8(v)));
        EXPECT_EQ(exact.toString(), QString::number(static_cast<qint64>(approx))) << v;
    }

    // Twice the qint64 maximum is 2^64-2, past any qint64; adding the minimum twice takes off
    // 2^64, leaving -2.
    WholeKm::Number big(std::numeric_limits<qint64>::max());
    big += WholeKm::Number(std::numeric_limits<qint64>::max());
    EXPECT_EQ(big.toString(), QStringLiteral("18446744073709551614"));
    big += WholeKm::Number(std::numeric_limits<qint64>::min());
    big += WholeKm::Number(std::numeric_limits<qint64>::min());
    EXPECT_EQ(big.toString(), QStringLiteral("-2"));
}

TEST(WholeKmSum, PlainDigitsOverflowIntoTheExactNumber)
{
    // Eighteen nines twenty times would wrap a machine integer several times over.
    WholeKm::Sum sum;
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(sum.add(QStringLiteral("999999999999999999")));
    // Twenty times eighteen nines is 2·10^19 minus 20, which exceeds the qint64 range.
    EXPECT_EQ(sum.toString(), QStringLiteral("19999999999999999980"));
    // Other notations and more digits take the exact road; a non-number adds nothing.
    EXPECT_TRUE(sum.add(QStringLiteral("20,5")));
    EXPECT_TRUE(sum.add(QStringLiteral("1000000000000000000000")));
    // The false result and the unchanged total show a non-number is skipped.
    EXPECT_FALSE(sum.add(QStringLiteral("viel")));
    EXPECT_EQ(sum.toString(), QStringLiteral("1020000000000000000000"));
}

} // namespace
