// The printout checked from what is drawn: every page goes onto a 1440 dpi recording
// device, so positions below are twips on the page.
#include "PrintFixture.h"
#include "RecordingTarget.h"
#include "print/GridTextMeasure.h"
#include "print/PageText.h"
#include "print/PrintRun.h"
#include "print/PrintSelection.h"
#include "print/TripPagePass.h"
#include "print/frmPrintAreaFahrten.h"

#include <gtest/gtest.h>

namespace {

// Fixed print day; it appears as 5.1.2008 in headers and in the cover's print date.
const QDate printDay(2008, 1, 5);

PrintSelection whole(const OpenLogbook &lb)
{
    // Whole period and all kinds; the professional flag follows the logbook's own setting.
    return PrintSelection::make(PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle,
        lb.dieEinstellungen.profModus(), printDay, {}, {});
}

// Prints with the fixed clock and records, without stopping, any failed run; the recording target
// is returned for inspection.
RecordingTarget printOut(
    OpenLogbook &lb, const PrintSelection &sel, bool cover = true, int copies = 1)
{
    FixedClock clock(printDay);
    RecordingTarget target;
    EXPECT_TRUE(PrintRun(lb, clock).print(sel, cover, copies, target));
    return target;
}

// Texts drawn inside a label's box, the box moved right by `shift`.
QString labelText(
    const DrawnPage &page, double left, double top, double width, double height, double shift = 0)
{
    return page.textsIn(left + shift, top, left + shift + width, top + height)
        .join(QLatin1Char('|'));
}

// Texts of one table column below the header row, top to bottom.
QStringList columnTexts(const DrawnPage &page, double left, double width)
{
    // Rows start at 1220, 500 twips below the header row at 720; the bottom is left open.
    return page.textsIn(left, 720 + 500, left + width, 1e9);
}

// Left edges of the number column and the odometer column; the latter is the table edge plus every
// column width before it.
constexpr double col0 = 120, col8 = 120 + 404 + 232 + 1025 + 1025 + 1971 + 1971 + 1911 + 1024;

OpenLogbook coverExample()
{
    // Professional logbook with start reading 12000: private trips of 10 and 5 km, business trips
    // of 100 and 40, and trip "4", the 40 km one, removed.
    OpenLogbook lb;
    lb.dieEinstellungen.setProfModus(true);
    lb.dasKFZ.setAnfangsKM(QStringLiteral("12000"));
    lb.diePerson.setNachname(QStringLiteral("Muster"));
    lb.diePerson.setVorname(QStringLiteral("Max"));
    addTrip(lb, QStringLiteral("03.01.2008"), QStringLiteral("10"), true);
    addTrip(lb, QStringLiteral("04.01.2008"), QStringLiteral("5"), true);
    addTrip(lb, QStringLiteral("05.01.2008"), QStringLiteral("100"), false);
    addTrip(lb, QStringLiteral("06.01.2008"), QStringLiteral("40"), false);
    lb.alleFahrten.Remove(QStringLiteral("4"));
    return lb;
}

} // namespace

TEST(CoverPage, SumsAndFinalReadingByPeriodAndKind)
{
    struct Case
    {
        PrintSelection::Period period;
        PrintSelection::Kind kind;
        const char *kmP, *kmG, *endLabel, *endValue;
    } cases[] = {
        { PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle, "15", "100",
            "Kilometerstand Ende:", "12115" },
        { PrintSelection::Period::Gesamt, PrintSelection::Kind::NurPrivat, "15", "0", " ", " " },
        { PrintSelection::Period::AktuellesJahr, PrintSelection::Kind::Alle, "15", "100", " ",
            " " },
    };
    // With all kinds and the whole period the end reading is 12000 + 15 + 100 = 12115, without the
    // removed 40 km. A private-only selection shows 0 business km, and both a narrowed kind and a
    // shorter period leave the end reading blank.
    for (const Case &c : cases) {
        OpenLogbook lb = coverExample();
        const RecordingTarget t
            = printOut(lb, PrintSelection::make(c.period, c.kind, true, printDay, {}, {}));
        const DrawnPage &cover = t.pages.first();
        EXPECT_EQ(labelText(cover, 3360, 6480, 1905, 255), QLatin1String(c.kmP));
        EXPECT_EQ(labelText(cover, 7800, 6480, 1425, 255), QLatin1String(c.kmG));
        EXPECT_EQ(labelText(cover, 5640, 5475, 2085, 255), QLatin1String(c.endLabel));
        EXPECT_EQ(labelText(cover, 7800, 5475, 1665, 255), QLatin1String(c.endValue));
        // The start reading appears in every case.
        EXPECT_EQ(labelText(cover, 3390, 5475, 2025, 255), QStringLiteral("12000"));
    }
}

TEST(CoverPage, TextsOfAProfessionalLogbook)
{
    OpenLogbook lb = coverExample();
    const DrawnPage cover = printOut(lb, whole(lb)).pages.first();
    EXPECT_EQ(labelText(cover, 990, 960, 2655, 255), QStringLiteral("Druckdatum: 5.1.2008"));
    EXPECT_EQ(labelText(cover, 3390, 1755, 6105, 255), QStringLiteral("-")); // no company
    EXPECT_EQ(labelText(cover, 3390, 2115, 6105, 255), QStringLiteral("Max Muster"));
    EXPECT_EQ(labelText(cover, 5280, 960, 4335, 375), QStringLiteral(" ")); // whole period
    EXPECT_TRUE(cover.allText().contains(QStringLiteral("Erstellt mit Rutavo V.3.0 von")));
    EXPECT_TRUE(cover.allText().contains(QStringLiteral("Professionelle")));
    EXPECT_TRUE(cover.allText().contains(QStringLiteral("durchgestrichen")));

    // The explanation wraps within its label and stays inside its height.
    const QStringList explanation = cover.textsIn(1200, 6840, 1200 + 8265, 6840 + 1095);
    EXPECT_GE(explanation.size(), 3);
    for (const DrawnText &t : cover.texts)
        if (t.pos.x() >= 1200 && t.pos.y() > 6840 && t.pos.y() < 6840 + 1095) {
            // Each wrapped line must fit the label's 8265 twips, with one twip of slack for
            // rounding.
            EXPECT_LE(QFontMetricsF(t.font).horizontalAdvance(t.text.trimmed()), 8265 + 1);
        }

    OpenLogbook standard;
    standard.dasKFZ.setKennzeichen(QStringLiteral("HH-X 1"));
    const DrawnPage standardCover = printOut(standard, whole(standard)).pages.first();
    EXPECT_FALSE(standardCover.allText().contains(QStringLiteral("durchgestrichen")));
    EXPECT_FALSE(standardCover.allText().contains(QStringLiteral("Professionelle")));
    // Empty start reading: the field is empty and the final reading is the sums.
    EXPECT_EQ(labelText(standardCover, 3390, 5475, 2025, 255), QString());
    EXPECT_EQ(labelText(standardCover, 7800, 5475, 1665, 255), QStringLiteral("0"));
}

TEST(CoverPage, BorderShiftMovesEveryElement)
{
    // Border settings 0, 30 and 100 give shifts of 0, 230 and 765 twips, and every cover element
    // and the trip page move by the same amount.
    for (const auto &[setting, shift] :
        { std::pair { "0", 0 }, std::pair { "30", 230 }, std::pair { "100", 765 } }) {
        OpenLogbook lb = coverExample();
        lb.printLeftBorderSetting = QLatin1String(setting);
        const RecordingTarget t = printOut(lb, whole(lb));
        const DrawnPage &cover = t.pages.first();
        ASSERT_NE(cover.find(QStringLiteral("Rutavo")), nullptr);
        EXPECT_DOUBLE_EQ(cover.find(QStringLiteral("Rutavo"))->pos.x(), 990 + shift);
        EXPECT_DOUBLE_EQ(cover.find(QStringLiteral("Firma:"))->pos.x(), 1350 + shift);
        EXPECT_TRUE(cover.rects.contains(QRectF(990 + shift, 1275, 8655, 2295)));
        EXPECT_TRUE(cover.rects.contains(QRectF(990 + shift, 3600, 8655, 2295)));
        EXPECT_TRUE(cover.rects.contains(QRectF(990 + shift, 5925, 8655, 3060)));
        ASSERT_FALSE(cover.lines.isEmpty());
        EXPECT_EQ(cover.lines[0], QLineF(990 + shift, 915, 9630 + shift, 915));

        // The trip page's header, rule and table move as well.
        const DrawnPage &trips = t.pages[1];
        EXPECT_DOUBLE_EQ(trips.texts.first().pos.x(), 120 + shift);
        EXPECT_EQ(trips.lines[0], QLineF(120 + shift, 480, 10680 + shift, 480));
        EXPECT_FALSE(columnTexts(trips, col0 + shift, 404).isEmpty());
        // Printing leaves the stored setting untouched.
        EXPECT_EQ(lb.printLeftBorderSetting, QLatin1String(setting));
    }
}

TEST(CoverPage, UnreadableBorderBecomesZero)
{
    OpenLogbook lb = coverExample();
    lb.printLeftBorderSetting = QStringLiteral("abc");
    const RecordingTarget t = printOut(lb, whole(lb));
    // A border that is not a number prints without a shift and is stored back as "0".
    EXPECT_DOUBLE_EQ(t.pages.first().find(QStringLiteral("Rutavo"))->pos.x(), 990);
    EXPECT_EQ(lb.printLeftBorderSetting, QStringLiteral("0"));
}

TEST(TripPages, NarrowedTableAtABorder)
{
    // 30 %: place columns 1967 wide, table 10345.5 twips.
    OpenLogbook lb;
    addTrip(lb, QStringLiteral("01.01.2008"), QStringLiteral("5"), false);
    lb.printLeftBorderSetting = QStringLiteral("30");
    FixedClock clock(printDay);
    RecordingTarget target;
    frmPrintAreaFahrten form;
    ASSERT_TRUE(form.setValues(lb, whole(lb), QStringLiteral("5.1.2008"), target));
    // Each place column loses 4 twips from 1971, so the table still fits beside the shifted
    // margin.
    EXPECT_EQ(form.printGrid().ColWidth(4), 1967);
    EXPECT_EQ(form.printGrid().ColWidth(5), 1967);
    EXPECT_EQ(form.printGrid().Width(), 10346);
    EXPECT_EQ(form.printGrid().Left(), 120); // moved back after printing
    // The purpose column's left edge: the shifted table edge plus the columns before it, including
    // the narrowed place columns.
    const double purposeLeft = 120 + 230 + 404 + 232 + 1025 + 1025 + 1967 + 1967;
    EXPECT_EQ(target.pages[0].textsIn(purposeLeft, 1220, purposeLeft + 1911, 2000),
        QStringList { QStringLiteral("Kundenbesuch") });
}

TEST(TripPages, PageBreaksOnA4)
{
    struct Case
    {
        const char *share;
        int trips;
        QList<int> rowsPerPage;
    } cases[] = {
        { "80", 30, { 26, 4 } },
        { "80", 26, { 26, 0 } }, // the last row crosses: a page with the header only follows
        { "80", 0, { 0 } }, // no trips: one page with the header row
        { "100", 40, { 33, 7 } }, // drawn on the form; the page image cuts the rows below 15630
        { "", 27, { 26, 1 } }, // no setting: 80
    };
    for (const Case &c : cases) {
        OpenLogbook lb;
        lb.printSetting = QLatin1String(c.share);
        for (int i = 0; i < c.trips; ++i)
            addTrip(lb, QDate(2008, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")),
                QStringLiteral("1"), false);
        // Printed without a cover, so every page is a trip page.
        const RecordingTarget t = printOut(lb, whole(lb), false);
        ASSERT_EQ(t.pages.size(), c.rowsPerPage.size()) << c.share << " " << c.trips;
        // Rows are numbered across pages, so page p expects the next rowsPerPage[p] numbers.
        int number = 1;
        for (int p = 0; p < t.pages.size(); ++p) {
            QStringList expected;
            for (int i = 0; i < c.rowsPerPage[p]; ++i)
                expected << QString::number(number++);
            EXPECT_EQ(columnTexts(t.pages[p], col0, 404), expected) << "page " << p + 1;
            EXPECT_TRUE(t.pages[p].find(
                QStringLiteral("Rutavo - 5.1.2008 - \u00DCbersicht der Fahrten, Seite %1")
                    .arg(p + 1)));
        }
        // Every trip page is a document of its own.
        QStringList log;
        for (int p = 0; p < t.pages.size(); ++p)
            log << QStringLiteral("begin") << QStringLiteral("page") << QStringLiteral("end");
        EXPECT_EQ(t.log, log);
    }
}

TEST(TripPages, RunningNumbersAndOdometerInAProfessionalLogbook)
{
    OpenLogbook lb;
    lb.dieEinstellungen.setProfModus(true);
    lb.dasKFZ.setAnfangsKM(QStringLiteral("1000"));
    lb.dasKFZ.setKennzeichen(QStringLiteral("HH-AB 123"));
    addTrip(lb, QStringLiteral("03.01.2008"), QStringLiteral("20"), false); // C, added first
    addTrip(lb, QStringLiteral("01.01.2008"), QStringLiteral("100"), false); // A
    addTrip(lb, QStringLiteral("02.01.2008"), QStringLiteral("50"), false); // B
    // Key "3" is the third trip added, the 50 km one dated the 2nd.
    lb.alleFahrten.Remove(QStringLiteral("3"));

    const RecordingTarget t = printOut(lb, whole(lb), false);
    ASSERT_EQ(t.pages.size(), 1);
    const DrawnPage &page = t.pages[0];
    // Rows are sorted by date and numbered 1 to 3, the deleted one included.
    EXPECT_EQ(columnTexts(page, col0, 404), texts({ "1", "2", "3" }));
    // Readings per row: 1000 to 1100, then the deleted 50 km trip shown as 1050 to 1100 without
    // advancing the reading, then 1100 to 1120.
    EXPECT_EQ(
        columnTexts(page, col8, 1010), texts({ "1000", "1100", "1050", "1100", "1100", "1120" }));
    // The deleted trip's row (the second, 1720 to 2220) is struck through, and only it.
    for (const DrawnText &d : page.texts)
        if (d.pos.y() > 1220) {
            EXPECT_EQ(d.font.strikeOut(), d.pos.y() > 1720 && d.pos.y() < 2220)
                << d.text.toStdString();
        }
    EXPECT_TRUE(page.find(
        QStringLiteral("Rutavo - 5.1.2008 - \u00DCbersicht der Fahrten, HH-AB 123, Seite 1")));
    // Header row: bold.
    EXPECT_TRUE(page.find(QStringLiteral("Fahrtzweck"))->font.bold());
    EXPECT_TRUE(page.find(QStringLiteral("Stand")));
}

TEST(TripPages, OdometerCountsTripsThatAreNotPrinted)
{
    OpenLogbook lb;
    lb.dasKFZ.setAnfangsKM(QStringLiteral("500"));
    addTrip(lb, QStringLiteral("01.01.2008"), QStringLiteral("30"), false);
    addTrip(lb, QStringLiteral("02.01.2008"), QStringLiteral("10"), true);
    const RecordingTarget t = printOut(lb,
        PrintSelection::make(PrintSelection::Period::Gesamt, PrintSelection::Kind::NurPrivat, false,
            printDay, {}, {}),
        false);
    EXPECT_EQ(columnTexts(t.pages[0], col0, 404), texts({ "1" }));
    // The hidden business trip still advances the reading: 500 + 30 = 530 is where the printed
    // private trip starts.
    EXPECT_EQ(columnTexts(t.pages[0], col8, 1010), texts({ "530", "540" }));
}

TEST(TripPages, RowHeightsFollowTheMeasuredLines)
{
    // Each row's height is the measured lines of its tallest place or purpose cell.
    OpenLogbook lb;
    // Times are hidden so the date cell is a single line and only place and purpose set the
    // height.
    lb.settingsSuppressEnterTime = QStringLiteral("true");
    const QString longPurpose = QStringLiteral("Besprechung mit dem Kunden \u00FCber das neue "
                                               "Projekt, die Termine und die weitere Planung "
                                               "der Auslieferung im Fr\u00FChjahr");
    addTrip(
        lb, QStringLiteral("01.01.2008"), QStringLiteral("1"), false, QStringLiteral("eins zwei"));
    addTrip(lb, QStringLiteral("02.01.2008"), QStringLiteral("1"), false,
        QStringLiteral("a\r\nb\r\nc"));
    addTrip(lb, QStringLiteral("03.01.2008"), QStringLiteral("1"), false,
        QStringLiteral("a\r\nb\r\nc\r\nd"));
    addTrip(lb, QStringLiteral("04.01.2008"), QStringLiteral("1"), false, longPurpose);
    addTrip(lb, QStringLiteral("05.01.2008"), QStringLiteral("1"), false);
    const DrawnPage page = printOut(lb, whole(lb), false).pages[0];

    QList<double> tops; // baseline of each row's number
    for (const DrawnText &d : page.texts)
        if (d.pos.x() < 524 && d.pos.y() > 1220)
            tops << d.pos.y();
    ASSERT_EQ(tops.size(), 5);
    // One line gives 500, three give 750 and four 1000: a row is 250 twips per line but never less
    // than two lines.
    EXPECT_DOUBLE_EQ(tops[1] - tops[0], 500);
    EXPECT_DOUBLE_EQ(tops[2] - tops[1], 750);
    EXPECT_DOUBLE_EQ(tops[3] - tops[2], 1000);

    // Same font and column width as the page uses, so the expected line count matches the layout's
    // own measuring.
    const GridTextMeasure measure(PageText::font(QStringLiteral("Arial"), 9));
    const int lines = measure.lineCount(longPurpose, 1911);
    EXPECT_GE(lines, 3);
    EXPECT_DOUBLE_EQ(tops[4] - tops[3], 250.0 * lines);
    // Every drawn line of the long purpose lies within its column and its row.
    const double purposeLeft = col8 - 1024 - 1911;
    const QStringList drawn
        = page.textsIn(purposeLeft, tops[3] - 200, purposeLeft + 1911, tops[4] - 200);
    EXPECT_EQ(drawn.size(), lines);
    EXPECT_EQ(drawn.join(QLatin1Char(' ')).simplified(), longPurpose);
    for (const DrawnText &d : page.texts)
        if (drawn.contains(d.text)) {
            // Lines must fit the 1911-twip column less 60, with half a twip of slack.
            EXPECT_LE(QFontMetricsF(d.font).horizontalAdvance(d.text.trimmed()), 1911 - 60 + 0.5);
        }
}

TEST(TripPages, DateCellsWithAndWithoutTimes)
{
    OpenLogbook lb;
    addTrip(lb, QStringLiteral("01.01.2008"), QStringLiteral("1"), false);
    const double dateLeft = 120 + 404 + 232;
    EXPECT_EQ(
        printOut(lb, whole(lb), false).pages[0].textsIn(dateLeft, 1220, dateLeft + 1025, 2000),
        texts({ "01.01.2008", "08:00" }));
    // Hiding entry times removes the time line under the date.
    lb.settingsSuppressEnterTime = QStringLiteral("true");
    EXPECT_EQ(
        printOut(lb, whole(lb), false).pages[0].textsIn(dateLeft, 1220, dateLeft + 1025, 2000),
        texts({ "01.01.2008" }));
}

TEST(PrintRunOrder, CopiesRepeatCoverAndTripPages)
{
    OpenLogbook lb = coverExample();
    const RecordingTarget t = printOut(lb, whole(lb), true, 2);
    ASSERT_EQ(t.pages.size(), 4);
    EXPECT_TRUE(t.pages[0].find(QStringLiteral("Fahrzeugdaten:")));
    EXPECT_TRUE(
        t.pages[1].find(QStringLiteral("Rutavo - 5.1.2008 - \u00DCbersicht der Fahrten, Seite 1")));
    EXPECT_TRUE(t.pages[2].find(QStringLiteral("Fahrzeugdaten:")));
    EXPECT_TRUE(
        t.pages[3].find(QStringLiteral("Rutavo - 5.1.2008 - \u00DCbersicht der Fahrten, Seite 1")));
    EXPECT_EQ(columnTexts(t.pages[3], col0, 404).first(), QStringLiteral("1"));
    // Each page is its own begin/end pair: two covers and two trip pages.
    EXPECT_EQ(t.log.count(QStringLiteral("begin")), 4);
    EXPECT_EQ(t.log.count(QStringLiteral("end")), 4);

    const RecordingTarget noCover = printOut(lb, whole(lb), false, 1);
    ASSERT_EQ(noCover.pages.size(), 1);
    EXPECT_FALSE(noCover.pages[0].find(QStringLiteral("Fahrzeugdaten:")));
}

namespace {

// A purpose of about `length` characters made of numbered words, so that every part
// of it can be found in the printout.
QString numberedWords(int length)
{
    QString text;
    for (int i = 1; text.size() < length; ++i)
        text += QStringLiteral("Wort%1 ").arg(i, 4, 10, QLatin1Char('0'));
    return text.trimmed();
}

} // namespace

TEST(TripPages, RowTallerThanAPageContinuesOnTheNextPages)
{
    OpenLogbook lb;
    const QString purpose = numberedWords(5000);
    for (int i = 1; i <= 3; ++i)
        addTrip(lb, QStringLiteral("0%1.01.2008").arg(i), QStringLiteral("1"), false);
    addTrip(lb, QStringLiteral("04.01.2008"), QStringLiteral("1"), false, purpose);
    addTrip(lb, QStringLiteral("05.01.2008"), QStringLiteral("1"), false);
    const RecordingTarget t = printOut(lb, whole(lb), false);

    const GridTextMeasure measure(PageText::font(QStringLiteral("Arial"), 9));
    const int lines = measure.lineCount(purpose, 1911);
    // 51 lines of 250 twips fit below the header row within the limit of 13470.4.
    const int onFirst = (13470 - 505 - 3 * 500) / 250;
    // Integer division gives (13470 - 505 - 1500) / 250 = 45 lines on the first page; the rest
    // needs ceil((lines - 45) / 51) more pages, which adding 50 before dividing by 51 computes.
    const int pages = 1 + (lines - onFirst + 50) / 51;
    ASSERT_GE(pages, 4);
    ASSERT_EQ(t.pages.size(), pages);

    const double purposeLeft = col8 - 1024 - 1911;
    QStringList printed;
    for (int p = 0; p < t.pages.size(); ++p) {
        const DrawnPage &page = t.pages[p];
        EXPECT_TRUE(page.find(QStringLiteral("Fahrtzweck"))) << "header row on page " << p + 1;
        EXPECT_TRUE(page.find(
            QStringLiteral("Seite %1")
                .arg(p + 1)
                .prepend(QStringLiteral("Rutavo - 5.1.2008 - \u00DCbersicht der Fahrten, "))));
        for (const DrawnText &d : page.texts)
            EXPECT_LT(d.pos.y(), 720 + 13470) << "page " << p + 1 << ": " << d.text.toStdString();
        printed << page.textsIn(purposeLeft, 1220, purposeLeft + 1911, 1e9);
    }
    // The other trips' default purpose is dropped so only the long purpose's words remain.
    printed.removeAll(QStringLiteral("Kundenbesuch"));
    EXPECT_EQ(printed.join(QLatin1Char(' ')).simplified(), purpose);
    // The row's number and departure date stand on each of its pages, marked as continued
    // after the first; arrival and odometer stand once.
    constexpr double dateLeft = col0 + 404 + 232;
    EXPECT_EQ(columnTexts(t.pages[0], col0, 404), texts({ "1", "2", "3", "4" }));
    for (int p = 1; p < t.pages.size(); ++p) {
        EXPECT_EQ(columnTexts(t.pages[p], col0, 404),
            p + 1 < t.pages.size() ? texts({ "4" }) : texts({ "4", "5" }))
            << "page " << p + 1;
        EXPECT_EQ(
            columnTexts(t.pages[p], dateLeft, 1025).mid(0, 2), texts({ "(Forts.)", "04.01.2008" }))
            << "page " << p + 1;
        // Arrival and odometer take at most two entries on a continuation page.
        EXPECT_TRUE(columnTexts(t.pages[p], col8, 1000).size() <= 2) << "page " << p + 1;
    }
}

TEST(TripPages, RowThatWouldRunOffTheFormMovesToTheNextPage)
{
    // 25 rows end at 13005 twips; a row of 8 lines would end at 15005, below the form.
    OpenLogbook lb;
    for (int i = 0; i < 25; ++i)
        addTrip(lb, QDate(2008, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")),
            QStringLiteral("1"), false);
    addTrip(lb, QStringLiteral("01.03.2008"), QStringLiteral("1"), false,
        QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh"));
    const RecordingTarget t = printOut(lb, whole(lb), false);
    ASSERT_EQ(t.pages.size(), 2);
    EXPECT_EQ(columnTexts(t.pages[0], col0, 404).size(), 25);
    EXPECT_EQ(columnTexts(t.pages[1], col0, 404), texts({ "26" }));
}

TEST(TripPages, NumbersAreNeverBrokenInsideTheirCell)
{
    OpenLogbook lb;
    lb.settingsSuppressEnterTime = QStringLiteral("true");
    // A start reading near 100 million makes the readings nine digits wide.
    lb.dasKFZ.setAnfangsKM(QStringLiteral("99999990"));
    for (int i = 0; i < 1000; ++i)
        addTrip(lb, QDate(2008, 1, 1).addDays(i / 10).toString(QStringLiteral("dd.MM.yyyy")),
            QStringLiteral("1"), false);
    // The last trip's distance has a decimal part, widening its distance and odometer cells.
    addTrip(lb, QStringLiteral("01.01.2011"), QStringLiteral("123456789,25"), false);
    const RecordingTarget t = printOut(lb, whole(lb), false);

    // The row numbered 1001 may fall on the final page or on the one before it.
    const DrawnPage &last = t.pages.last().find(QStringLiteral("1001"))
        ? t.pages.last()
        : t.pages[t.pages.size() - 2];
    const struct
    {
        double left, width;
        QStringList texts;
    } cells[] = {
        { col0, 404, texts({ "1000", "1001" }) },
        { col8 - 1024, 1024, texts({ "1", "123456789,25" }) },
        { col8, 1010, texts({ "100000989", "100000990", "100000989,75", "223457779" }) },
    };
    for (const auto &c : cells) {
        const QStringList column = columnTexts(last, c.left, c.width);
        ASSERT_GE(column.size(), c.texts.size());
        EXPECT_EQ(column.mid(column.size() - c.texts.size()), c.texts);
        for (const DrawnText &d : last.texts)
            if (c.texts.contains(d.text) && d.pos.x() >= c.left && d.pos.x() < c.left + c.width) {
                // Each number must end inside its cell rather than wrap or run over the edge.
                EXPECT_LE(
                    d.pos.x() + QFontMetricsF(d.font).horizontalAdvance(d.text), c.left + c.width)
                    << d.text.toStdString();
                // Fitting may shrink the font, but not below a pixel size of 120.
                EXPECT_GE(d.font.pixelSize(), 120) << d.text.toStdString(); // still legible
            }
    }
}
