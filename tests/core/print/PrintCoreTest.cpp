/*
 * Checks the print helpers on fixed inputs: the date range PrintSelection::make gives each period
 * on a given day, PrintSelection::readDate, TripPagePass::breakLongText and pageHeightLimit, and
 * the shift and width arithmetic of PrintBorder. Each test runs a table through static functions,
 * so no test depends on another or on today's date.
 */
#include "print/PrintBorder.h"
#include "print/PrintSelection.h"
#include "print/TripPagePass.h"

#include <gtest/gtest.h>

TEST(PrintPeriod, OptionsOnAGivenDay)
{
    using P = PrintSelection::Period;
    // The day is passed in, so ranges are fixed: from 15.03.2008 the last month is February,
    // ending on the 29th of the leap year, and from 20.01.2009 it wraps to December 2008.
    struct Case
    {
        P period;
        QDate today, from, to;
    } cases[] = {
        { P::LetzterMonat, { 2008, 3, 15 }, { 2008, 2, 1 }, { 2008, 2, 29 } },
        { P::LetzterMonat, { 2009, 1, 20 }, { 2008, 12, 1 }, { 2008, 12, 31 } },
        { P::AktuellerMonat, { 2008, 2, 10 }, { 2008, 2, 1 }, { 2008, 2, 29 } },
        { P::AktuellesJahr, { 2008, 6, 1 }, { 2008, 1, 1 }, { 2008, 12, 31 } },
        { P::LetztesJahr, { 2008, 6, 1 }, { 2007, 1, 1 }, { 2007, 12, 31 } },
        { P::Gesamt, { 2008, 6, 1 }, { 1900, 1, 1 }, { 3000, 12, 31 } },
    };
    for (const Case &c : cases) {
        // Only the period and the day vary between cases.
        const PrintSelection s
            = PrintSelection::make(c.period, PrintSelection::Kind::Alle, false, c.today, {}, {});
        EXPECT_EQ(s.fromD, c.from) << static_cast<int>(c.period);
        EXPECT_EQ(s.toD, c.to) << static_cast<int>(c.period);
        // Gesamt spans 1900 to 3000 and is the only period whose range is not shown.
        EXPECT_EQ(s.showFromToDate, c.period != P::Gesamt);
    }
}

TEST(PrintPeriod, ReadsTripDates)
{
    EXPECT_EQ(PrintSelection::readDate(QStringLiteral("29.02.2008")), QDate(2008, 2, 29));
    // A trailing blank and one-digit day and month are accepted, and the two-digit years 07 and 99
    // become 2007 and 1999.
    EXPECT_EQ(PrintSelection::readDate(QStringLiteral("5.3.07 ")), QDate(2007, 3, 5));
    EXPECT_EQ(PrintSelection::readDate(QStringLiteral("31.12.99")), QDate(1999, 12, 31));
    // 29 February of a non-leap year, empty text and ISO order all give no date.
    EXPECT_FALSE(PrintSelection::readDate(QStringLiteral("29.02.2007")));
    EXPECT_FALSE(PrintSelection::readDate(QStringLiteral("")));
    EXPECT_FALSE(PrintSelection::readDate(QStringLiteral("2008-01-01")));
}

TEST(BreakLongText, BreaksOnlyLongTextsWithFewSpaces)
{
    const QString crlf = QStringLiteral("\r\n");
    // With the limit of 18, "Frankfurt-Sachsenh" has 18 characters and is broken after its hyphen,
    // and breaks follow every '-', ',' and ';', even into pieces of two. The spaces case has 41
    // characters, 41 / 18 is 2, and its two spaces keep it whole.
    struct Case
    {
        QString in, out;
    } cases[] = {
        { QStringLiteral("Frankfurt-Sachsenhausen"),
            QStringLiteral("Frankfurt-") + crlf + QStringLiteral("Sachsenhausen") },
        { QStringLiteral("Frankfurt-Sachsenh"),
            QStringLiteral("Frankfurt-") + crlf + QStringLiteral("Sachsenh") },
        { QStringLiteral("Frankfurt-Sachsen"),
            QStringLiteral("Frankfurt-Sachsen") }, // 17 characters
        { QStringLiteral("Kundenbesuch,Messe,Abendessen"),
            QStringLiteral("Kundenbesuch,") + crlf + QStringLiteral("Messe,") + crlf
                + QStringLiteral("Abendessen") },
        // as many spaces as the length / 18 leaves the text to word wrap
        { QStringLiteral("Besprechung-Vertrieb mit,Kunden;Einkauf x"),
            QStringLiteral("Besprechung-Vertrieb mit,Kunden;Einkauf x") },
        { QStringLiteral("a-b;c,dddddddddddddddd"),
            QStringLiteral("a-") + crlf + QStringLiteral("b;") + crlf + QStringLiteral("c,") + crlf
                + QStringLiteral("dddddddddddddddd") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TripPagePass::breakLongText(c.in, 18), c.out) << c.in.toStdString();
}

TEST(PrintBorderShift, ShiftsAndWidths)
{
    // "0", "abc" and empty text give shift 0, place width 1971 and no narrowing; "5,5" is read
    // with a decimal comma, shifts by 42 yet keeps the width 1971.
    struct Case
    {
        const char *setting;
        int shift, place;
        double narrowed; // 0: not narrowed
    } cases[] = {
        { "0", 0, 1971, 0 },
        { "30", 230, 1967, 10345.5 },
        { "50", 382, 1891, 10192.5 },
        { "100", 765, 1700, 9810 },
        { "5,5", 42, 1971, 10532.925 },
        { "abc", 0, 1971, 0 },
        { "", 0, 1971, 0 },
    };
    for (const Case &c : cases) {
        const QString s = QLatin1String(c.setting);
        EXPECT_EQ(PrintBorder::shift(s), c.shift) << c.setting;
        EXPECT_EQ(PrintBorder::placeWidth(PrintBorder::shiftUnrounded(s)), c.place) << c.setting;
        const auto narrowed = PrintBorder::narrowedGridWidth(s);
        EXPECT_EQ(narrowed.has_value(), c.narrowed > 0) << c.setting;
        if (narrowed) {
            EXPECT_DOUBLE_EQ(*narrowed, c.narrowed);
        }
    }
    // At shift 0 the columns add up to 10573, above every narrowed width in the table.
    const auto widths = PrintBorder::columnWidths(0);
    int sum = 0;
    for (int w : widths)
        sum += w;
    EXPECT_EQ(sum, 10573);
}

// 80 % of 16838 is 13470.4; a leading zero and empty text give the same 80, and 150 is capped at
// the full height.
TEST(PageHeightLimit, ShareOfThePaperHeight)
{
    EXPECT_DOUBLE_EQ(TripPagePass::pageHeightLimit(16838, QStringLiteral("80")), 13470.4);
    EXPECT_DOUBLE_EQ(TripPagePass::pageHeightLimit(16838, QStringLiteral("080")), 13470.4);
    EXPECT_DOUBLE_EQ(TripPagePass::pageHeightLimit(16838, QStringLiteral("")), 13470.4);
    EXPECT_DOUBLE_EQ(TripPagePass::pageHeightLimit(16838, QStringLiteral("150")), 16838);
    EXPECT_DOUBLE_EQ(
        TripPagePass::pageHeightLimit(10000, QStringLiteral("50,5")), 5000); // 50.5 -> 50
}
