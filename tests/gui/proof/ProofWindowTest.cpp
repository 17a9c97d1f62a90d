/*
 * GUI tests of printing and of the proof report window, each run against a fixed clock so the
 * printed time stamp is predictable. Logbooks are built trip by trip with addTrip, printed through
 * PrintRun to a PDF, and read back as plain text with pdftotext. The print tests check where the
 * fingerprint line appears, and how unsaved trips and broken chains are marked. They also check
 * that a cancelled run leaves the old file untouched and that long readings print in full. The
 * frmPruefbericht tests drive the findings list and its export buttons with simulated mouse
 * clicks, and feed file names through a ScriptedPrompter.
 */
#include "ScriptedPrompter.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "model/ProofText.h"
#include "print/PrintRun.h"
#include "print/PrintSelection.h"
#include "proof/CheckValue.h"
#include "proof/PlausibilityCheck.h"
#include "proof/PlausibilityReport.h"
#include "proof/TripChain.h"
#include "proof/frmPruefbericht.h"
#include "storage/modFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A 30 km trip from Köln to Bonn with the given times.
void addTrip(OpenLogbook &lb, const QString &date, const QString &from, const QString &to)
{
    ASSERT_TRUE((TripBuilder { .date = date,
        .departure = from,
        .arrival = to,
        .from = u"Köln"_s,
        .to = u"Bonn"_s,
        .km = u"30"_s }
                     .add(lb)
                     .ok()));
}

QStringList pdfPages(const QString &pdf)
{
    // This needs the external pdftotext tool. If it cannot run, the output is empty, the list is
    // empty, and the page-count assertions fail.
    QProcess text;
    text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
    text.waitForFinished();
    // "-layout" keeps the printed columns apart. pdftotext ends each page with a form feed, and
    // SkipEmptyParts drops the empty piece after the last one.
    return QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
}

} // namespace

TEST(PrintedFingerprint, CoverAndLastTripPageShowTheValueVerifyReads)
{
    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14));
    OpenLogbook lb;
    lb.setClock(&clock);
    for (int i = 0; i < 60; ++i)
        addTrip(lb, QDate(2026, 1, 1).addDays(i).toString(u"dd.MM.yyyy"_s), u"08:00"_s, u"09:00"_s);
    // Even with one trip removed before saving, the expected line still names trips 1–60.
    lb.alleFahrten.Remove(u"7"_s);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"buch.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(lb, file, false).ok());

    const QString pdf = dir.filePath(u"druck.pdf"_s);
    const PrintSelection all = PrintSelection::make(
        PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle, true, clock.today(), {}, {});
    // The 2 asks for two copies; the index check below relies on that.
    ASSERT_TRUE(PrintRun(lb, clock).printToPdf(all, true, 2, pdf));

    modFiles::LogbookData reread;
    ASSERT_TRUE(modFiles::readLogbookFile(file, reread).ok());
    const TripChain::State state = TripChain::verify(reread.alleFahrten, reread.dieEinstellungen);
    ASSERT_TRUE(state.intact());
    // The expected value is computed from the chain verified on the file as read back. The print
    // must therefore show exactly what verify derives from the saved file.
    const QString expected = u"Prüfsumme der Fahrten 1–60: %1 (Stand 13.12.2026 10:14)"_s.arg(
        CheckValue::grouped(ProofText::checkText(state.head)));

    const QStringList pages = pdfPages(pdf);
    // At least three pages per copy keep the four expected indices distinct and leave a middle
    // page that must not show the line.
    ASSERT_GE(pages.size(), 6);
    // This assumes both copies have the same length. For 8 pages, perCopy = 4 and the expected
    // indices are 0, 3, 4 and 7.
    const int perCopy = static_cast<int>(pages.size()) / 2;
    QList<int> shown;
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].contains(expected))
            shown << i;
    // Cover page and last trip page of each copy, nowhere else.
    EXPECT_EQ(shown, QList<int>({ 0, perCopy - 1, perCopy, 2 * perCopy - 1 }))
        << pages.value(0).toStdString();
}

TEST(ReportWindow, ListsFindingsReadsOnlyAndAsksForTheTripOfADoubleClickedFinding)
{
    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14));
    OpenLogbook lb;
    lb.setClock(&clock);
    addTrip(lb, u"02.02.2026"_s, u"08:00"_s, u"09:00"_s);
    addTrip(lb, u"02.02.2026"_s, u"08:30"_s, u"10:00"_s); // overlaps trip 1
    ScriptedPrompter prompter;
    frmPruefbericht window(lb, prompter, clock);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto *list = window.findChild<QTreeWidget *>(u"findings"_s);
    ASSERT_NE(list, nullptr);
    QStringList texts;
    QTreeWidgetItem *overlap = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        // Column 4 holds the finding text and column 1 the trip numbers involved.
        texts << item->text(4);
        if (item->text(4).contains(u"überschneidet sich"_s))
            overlap = item;
    }
    ASSERT_NE(overlap, nullptr) << texts.join(u'\n').toStdString();
    // The overlap lists both trips, but the double click below chooses only the first, "1".
    EXPECT_EQ(overlap->text(1), u"1, 2"_s);
    EXPECT_TRUE(texts.contains(
        u"Noch nicht gespeichert und daher noch nicht von der Prüfkette erfasst: 2 neue Fahrten."_s));

    QSignalSpy chosen(&window, &frmPruefbericht::fahrtChosen);
    const QRect rect = list->visualItemRect(overlap);
    // A double click as the mouse sends it: a click, then the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // Without the preceding click the item would not be selected the way a real double click
    // leaves it.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toString(), u"1"_s);

    // Looking changes nothing: no check values yet, nothing to save.
    EXPECT_EQ(lb.alleFahrten.Item(1)->pzValue(), 0u);
    EXPECT_FALSE(lb.globalHasChanged);
}

TEST(ReportWindow, SavesTheReportAsPdfAndCsv)
{
    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14));
    OpenLogbook lb;
    addTrip(lb, u"02.02.2026"_s, u"10:00"_s, u"09:00"_s); // arrives before it departs
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // The PDF name is queued without an extension, and the file is read back below as bericht.pdf,
    // so the window adds ".pdf" itself.
    prompter.queueFile(dir.filePath(u"bericht"_s));
    prompter.queueFile(dir.filePath(u"bericht.csv"_s));
    frmPruefbericht window(lb, prompter, clock);
    QTest::mouseClick(window.findChild<QPushButton *>(u"pdf"_s), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton *>(u"csv"_s), Qt::LeftButton);
    const QStringList pages = pdfPages(dir.filePath(u"bericht.pdf"_s));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"Fahrt 1 kommt an"_s)) << pages[0].toStdString();
    QFile csv(dir.filePath(u"bericht.csv"_s));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The head lines first, then the findings with where they are on paper.
    const QByteArray written = csv.readAll();
    // The literal is split because "\xfcf" would be read as one longer hex escape. The bytes are
    // compared raw rather than as UTF-8 text.
    EXPECT_TRUE(written.startsWith("Pr\xfc"
                                   "fbericht zum Fahrtenbuch (nicht gespeichert)"))
        << written.toStdString();
    // Fields are separated by semicolons and lines end in CRLF; this header row follows the head
    // lines.
    EXPECT_TRUE(written.contains("\r\nArt;Fahrten;Nr. im Ausdruck;Abfahrt;Befund\r\n"));
}

namespace {

PrintSelection everything(const OpenLogbook &lb, const Clock &clock)
{
    // profModus is taken from the logbook's settings, so the print matches how the logbook is set
    // up.
    return PrintSelection::make(PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle,
        lb.dieEinstellungen.profModus(), clock.today(), {}, {});
}

// Stops a run after its first page.
class StopAtOnce : public PrintProgress
{
public:
    void copyStarting(int, int, int) override { }
    bool pagePrinted(int) override { return false; }
};

} // namespace

TEST(PrintedFingerprint, OnlyWhatTheFileConfirmsIsPrintedAsProof)
{
    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"druck.pdf"_s);

    // A chain broken outside the program: no fingerprint, but where it breaks.
    OpenLogbook tampered;
    tampered.setClock(&clock);
    ScriptedPrompter prompter;
    // The file comes from the test data directory. It is loaded with the prompter in case loading
    // asks anything.
    ASSERT_TRUE(modFiles::loadFile(tampered,
        QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/tamper_distance.rtq"), true, &prompter)
                    .ok());
    ASSERT_TRUE(PrintRun(tampered, clock).printToPdf(everything(tampered, clock), true, 1, pdf));
    QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    // The break point appears on both the first and the last page, while no checksum line appears
    // anywhere.
    EXPECT_TRUE(pages.first().contains(u"Prüfkette gebrochen bei Fahrt 3 – siehe Prüfbericht"_s))
        << pages.first().toStdString();
    EXPECT_TRUE(pages.last().contains(u"Prüfkette gebrochen bei Fahrt 3 – siehe Prüfbericht"_s));
    EXPECT_FALSE(pages.join(QString()).contains(u"Prüfsumme"_s));

    // A trip added after the save: marked, and the fingerprint is the one the file holds.
    OpenLogbook lb;
    lb.setClock(&clock);
    addTrip(lb, u"02.02.2026"_s, u"08:00"_s, u"09:00"_s);
    addTrip(lb, u"03.02.2026"_s, u"08:00"_s, u"09:00"_s);
    const QString file = dir.filePath(u"buch.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(lb, file, false).ok());
    // The head is taken right after the save, before trip 3 is added, so it describes only trips
    // 1–2.
    const quint64 stored = TripChain::checkAtOpen(lb).head; // of the saved history
    addTrip(lb, u"04.02.2026"_s, u"08:00"_s, u"09:00"_s);
    ASSERT_TRUE(PrintRun(lb, clock).printToPdf(everything(lb, clock), true, 1, pdf));
    pages = pdfPages(pdf);
    const QString expected = u"Prüfsumme der Fahrten 1–2: %1 (Stand 13.12.2026 10:14); mit * "
                             u"markierte Fahrten waren beim Druck nicht gespeichert"_s.arg(
                                 CheckValue::grouped(ProofText::checkText(stored)));
    // simplified() collapses the spacing and line breaks that layout mode puts into the long line.
    EXPECT_TRUE(pages.first().simplified().contains(expected)) << pages.first().toStdString();
    EXPECT_TRUE(pages.last().contains(u"3*"_s)) << pages.last().toStdString();
    // Only the trip added after the save carries the asterisk.
    EXPECT_FALSE(pages.last().contains(u"2*"_s));
    const auto match = PlausibilityReport::matchFingerprint(
        PlausibilityCheck(lb.alleFahrten, lb.dieEinstellungen), lb.alleFahrten, lb.dieEinstellungen,
        ProofText::checkText(stored));
    // The printed value must still be recognised as matching the current data even though an
    // unsaved trip was added since.
    EXPECT_TRUE(match.unchanged) << match.text.toStdString();
}

TEST(PrintedFingerprint, ACancelledPdfKeepsTheOldFile)
{
    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14));
    OpenLogbook lb;
    addTrip(lb, u"02.02.2026"_s, u"08:00"_s, u"09:00"_s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"druck.pdf"_s);
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("der alte Ausdruck");
    }
    StopAtOnce stop;
    PrintRun run(lb, clock);
    // StopAtOnce refuses to continue after the first page, so the run ends early and reports
    // failure.
    EXPECT_FALSE(run.printToPdf(everything(lb, clock), true, 1, pdf, &stop));
    EXPECT_TRUE(run.cancelled());
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("der alte Ausdruck"));
    // Nothing half-written stays beside it; a complete run replaces it.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ u"druck.pdf"_s }));
    ASSERT_TRUE(PrintRun(lb, clock).printToPdf(everything(lb, clock), true, 1, pdf));
    // One trip yields two pages: the cover and a single trip page.
    EXPECT_EQ(pdfPages(pdf).size(), 2);
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ u"druck.pdf"_s }));
}

TEST(PrintedReadings, EveryDigitOfAHugeStartReadingIsPrinted)
{
    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14));
    OpenLogbook lb;
    lb.dasKFZ.setAnfangsKM(u"12345678901234567890"_s);
    addTrip(lb, u"02.02.2026"_s, u"08:00"_s, u"09:00"_s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"druck.pdf"_s);
    ASSERT_TRUE(PrintRun(lb, clock).printToPdf(everything(lb, clock), true, 1, pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    // Beginning and end on the cover, before and after the 30 km trip on the trip page.
    EXPECT_TRUE(pages[0].contains(u"12345678901234567890"_s)) << pages[0].toStdString();
    // The end reading is the start plus 30 km: …890 + 30 = …920, carried across all 20 digits.
    EXPECT_TRUE(pages[0].contains(u"12345678901234567920"_s)) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(u"12345678901234567890"_s)) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(u"12345678901234567920"_s)) << pages[1].toStdString();
    // Twenty digits exceed what a double holds exactly, so a reading passed through a double would
    // lose digits or print in exponent form such as "e+".
    EXPECT_FALSE(pages.join(QString()).contains(u"e+"_s));
}
