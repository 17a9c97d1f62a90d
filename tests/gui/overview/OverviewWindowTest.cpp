/*
 * Drives the yearly overview opened from the main window with Ctrl+J: the year chooser, the
 * monthly table, the stacked bar chart, the cost comparison, and PDF and CSV output. The fixture
 * builds a main window with a fixed clock, a scripted prompter and a temporary directory. It fills
 * the logbook with four trips in 2023 and 2024 on a start reading of 1000 km. Tests read the table
 * through the row and cell helpers, whose eight columns are month, trip count, business, private,
 * total km, private share, start reading and end reading.
 */
#include "ScriptedPrompter.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/frmMain.h"
#include "overview/OverviewCsv.h"
#include "overview/frmJahresauswertung.h"
#include "storage/modFiles.h"

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void addTrip(OpenLogbook &lb, const QString &date, const QString &km, bool privat)
{
    // The builder's result must report ok. An ASSERT inside a helper returns only from the helper,
    // so a failure is recorded but the calling test goes on.
    ASSERT_TRUE((TripBuilder { .date = date, .km = km, .privat = privat }.add(lb).ok()));
}

// A main window with the clock at 5 June 2024 and trips in 2023 and 2024.
class OverviewWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<frmMain>(prompter, clock, dir.filePath(u"regval_7.dat"_s));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        OpenLogbook &lb = window->logbook();
        lb.dasKFZ.setAnfangsKM(u"1000"_s);
        addTrip(lb, u"10.11.2023"_s, u"50"_s, false);
        addTrip(lb, u"02.01.2024"_s, u"100"_s, false);
        addTrip(lb, u"03.01.2024"_s, u"60"_s, true);
        addTrip(lb, u"30.04.2024"_s, u"40"_s, true);
        // Cleared after the trips are added, so tests can tell whether the overview itself marks
        // the logbook as changed.
        lb.globalHasChanged = false;
    }
    void TearDown() override
    {
        if (window && window->overviewWindow())
            window->overviewWindow()->close();
    }

    frmJahresauswertung &open()
    {
        // Opens the overview the way a user would, through the shortcut, then returns the window
        // the main window reports.
        QTest::keyClick(window.get(), Qt::Key_J, Qt::ControlModifier);
        frmJahresauswertung *o = window->overviewWindow();
        EXPECT_NE(o, nullptr);
        EXPECT_TRUE(o->isVisible());
        return *o;
    }
    template <typename T> T *child(QWidget &w, const QString &name)
    {
        auto *c = w.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QString cell(frmJahresauswertung &o, int row, int column)
    {
        return child<QTableWidget>(o, u"months"_s)->item(row, column)->text();
    }
    QStringList row(frmJahresauswertung &o, int r)
    {
        QStringList texts;
        for (int c = 0; c < 8; ++c)
            texts << cell(o, r, c);
        return texts;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // Pinning the date to 5 June 2024 makes 2024 the current year, which the chooser lists first.
    FixedClock clock { QDate(2024, 6, 5) };
    std::unique_ptr<frmMain> window;
};

} // namespace

TEST_F(OverviewWindow, ShortcutsOfTheMainWindowAreAllDifferent)
{
    QStringList seen;
    // Each non-empty shortcut text must occur only once among all actions under the window, and
    // Ctrl+J must be among them.
    for (QAction *a : window->findChildren<QAction *>()) {
        const QString keys = a->shortcut().toString();
        if (keys.isEmpty())
            continue;
        EXPECT_FALSE(seen.contains(keys)) << keys.toStdString();
        seen << keys;
    }
    EXPECT_TRUE(seen.contains(u"Ctrl+J"_s));
}

TEST_F(OverviewWindow, YearChooserAndMonthTableDrivenByKeys)
{
    frmJahresauswertung &o = open();
    auto *years = child<QComboBox>(o, u"year"_s);
    ASSERT_EQ(years->count(), 2);
    EXPECT_EQ(years->itemText(0), u"2024"_s); // the current year first
    // January 2024: 100 km business plus 60 km private gives 160 km and a private share of 60/160
    // = 37,5 %. The reading starts at 1000 + 50 = 1.050 after the November 2023 trip and ends at
    // 1.210.
    EXPECT_EQ(row(o, 0),
        (QStringList { u"Januar"_s, u"2"_s, u"100"_s, u"60"_s, u"160"_s, u"37,5 %"_s, u"1.050"_s,
            u"1.210"_s }));
    // Row 12 sums 2024: three trips, 100 km business and 60 + 40 = 100 km private, 200 km in all,
    // 50,0 % private, from 1.050 to 1.250.
    EXPECT_EQ(row(o, 12),
        (QStringList { u"Summe"_s, u"3"_s, u"100"_s, u"100"_s, u"200"_s, u"50,0 %"_s, u"1.050"_s,
            u"1.250"_s }));

    years->setFocus();
    QTest::keyClick(years, Qt::Key_Down);
    EXPECT_EQ(o.year(), 2023);
    EXPECT_EQ(row(o, 10),
        (QStringList {
            u"November"_s, u"1"_s, u"50"_s, u"0"_s, u"50"_s, u"0,0 %"_s, u"1.000"_s, u"1.050"_s }));
    EXPECT_EQ(cell(o, 0, 5), u"–"_s); // no kilometres in January 2023
    QTest::keyClick(years, Qt::Key_Up);
    EXPECT_EQ(o.year(), 2024);
}

TEST_F(OverviewWindow, FollowsTheLogbookWithoutCountingEveryTripAgain)
{
    frmJahresauswertung &o = open();
    // The rebuild counter is sampled here so the test can show later changes are applied to the
    // sums without a full recount.
    const int rebuilds = o.sums().rebuilds();
    OpenLogbook &lb = window->logbook();
    addTrip(lb, u"31.05.2024"_s, u"7"_s, false);
    // qWait(0) processes pending events before the cells are read.
    QTest::qWait(0);
    EXPECT_EQ(cell(o, 4, 1), u"1"_s);
    // The new 7 km business trip in May raises the yearly total from 200 to 207.
    EXPECT_EQ(cell(o, 12, 4), u"207"_s);
    // An edit replaces trip 3 (60 km private in January) by 70 km.
    ASSERT_TRUE(
        (TripBuilder { .date = u"03.01.2024"_s, .km = u"70"_s, .privat = true, .oldID = u"3"_s }
                .add(lb)
                .ok()));
    lb.alleFahrten.Remove(u"2"_s);
    lb.alleFahrten.Remove(u"2"_s); // told twice, taken out once
    QTest::qWait(0);
    // January after the edit and the removal of trip 2: one trip, 0 km business, 70 km private, 70
    // km total. The rebuild count stays unchanged.
    EXPECT_EQ(row(o, 0).mid(1, 4), (QStringList { u"1"_s, u"0"_s, u"70"_s, u"70"_s }));
    EXPECT_EQ(o.sums().rebuilds(), rebuilds);

    // A new year with trips joins the chooser.
    addTrip(lb, u"01.02.2025"_s, u"1"_s, false);
    QTest::qWait(0);
    EXPECT_EQ(child<QComboBox>(o, u"year"_s)->count(), 3);

    // Another logbook replaces the sums.
    const QString other = dir.filePath(u"anderes.rtq"_s);
    {
        OpenLogbook book;
        addTrip(book, u"15.03.2024"_s, u"33"_s, true);
        // A second logbook with one 33 km private trip in March 2024 is saved to disk. The scope
        // destroys it before the window opens the file.
        ASSERT_TRUE(modFiles::saveFile(book, other, false).ok());
    }
    lb.globalHasChanged = false;
    ASSERT_TRUE(window->fileCommands().openLogbookFile(other));
    QTest::qWait(0);
    // The table now reflects only the opened logbook: one trip in the year and 33 km private in
    // March.
    EXPECT_EQ(cell(o, 12, 1), u"1"_s);
    EXPECT_EQ(cell(o, 2, 3), u"33"_s);
    EXPECT_EQ(cell(o, 2, 6), u"–"_s); // the other vehicle has no start reading
}

TEST_F(OverviewWindow, ChartShowsTheMonthsStacked)
{
    frmJahresauswertung &o = open();
    auto *view = child<QChartView>(o, u"chart"_s);
    const QList<QAbstractSeries *> series = view->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto *bars = qobject_cast<QStackedBarSeries *>(series.first());
    ASSERT_NE(bars, nullptr);
    // One stacked series with two bar sets, business first, each holding twelve monthly values.
    // April shows the 40 km private trip.
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[0]->label(), u"Geschäftlich"_s);
    EXPECT_EQ(bars->barSets()[0]->count(), 12);
    EXPECT_EQ(bars->barSets()[0]->at(0), 100.0);
    EXPECT_EQ(bars->barSets()[1]->at(0), 60.0);
    EXPECT_EQ(bars->barSets()[1]->at(3), 40.0);
    // Apart in grey print: the two fills differ clearly in lightness.
    EXPECT_GT(
        qAbs(bars->barSets()[0]->color().lightness() - bars->barSets()[1]->color().lightness()),
        100);

    // When the screenshot directory variable is set, the window is saved as an image; otherwise
    // this step is skipped.
    if (const QByteArray shots = qgetenv("RUTAVO_SHOT_DIR"); !shots.isEmpty())
        o.grab().save(QString::fromLocal8Bit(shots) + u"/overview.png"_s);

    // A logbook without trips: the current year, zeros and a scale, no error.
    window->initEmptyLogbook();
    // Emptying the logbook must still leave the current year, twelve zero bars in each set and one
    // vertical axis.
    EXPECT_EQ(child<QComboBox>(o, u"year"_s)->count(), 1);
    auto *empty = qobject_cast<QStackedBarSeries *>(view->chart()->series().first());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->barSets()[0]->count(), 12);
    EXPECT_EQ(empty->barSets()[0]->sum() + empty->barSets()[1]->sum(), 0.0);
    EXPECT_EQ(view->chart()->axes(Qt::Vertical).size(), 1);
}

TEST_F(OverviewWindow, ComparisonTypedAndKeptWithTheVehicle)
{
    frmJahresauswertung &o = open();
    auto *price = child<QLineEdit>(o, u"listPrice"_s);
    auto *acquired = child<QLineEdit>(o, u"acquired"_s);
    auto *way = child<QLineEdit>(o, u"way"_s);
    auto *costs = child<QLineEdit>(o, u"costs"_s);
    auto *results = child<QLabel>(o, u"results"_s);
    auto *errors = child<QLabel>(o, u"errors"_s);
    EXPECT_TRUE(results->text().contains(u"fehlen noch"_s));
    EXPECT_FALSE(window->logbook().globalHasChanged); // opening changes nothing

    const auto type = [](QLineEdit *e, const QString &text) {
        e->setFocus();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    };
    type(price, u"40.000,00"_s);
    type(acquired, u"01.03.2022"_s);
    type(way, u"20"_s);
    type(costs, u"10.000"_s);
    EXPECT_TRUE(errors->text().isEmpty());
    const QString shown = results->text();
    // 1 % of the 40.000 € list price is 400 € a month, or 4.800 € over twelve months. The commute
    // adds 0,03 % × 40.000 € × 20 km = 240 € a month.
    EXPECT_TRUE(shown.contains(u"1 % von 40.000 € = 400,00 € je Monat × 12 Monate = 4.800,00 €"_s))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"0,03 % von 40.000 € × 20 km = 240,00 € je Monat"_s));
    // 100 of 200 km private.
    EXPECT_TRUE(shown.contains(u"= 5.000,00 €"_s));
    // Half of the 10.000 € costs gives 5.000 €. Against 4.800 € + 12 × 240 € = 7.680 €, the
    // logbook method comes out 2.680 € lower.
    EXPECT_TRUE(shown.contains(u"um 2.680,00 € niedriger"_s));
    EXPECT_NE(o.findChild<QLabel *>(u"advice"_s)->text().indexOf(u"keine Steuerberatung"_s), -1);

    const KFZ &k = window->logbook().dasKFZ;
    // Values are stored without thousands separators. Costs carry a year prefix because they
    // belong to one year.
    EXPECT_EQ(k.listenpreis(), u"40000,00"_s);
    EXPECT_EQ(k.erstzulassung(), u"01.03.2022"_s);
    EXPECT_EQ(k.arbeitsweg(), u"20"_s);
    EXPECT_EQ(k.jahreskosten(), u"2024:10000,00"_s);
    EXPECT_TRUE(window->logbook().globalHasChanged);

    // Months and costs belong to the year; 2023 has its own.
    auto *months = child<QSpinBox>(o, u"months"_s);
    months->setFocus();
    // Down lowers the usage months for 2024 from 12 to 11 and stores them under that year.
    QTest::keyClick(months, Qt::Key_Down);
    EXPECT_EQ(k.nutzmonate(), u"2024:11"_s);
    o.setYear(2023);
    // 2023 has no costs and the default of 12 months, while the list price belongs to the vehicle
    // and stays.
    EXPECT_EQ(costs->text(), QString());
    EXPECT_EQ(months->value(), 12);
    EXPECT_EQ(price->text(), u"40.000,00"_s);
    o.setYear(2024);
    EXPECT_EQ(costs->text(), u"10.000,00"_s);
    EXPECT_EQ(months->value(), 11);

    // Bad input: a German reason, the text stays, the stored value too.
    price->selectAll();
    // A letter O in place of the first zero makes the price invalid.
    type(price, u"4O.000"_s);
    EXPECT_EQ(price->text(), u"4O.000"_s);
    EXPECT_TRUE(errors->text().contains(u"Der Bruttolistenpreis darf nur Ziffern enthalten"_s))
        << errors->text().toStdString();
    EXPECT_EQ(k.listenpreis(), u"40000,00"_s);
    way->selectAll();
    // No Return here: the error already appears while typing, and the same holds for the costs
    // field below.
    QTest::keyClicks(way, u"-5"_s);
    EXPECT_TRUE(errors->text().contains(u"nicht negativ"_s));
    costs->selectAll();
    QTest::keyClicks(costs, u"2.000.000"_s);
    EXPECT_TRUE(errors->text().contains(u"höchstens 1.000.000,00 €"_s));
}

TEST_F(OverviewWindow, PdfHasOnePagePerYearAndCsvIsTheExportForm)
{
    frmJahresauswertung &o = open();
    // The fields are typed without Return; the PDF content checked later shows the comparison
    // still uses them.
    QTest::keyClicks(o.findChild<QLineEdit *>(u"listPrice"_s), u"40.000,00"_s);
    QTest::keyClicks(o.findChild<QLineEdit *>(u"acquired"_s), u"01.03.2022"_s);
    QTest::keyClicks(o.findChild<QLineEdit *>(u"costs"_s), u"9.000,00"_s);
    // Choosing all years makes the output cover every year with trips, here 2023 and 2024.
    QTest::mouseClick(o.findChild<QWidget *>(u"allYears"_s), Qt::LeftButton);
    EXPECT_EQ(o.outputYears(), (QList<int> { 2023, 2024 }));

    const QString pdf = dir.filePath(u"auswertung.pdf"_s);
    // The prompter answers the save dialog with this path; the CSV export below works the same
    // way.
    prompter.queueFile(pdf);
    ASSERT_TRUE(o.saveAsPdf());
    QProcess text;
    // pdftotext turns the PDF back into text, keeping the layout, and writes it to standard
    // output. Pages are split at form feeds with empty pieces dropped, so two pages mean one page
    // per year.
    text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
    ASSERT_TRUE(text.waitForFinished());
    const QStringList pages
        = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u"Jahresauswertung 2023"_s));
    EXPECT_TRUE(pages[1].contains(u"Jahresauswertung 2024"_s));
    EXPECT_TRUE(pages[1].contains(u"1.250"_s)); // reading at the end, German digits
    EXPECT_TRUE(pages[1].contains(u"Lohnt sich das Fahrtenbuch?"_s));
    EXPECT_TRUE(pages[1].contains(u"4.800,00 €"_s));
    EXPECT_TRUE(pages[0].contains(u"keine Steuerberatung"_s));
    if (const QByteArray shots = qgetenv("RUTAVO_SHOT_DIR"); !shots.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(shots) + u"/overview.pdf"_s);

    const QString csv = dir.filePath(u"auswertung.csv"_s);
    prompter.queueFile(csv);
    ASSERT_TRUE(o.exportCsv());
    const QString expected = dir.filePath(u"erwartet.csv"_s);
    // The expected file comes from OverviewCsv::write with the same sums and years, so the export
    // must match it byte for byte.
    ASSERT_TRUE(OverviewCsv::write(o.sums(), { 2023, 2024 }, expected).ok());
    QFile a(csv);
    QFile b(expected);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}
