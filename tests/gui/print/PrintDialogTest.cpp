/*
 * Drives the logbook's print dialog, printing progress window and print settings dialog through
 * their widgets. It checks the pages each run sends to a print target and the messages it shows.
 * Every run gets a scripted prompter that records messages instead of showing them, and a fixed
 * clock so period choices never depend on the real date. It also gets a printer choice that either
 * declines or hands out a target the test keeps. PDF cases write into a temporary directory and
 * read the result back with the external pdfinfo and pdftotext tools. Progress and cancel cases
 * hook into each drawn page to inspect or operate the printing window while the run is still
 * going.
 */
#include "PrintFixture.h"
#include "RecordingTarget.h"
#include "ScriptedPrompter.h"
#include "print/PrintRun.h"
#include "print/QtPrinterChoice.h"
#include "print/frmPrint.h"
#include "print/frmPrinting.h"
#include "print/frmSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Text expected from the prompter when the target reports a failed page; the CRLF between the two
// sentences is part of the compared string.
const QString failureText = QStringLiteral(
    "Beim Drucken ist ein Fehler aufgetreten.\r\nBitte vergewissern Sie sich, dass der Drucker "
    "korrekt angeschlossen und installiert ist.");

// What one dialog run leaves behind: every message shown, every page and call that reached the
// target, and how often the printer dialog was asked for.
struct DialogRun
{
    ScriptedPrompter prompter;
    RecordingTarget target;
    // Raised by FakePrinterChoice on each choose call, so 0 shows the run stopped before the
    // printer dialog.
    int asked = 0;
};

// A dialog's widget or button group by its objectName; a missing one fails the test.
template <typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no " << name;
    // On a missing child the failure is recorded but the test goes on, and the caller receives
    // nullptr.
    return found;
}

// Opens the print dialog, lets `choose` set its options and presses "Drucken".
template <typename Choose>
void runDialog(OpenLogbook &lb, QDate today, DialogRun &run, Choose choose, int copies = 1,
    bool cancel = false)
{
    FixedClock clock(today);
    frmPrint dialog(lb, run.prompter, clock, {});
    // The fake choice replaces the real printer dialog; `copies` and `cancel` decide what it
    // answers.
    dialog.setPrinterChoice(
        std::make_unique<FakePrinterChoice>(run.target, copies, cancel, &run.asked));
    // Options are changed before the dialog is shown, as a user would before pressing the button.
    choose(dialog);
    dialog.show();
    // The click runs the whole print before it returns, which is why visibility and the target can
    // be checked right after it.
    QTest::mouseClick(child<QPushButton>(dialog, "cmdPrint"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

// Asks pdfinfo for the page count of a PDF; gives -1 when its output has no "Pages:" line, for
// example when the tool could not be run or could not read the file.
int pdfPageCount(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    info.waitForFinished();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Texts drawn in the cover's period label box, 4335 twips wide from left 5280 and 375 high from
// top 960, joined by '|'.
QString periodLine(const DrawnPage &cover)
{
    return cover.textsIn(5280, 960, 5280 + 4335, 960 + 375).join(QLatin1Char('|'));
}

} // namespace

TEST(PrintDialog, LastMonthInALeapYearAndInJanuary)
{
    OpenLogbook lb;
    // Distances are powers of two, so each printed sum shows exactly which trips it counted.
    addTrip(lb, QStringLiteral("31.01.2008"), QStringLiteral("1"), false);
    addTrip(lb, QStringLiteral("01.02.2008"), QStringLiteral("2"), false);
    addTrip(lb, QStringLiteral("29.02.2008"), QStringLiteral("4"), false);
    addTrip(lb, QStringLiteral("01.03.2008"), QStringLiteral("8"), false);
    addTrip(lb, QStringLiteral("31.12.2008"), QStringLiteral("16"), false);
    // Button 4 of Option1 selects the calendar month before the clock's day.
    auto lastMonth
        = [](frmPrint &d) { child<QButtonGroup>(d, "Option1")->button(4)->setChecked(true); };

    DialogRun march;
    runDialog(lb, QDate(2008, 3, 15), march, lastMonth);
    // A March clock picks February of a leap year, which ends on the 29th: one cover and one trip
    // page.
    ASSERT_EQ(march.target.pages.size(), 2);
    EXPECT_EQ(
        periodLine(march.target.pages[0]), QStringLiteral("Zeitraum: 01.02.2008 bis 29.02.2008"));
    // Business kilometres on the cover: 2 + 4 = 6 from the two February trips, while the trips
    // just before and after the month (1 and 8 km) stay out.
    EXPECT_EQ(march.target.pages[0].textsIn(7800, 6480, 7800 + 1425, 6480 + 255), texts({ "6" }));
    // Left edge of the date column: the table edge at 120 plus the two column widths before it.
    const double dateLeft = 120 + 404 + 232;
    EXPECT_EQ(march.target.pages[1].textsIn(dateLeft, 1220, dateLeft + 1025, 16838),
        texts({ "01.02.2008", "08:00", "29.02.2008", "08:00" }));

    DialogRun january;
    // A January clock reaches back across the year boundary to December of the year before.
    runDialog(lb, QDate(2009, 1, 20), january, lastMonth);
    EXPECT_EQ(
        periodLine(january.target.pages[0]), QStringLiteral("Zeitraum: 01.12.2008 bis 31.12.2008"));
    EXPECT_EQ(january.target.pages[1].textsIn(dateLeft, 1220, dateLeft + 1025, 16838),
        texts({ "31.12.2008", "08:00" }));
}

TEST(PrintDialog, OptionsGiveTheSelection)
{
    OpenLogbook lb;
    lb.dieEinstellungen.setProfModus(true);
    ScriptedPrompter prompter;
    FixedClock clock(QDate(2008, 7, 9));
    frmPrint d(lb, prompter, clock, {});
    PrintSelection s = d.selection(); // defaults: whole period, both kinds
    // The whole period is the fixed range from 1.1.1900 to 31.12.3000 and does not ask for the
    // from/to dates to be shown.
    EXPECT_EQ(s.fromD, QDate(1900, 1, 1));
    EXPECT_EQ(s.toD, QDate(3000, 12, 31));
    EXPECT_TRUE(s.printP && s.printG && s.printDel);
    EXPECT_FALSE(s.showFromToDate);
    EXPECT_TRUE(child<QCheckBox>(d, "chkPrintCover")->isChecked());
    // The from-date field starts at a fixed default, not at the clock's day.
    EXPECT_EQ(child<QDateEdit>(d, "dtFrom")->date(), QDate(2004, 2, 23));

    // Button 0 takes its range from dtFrom and dtTo; a start after the end is passed through
    // unchanged, neither swapped nor refused.
    child<QButtonGroup>(d, "Option1")->button(0)->setChecked(true);
    child<QDateEdit>(d, "dtFrom")->setDate(QDate(2008, 5, 2));
    child<QDateEdit>(d, "dtTo")->setDate(QDate(2008, 5, 1));
    // Option4 narrows the kinds so that only printP remains set.
    child<QRadioButton>(d, "Option4")->setChecked(true);
    s = d.selection();
    EXPECT_EQ(s.fromD, QDate(2008, 5, 2));
    EXPECT_EQ(s.toD, QDate(2008, 5, 1));
    EXPECT_TRUE(s.printP);
    EXPECT_FALSE(s.printG);
    EXPECT_TRUE(s.showFromToDate);
}

TEST(PrintDialog, RefusesAnEmptyLogbook)
{
    OpenLogbook lb;
    ScriptedPrompter prompter;
    FixedClock clock(QDate(2008, 1, 5));
    // With no trips the call shows exactly one information message.
    showPrintDialog(lb, prompter, clock, {});
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(
        prompter.last().text, QStringLiteral("Es sind keine Eintragungen zum Drucken vorhanden."));
    EXPECT_EQ(prompter.last().title, QStringLiteral("Drucken nicht m\u00F6glich"));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Information);
}

TEST(PrintDialog, CancelledPrinterDialogPrintsNothing)
{
    OpenLogbook lb;
    addTrip(lb, QStringLiteral("01.01.2008"), QStringLiteral("1"), false);
    DialogRun run;
    // cancel = true: the printer dialog is asked once and declines, so the target sees no calls
    // and no message is shown.
    runDialog(
        lb, QDate(2008, 1, 5), run, [](frmPrint &) {}, 1, true);
    EXPECT_EQ(run.asked, 1);
    EXPECT_TRUE(run.target.log.isEmpty());
    EXPECT_EQ(run.prompter.count(), 0);
}

// Each case spoils one field: the start reading, a trip's distance or a trip's date. The message
// quotes the bad text and names the trip by its date and route, or only by route when the date
// itself is bad.
TEST(PrintDialog, UnreadableDataIsNamedAndNothingIsPrinted)
{
    struct Case
    {
        const char *anfangsKM, *date, *km;
        bool deleted;
        QString message;
    } cases[] = {
        { "abc", "05.03.2007", "10", false,
            QStringLiteral("Der Kilometerstand Beginn \u201Eabc\u201C ist keine Zahl.") },
        { "100", "05.03.2007", "1x", false,
            QStringLiteral("Die Entfernung \u201E1x\u201C der Fahrt vom 05.03.2007 von Hamburg "
                           "nach Berlin ist keine Zahl.") },
        { "100", "32.03.2007", "10", false,
            QStringLiteral("Das Abfahrtsdatum \u201E32.03.2007\u201C der Fahrt von Hamburg nach "
                           "Berlin ist kein g\u00FCltiges Datum.") },
        // A deleted trip of a standard logbook is neither printed nor counted.
        { "100", "32.03.2007", "1x", true, QString() },
    };
    for (const Case &c : cases) {
        OpenLogbook lb;
        lb.dasKFZ.setAnfangsKM(QLatin1String(c.anfangsKM));
        addTrip(lb, QStringLiteral("01.03.2007"), QStringLiteral("5"), false);
        addTrip(lb, QLatin1String(c.date), QLatin1String(c.km), false);
        if (c.deleted)
            lb.alleFahrten.Remove(QStringLiteral("2"));
        DialogRun run;
        runDialog(lb, QDate(2008, 1, 5), run, [](frmPrint &) {});
        if (c.message.isEmpty()) {
            EXPECT_EQ(run.prompter.count(), 0);
            EXPECT_EQ(run.target.pages.size(), 2);
            continue;
        }
        ASSERT_EQ(run.prompter.count(), 1) << c.message.toStdString();
        EXPECT_EQ(run.prompter.last().text, c.message);
        EXPECT_EQ(run.prompter.last().title, QStringLiteral("Fehler"));
        // Data is checked before the printer dialog: no choice is asked for and nothing is sent to
        // the target.
        EXPECT_EQ(run.asked, 0);
        EXPECT_TRUE(run.target.log.isEmpty());
    }
}

TEST(PrintDialog, PrinterFailureStopsTheRunWithItsMessage)
{
    OpenLogbook lb;
    addTrip(lb, QStringLiteral("01.01.2008"), QStringLiteral("1"), false);
    DialogRun run;
    run.target.failAtPage = 1; // the first trip page
    // Three copies are requested, yet the failure on the second page ends the whole run.
    runDialog(
        lb, QDate(2008, 1, 5), run, [](frmPrint &) {}, 3);
    // Exactly one critical message with the fixed failure text, not one per copy.
    ASSERT_EQ(run.prompter.count(), 1);
    EXPECT_EQ(run.prompter.last().text, failureText);
    EXPECT_EQ(run.prompter.last().icon, Prompter::Icon::Critical);
    EXPECT_EQ(run.target.pages.size(), 1); // the cover page stays printed, no further copy
}

TEST(PrintDialog, CoverPageSwitchedOff)
{
    OpenLogbook lb;
    addTrip(lb, QStringLiteral("01.01.2008"), QStringLiteral("1"), false);
    DialogRun run;
    // Two copies of one trip without a cover give two pages, both of them trip pages.
    runDialog(
        lb, QDate(2008, 1, 5), run,
        [](frmPrint &d) { child<QCheckBox>(d, "chkPrintCover")->setChecked(false); }, 2);
    ASSERT_EQ(run.target.pages.size(), 2);
    EXPECT_FALSE(run.target.pages[0].find(QStringLiteral("Fahrzeugdaten:")));
    EXPECT_EQ(run.prompter.count(), 0);
}

TEST(PdfOutput, WholePrintoutOfAllCopiesInOneFile)
{
    OpenLogbook lb;
    lb.dasKFZ.setKennzeichen(QStringLiteral("HH-AB 123"));
    lb.dasKFZ.setAnfangsKM(QStringLiteral("1000"));
    // 30 trips of 10 km from 1000, alternating private and business, printed in two copies with
    // covers straight into one PDF.
    for (int i = 0; i < 30; ++i)
        addTrip(lb, QDate(2008, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")),
            QStringLiteral("10"), i % 2 == 0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    FixedClock clock(QDate(2008, 1, 5));
    const PrintSelection sel = PrintSelection::make(
        PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle, false, clock.today(), {}, {});
    ASSERT_TRUE(PrintRun(lb, clock).printToPdf(sel, true, 2, pdf));

    // Per copy: a cover, a trip page of 26 rows and one with the remaining 4, so 2 × 3 = 6.
    EXPECT_EQ(pdfPageCount(pdf), 6);

    QProcess text;
    text.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished());
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed; splitting on it and skipping empty parts yields
    // one string per page.
    const QStringList pages = all.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 6);
    for (int copy = 0; copy < 2; ++copy) {
        EXPECT_TRUE(pages[copy * 3].contains(QStringLiteral("Kilometerstand Ende:")));
        // 1000 + 30 × 10 = 1300 is the final reading on the cover and on the last trip page.
        EXPECT_TRUE(pages[copy * 3].contains(QStringLiteral("1300")));
        EXPECT_TRUE(pages[copy * 3 + 1].contains(
            QStringLiteral("Rutavo - 5.1.2008 - \u00DCbersicht der Fahrten, HH-AB 123, Seite 1")));
        EXPECT_TRUE(pages[copy * 3 + 2].contains(QStringLiteral("Seite 2")));
        EXPECT_TRUE(pages[copy * 3 + 2].contains(QStringLiteral("30.01.2008")));
        EXPECT_TRUE(pages[copy * 3 + 2].contains(QStringLiteral("1300")));
    }
}

TEST(PdfOutput, PrinterThatWritesAFileKeepsEveryPage)
{
    // Each document on its own would start the file anew and keep only the last page.
    OpenLogbook lb;
    for (int i = 0; i < 30; ++i)
        addTrip(lb, QDate(2008, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")),
            QStringLiteral("10"), false);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printer.pdf")));
    // targetFor wraps the QPrinter so the run draws into it as into any printer; the printer
    // decides the output file.
    const std::unique_ptr<PrintTarget> target = QtPrinterChoice::targetFor(printer);
    FixedClock clock(QDate(2008, 1, 5));
    const PrintSelection sel = PrintSelection::make(
        PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle, false, clock.today(), {}, {});
    ASSERT_TRUE(PrintRun(lb, clock).print(sel, true, 2, *target));
    // Both copies of the cover and two trip pages must all remain in the single file.
    EXPECT_EQ(pdfPageCount(printer.outputFileName()), 6);
}

TEST(PrintSettings, ChecksInOrder)
{
    // Percent must lie in 10..100 and border in 0..100; a non-number gives a warning, a number out
    // of range an information message, both under the same title.
    const QString heightMsg
        = QStringLiteral("Bitte geben Sie eine g\u00FCltige Zahl im Feld Seitenh\u00F6he ein.");
    const QString borderMsg = QStringLiteral(
        "Bitte geben Sie eine g\u00FCltige Zahl im Feld R\u00E4ndereinstellung ein.");
    const QString percentRange
        = QStringLiteral("Bitte geben Sie einen Wert zwischen 10 und 100 ein.");
    const QString borderRange
        = QStringLiteral("Bitte geben Sie einen Wert zwischen 0 und 100 ein.");
    struct Case
    {
        const char *percent, *border;
        QString message; // empty: accepted
        Prompter::Icon icon;
    } cases[] = {
        { "9", "0", percentRange, Prompter::Icon::Information },
        { "10", "0", {}, {} },
        { "100", "100", {}, {} },
        { "101", "0", percentRange, Prompter::Icon::Information },
        { "", "0", heightMsg, Prompter::Icon::Warning },
        { "80", "-5", borderRange, Prompter::Icon::Information },
        { "80", "101", borderRange, Prompter::Icon::Information },
        { "80", "abc", borderMsg, Prompter::Icon::Warning },
        { "", "abc", heightMsg, Prompter::Icon::Warning },
        { "080", "5,5", {}, {} },
    };
    // The height field is checked before the border, so with both invalid only the height message
    // appears. "080" passes as 80 and "5,5" as a comma decimal, and both strings are stored
    // exactly as typed.
    for (const Case &c : cases) {
        OpenLogbook lb;
        ScriptedPrompter prompter;
        int writes = 0;
        // The writer takes the place of saving; counting its calls shows that a refused entry
        // never reaches it.
        frmSettings dialog(lb, prompter, [&](const OpenLogbook &) {
            ++writes;
            return Result::success();
        });
        dialog.show();
        child<QLineEdit>(dialog, "txtPercent")->setText(QLatin1String(c.percent));
        child<QLineEdit>(dialog, "txtLeftBorder")->setText(QLatin1String(c.border));
        const bool ok = dialog.applyOk();
        EXPECT_EQ(ok, c.message.isEmpty()) << c.percent << " " << c.border;
        if (ok) {
            EXPECT_EQ(prompter.count(), 0);
            EXPECT_EQ(lb.printSetting, QLatin1String(c.percent));
            EXPECT_EQ(lb.printLeftBorderSetting, QLatin1String(c.border));
            EXPECT_EQ(writes, 1);
        } else {
            ASSERT_EQ(prompter.count(), 1);
            EXPECT_EQ(prompter.last().text, c.message);
            EXPECT_EQ(prompter.last().title, QStringLiteral("Fehleingabe"));
            EXPECT_EQ(prompter.last().icon, c.icon);
            EXPECT_EQ(lb.printSetting, QStringLiteral("80")); // unchanged defaults
            EXPECT_EQ(writes, 0);
        }
    }
}

TEST(PrintSettings, DefaultsOnOpeningAndKeyFilter)
{
    OpenLogbook lb;
    ScriptedPrompter prompter;
    {
        frmSettings dialog(lb, prompter, {});
        EXPECT_EQ(child<QLineEdit>(dialog, "txtPercent")->text(), QStringLiteral("80"));
        EXPECT_EQ(child<QLineEdit>(dialog, "txtLeftBorder")->text(), QStringLiteral("0"));
        dialog.show();
        child<QLineEdit>(dialog, "txtPercent")->clear();
        // The key filter drops the letter and the comma while typing, so "7a,5" ends up as "75".
        QTest::keyClicks(child<QLineEdit>(dialog, "txtPercent"), QStringLiteral("7a,5"));
        EXPECT_EQ(child<QLineEdit>(dialog, "txtPercent")->text(), QStringLiteral("75"));
        // Escape leaves through cancel, so the typed 75 is never stored.
        QTest::keyClick(child<QPushButton>(dialog, "cmdCancel"), Qt::Key_Escape);
    }
    EXPECT_EQ(lb.printSetting, QStringLiteral("80"));
    EXPECT_EQ(lb.printLeftBorderSetting, QStringLiteral("0"));

    // A stored value replaces the default when the dialog is built again.
    lb.printSetting = QStringLiteral("90");
    frmSettings again(lb, prompter, {});
    EXPECT_EQ(child<QLineEdit>(again, "txtPercent")->text(), QStringLiteral("90"));
}

TEST(PrintSettings, StartsInThePercentFieldTabsToTheButtonsAndEnterConfirms)
{
    OpenLogbook lb;
    ScriptedPrompter prompter;
    int writes = 0;
    frmSettings dialog(lb, prompter, [&](const OpenLogbook &) {
        ++writes;
        return Result::success();
    });
    dialog.show();
    // Focus and key events need an active window, so the test waits until the window is activated.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QStringList order;
    // Four Tab presses from the initial focus record the tab order.
    for (int i = 0; i < 4; ++i) {
        QWidget *focus = dialog.focusWidget();
        ASSERT_NE(focus, nullptr);
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(order,
        QStringList({ QStringLiteral("txtPercent"), QStringLiteral("txtLeftBorder"),
            QStringLiteral("cmdCancel"), QStringLiteral("cmdOk") }));

    // Return in a line edit triggers the dialog's default button, which accepts and writes exactly
    // once.
    QTest::keyClick(child<QLineEdit>(dialog, "txtLeftBorder"), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(writes, 1);
}

TEST(PrintSettings, FailedWriteIsReported)
{
    OpenLogbook lb;
    ScriptedPrompter prompter;
    frmSettings dialog(lb, prompter, [](const OpenLogbook &) {
        return Result::failure(
            QStringLiteral("Die Einstellungen konnten nicht gespeichert werden."));
    });
    // A failed write still lets the dialog accept; the failure is only reported through one error
    // message.
    EXPECT_TRUE(dialog.applyOk());
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Fehler"));
}

namespace {

// Plain pdftotext output of a PDF with pages separated by form feeds; empty when the tool produced
// nothing.
QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Hands out one target and calls `afterPage` with the number (from 0) of each page
// drawn on it.
class HookedChoice : public PrinterChoice
{
public:
    // Owns the real target in `inner` while its ForwardingTarget base holds a reference to the
    // same object. The base is built from *to before `to` is moved into inner, and moving the
    // unique_ptr leaves the pointee in place, so the reference stays valid.
    struct Target : ForwardingTarget
    {
        Target(std::unique_ptr<PrintTarget> to, std::function<void(int)> hook)
            : ForwardingTarget(*to)
            , inner(std::move(to))
            , afterPage(std::move(hook))
        {
        }
        bool drawPage(const PageForm &page) override
        {
            const bool ok = ForwardingTarget::drawPage(page);
            // The hook runs after the page is drawn, also when drawing failed, with a zero-based
            // count that keeps running across copies.
            afterPage(pages++);
            return ok;
        }
        std::unique_ptr<PrintTarget> inner;
        std::function<void(int)> afterPage;
        int pages = 0;
    };

    HookedChoice(std::unique_ptr<PrintTarget> target, int copies, std::function<void(int)> hook)
        : m_target(std::move(target))
        , m_copies(copies)
        , m_hook(std::move(hook))
    {
    }
    std::optional<Chosen> choose(QWidget *) override
    {
        Chosen c;
        c.target = std::make_unique<Target>(std::move(m_target), m_hook);
        c.copies = m_copies;
        return c;
    }

private:
    std::unique_ptr<PrintTarget> m_target;
    int m_copies;
    std::function<void(int)> m_hook;
};

// The visible printing progress window among the top-level widgets, or nullptr when none is shown.
frmPrinting *printingWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<frmPrinting *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Counts the paint events the printing window's widgets receive.
struct PaintCounter : QObject
{
    int paints = 0;
    // Counts paints of any widget whose window is the printing window; returning false lets every
    // event through unchanged.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            if (auto *w = qobject_cast<QWidget *>(o); w && qobject_cast<frmPrinting *>(w->window()))
                ++paints;
        return false;
    }
};

// `trips` business trips of 10 km on consecutive days.
void addDays(OpenLogbook &lb, int trips)
{
    for (int i = 0; i < trips; ++i)
        addTrip(lb, QDate(2008, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")),
            QStringLiteral("10"), false);
}

} // namespace

TEST(PdfOutput, EveryCharacterOfAPurposeTallerThanAPage)
{
    OpenLogbook lb;
    QString purpose;
    // Numbered words make every part of the 5000-character purpose unique, so any word lost at a
    // page break shows up in `missing`.
    for (int i = 1; purpose.size() < 5000; ++i)
        purpose += QStringLiteral("Ziel%1 ").arg(i, 4, 10, QLatin1Char('0'));
    addTrip(lb, QStringLiteral("01.01.2008"), QStringLiteral("1"), false, purpose.trimmed());
    addTrip(lb, QStringLiteral("02.01.2008"), QStringLiteral("1"), false);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lang.pdf"));
    FixedClock clock(QDate(2008, 1, 5));
    const PrintSelection sel = PrintSelection::make(
        PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle, false, clock.today(), {}, {});
    ASSERT_TRUE(PrintRun(lb, clock).printToPdf(sel, false, 1, pdf));

    const QString all = pdfText(pdf);
    const QStringList pages = all.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Such a purpose spans several pages, and each of them must repeat the header row.
    EXPECT_GE(pages.size(), 4);
    for (const QString &page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Fahrtzweck")));
    const QStringList words = purpose.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList missing;
    for (const QString &w : words)
        if (!all.contains(w))
            missing << w;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    // The following trip still appears after the long row has ended.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("02.01.2008")));
}

TEST(PrintProgress, WindowIsPaintedBeforeTheFirstPageAndCountsPagesPerCopy)
{
    OpenLogbook lb;
    addDays(lb, 30); // cover and two trip pages a copy
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    QStringList seen;
    int paintsBeforeFirstPage = -1;
    DialogRun run;
    // Runs inside the print loop after each page, so it sees the progress window as it is during
    // printing.
    run.target.afterPage = [&](int page) {
        frmPrinting *w = printingWindow();
        if (!w) {
            seen << QStringLiteral("no window");
            return;
        }
        if (page == 0)
            paintsBeforeFirstPage = counter.paints;
        seen << child<QLabel>(*w, "lblCopy")->text() + QStringLiteral(": ")
                + child<QProgressBar>(*w, "progress")->text();
    };
    runDialog(
        lb, QDate(2008, 1, 5), run, [](frmPrint &) {}, 2);
    qApp->removeEventFilter(&counter);

    EXPECT_GT(paintsBeforeFirstPage, 0);
    // Page numbers restart for each copy: 3 pages per copy, each shown as copy and page of that
    // copy.
    EXPECT_EQ(seen,
        texts({ "Exemplar 1 von 2: Seite 1 von 3", "Exemplar 1 von 2: Seite 2 von 3",
            "Exemplar 1 von 2: Seite 3 von 3", "Exemplar 2 von 2: Seite 1 von 3",
            "Exemplar 2 von 2: Seite 2 von 3", "Exemplar 2 von 2: Seite 3 von 3" }));
    EXPECT_EQ(run.prompter.count(), 0);
    // The progress window is closed once the run ends.
    EXPECT_EQ(printingWindow(), nullptr);
}

TEST(PrintProgress, CancelStopsAfterTheCurrentPageWithoutAMessage)
{
    // By the button and by Escape, on a recording printer and into a PDF file.
    for (const bool escape : { false, true })
        for (const bool toPdf : { false, true }) {
            OpenLogbook lb;
            addDays(lb, 60); // cover and three trip pages a copy
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("abbruch.pdf"));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            RecordingTarget recording;
            // The PDF variant prints through a real QPrinter; the other forwards to a recording
            // target on the stack.
            std::unique_ptr<PrintTarget> target = toPdf
                ? QtPrinterChoice::targetFor(printer)
                : std::make_unique<ForwardingTarget>(recording);
            int pagesDrawn = 0;
            // Cancels while the hook runs for page 1, the first trip page; pagesDrawn records how
            // far the run got.
            auto hook = [&](int page) {
                pagesDrawn = page + 1;
                if (page != 1)
                    return;
                frmPrinting *w = printingWindow();
                ASSERT_NE(w, nullptr);
                if (escape)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    QTest::mouseClick(child<QPushButton>(*w, "cmdCancel"), Qt::LeftButton);
            };
            ScriptedPrompter prompter;
            FixedClock clock(QDate(2008, 1, 5));
            frmPrint dialog(lb, prompter, clock, {});
            dialog.setPrinterChoice(std::make_unique<HookedChoice>(std::move(target), 2, hook));
            dialog.show();
            QTest::mouseClick(child<QPushButton>(dialog, "cmdPrint"), Qt::LeftButton);

            // The page being drawn is finished and nothing after it is drawn.
            EXPECT_EQ(pagesDrawn, 2) << escape << toPdf;
            EXPECT_EQ(prompter.count(), 0);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(printingWindow(), nullptr);
            if (toPdf)
                EXPECT_FALSE(QFile::exists(file)) << "the unfinished file is removed";
            else
                EXPECT_EQ(recording.log,
                    texts({ "begin", "page", "end", "begin", "page", "end", "abort" }));
        }
}

TEST(PrintDialog, PrintButtonShowsAPrinter)
{
    OpenLogbook lb;
    ScriptedPrompter prompter;
    FixedClock clock(QDate(2008, 1, 5));
    frmPrint dialog(lb, prompter, clock, {});
    const QIcon icon = child<QPushButton>(dialog, "cmdPrint")->icon();
    ASSERT_FALSE(icon.isNull());
    // Compared as 32-pixel images, so icons from different sources can be set against each other.
    const QImage shown = icon.pixmap(32, 32).toImage();
    // It must not be the style's save icon; it has to be either the themed print icon or the
    // bundled resource image.
    EXPECT_NE(
        shown, dialog.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32, 32).toImage());
    EXPECT_TRUE(icon.name() == QStringLiteral("document-print")
        || shown
            == QIcon(QStringLiteral(":/mainwindow/icons/drucken.png")).pixmap(32, 32).toImage());
}

TEST(PdfOutput, APdfIsNamedAfterTheLogbookInItsFolder)
{
    // A logbook path ending in .rtq; the offered PDF name keeps its folder and base name and ends
    // in .pdf.
    QtPrinterChoice choice(QStringLiteral("/home/anna/Fahrten/Firmenwagen.rtq"));
    const QString expected = QStringLiteral("/home/anna/Fahrten/Firmenwagen.pdf");
    QString offered;
    int looks = 0;
    // Once the print dialog is up and has filled in its names, read the file name it offers.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // choose blocks in the modal print dialog, so the check runs from a timer inside that dialog's
    // event loop.
    QObject::connect(poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
            offered = name->text();
        // Gives up after about 20 looks 10 ms apart, so a wrong name cannot hang the run; reject
        // makes choose return no choice.
        if (offered == expected || ++looks > 20) {
            poll->stop();
            dialog->reject();
        }
    });
    poll->start();
    EXPECT_FALSE(choice.choose(nullptr));
    // Deleted only after choose returns, when the modal loop can no longer fire it.
    delete poll;
    EXPECT_EQ(offered, expected);
    // With no logbook path, no PDF name is proposed.
    EXPECT_EQ(QtPrinterChoice::pdfNameFor(QString()), QString());
}
