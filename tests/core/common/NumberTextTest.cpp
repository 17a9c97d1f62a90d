/*
 * Tests NumberText's reading of German notation, with a comma as decimal mark and a dot only for
 * grouping thousands, and its rounding of halves to the nearest even whole number.
 */
#include "common/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct NumberCase
{
    const char *text;
    bool reads;
    double value;
};

TEST(NumberText, ReadsGermanNotation)
{
    // The cases show a dot accepted only before a group of three digits and after at least one
    // digit, so "1.5", ".123", "1..234" and "1.23.456" all fail.
    const NumberCase cases[] = {
        { "12", true, 12 },
        { " 12 ", true, 12 },
        { "-3", true, -3 },
        { "+7", true, 7 },
        { "1,5", true, 1.5 },
        { "1.234", true, 1234 },
        { "1.234,5", true, 1234.5 },
        { "1,5E3", true, 1500 },
        { ",5", true, 0.5 },
        { "12345678901234", true, 12345678901234.0 },
        { "", false, 0 },
        { "   ", false, 0 },
        { "abc", false, 0 },
        { "12a", false, 0 },
        { "1.5", false, 0 },
        { "1,2,3", false, 0 },
        { "-", false, 0 },
        { "1E", false, 0 },
        { ".123", false, 0 },
        { "1..234", false, 0 },
        { "1.23.456", false, 0 },
        { "١٢", false, 0 },
    };
    for (const auto &c : cases) {
        const auto v = NumberText::toNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(v.has_value(), c.reads) << c.text;
        // The value is checked only when reading succeeded and was expected to, so a wrong
        // has_value is reported without dereferencing an empty result.
        if (v && c.reads) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(NumberText, RoundsHalvesToEven)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2; other
    // fractions round to the nearer whole number.
    const double cases[][2]
        = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { 3.5, 4 }, { -2.5, -2 }, { 2.4, 2 }, { 2.6, 3 } };
    for (const auto &c : cases)
        EXPECT_EQ(NumberText::roundHalfEven(c[0]), c[1]) << c[0];
}

} // namespace
