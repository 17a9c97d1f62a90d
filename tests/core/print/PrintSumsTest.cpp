/*
 * Checks that PrintSums::compute adds distances exactly as decimal text, rounding after each
 * addition, for the whole logbook and for private trips only.
 */
#include "print/PrintSums.h"

#include "model/OpenLogbook.h"
#include "print/PrintSelection.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintSums, ExactBeyondAnyMachineNumberAndRoundedPerAddition)
{
    OpenLogbook lb;
    lb.dasKFZ.setAnfangsKM(QStringLiteral("12000"));
    auto add = [&lb](const char *km, bool privat) {
        lb.alleFahrten.Add(QStringLiteral("03.01.2008"), QStringLiteral("08:00"),
            QStringLiteral("03.01.2008"), QStringLiteral("09:00"), QStringLiteral("A"),
            QStringLiteral("B"), QStringLiteral("Z"), QString::fromUtf8(km), privat, QString());
    };
    // Each distance exceeds any 64-bit integer, yet the sums and the final reading must come out
    // exact.
    add("99999999999999999999", false);
    add("99999999999999999999", false);
    add("1,5", true);
    add("0,5", true); // 2 + 0,5 rounds to the even 2
    add("7", true);
    const QDate today(2008, 5, 1);
    const PrintSums whole = PrintSums::compute(lb,
        PrintSelection::make(
            PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle, false, today, {}, {}));
    // The private sum rounds after each step: 1,5 gives 2, 2 + 0,5 stays 2, and adding 7 gives 9.
    EXPECT_EQ(whole.kmP, QStringLiteral("9"));
    EXPECT_EQ(whole.kmG, QStringLiteral("199999999999999999998"));
    ASSERT_TRUE(whole.hasFinalReading);
    // 12000 + 199999999999999999998 + 9 = 200000000000000012007.
    EXPECT_EQ(whole.finalReading, QStringLiteral("200000000000000012007"));

    const PrintSums privat = PrintSums::compute(lb,
        PrintSelection::make(
            PrintSelection::Period::Gesamt, PrintSelection::Kind::NurPrivat, false, today, {}, {}));
    EXPECT_EQ(privat.kmP, QStringLiteral("9"));
    EXPECT_EQ(privat.kmG, QStringLiteral("0"));
    // With private trips only, no business distance is summed and there is no final reading.
    EXPECT_FALSE(privat.hasFinalReading);
}

} // namespace
