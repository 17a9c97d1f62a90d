#include "ScriptedPrompter.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "model/ProofText.h"
#include "print/PrintRun.h"
#include "print/PrintSelection.h"
#include "proof/CheckValue.h"
#include "proof/TripChain.h"
#include "proof/frmPruefbericht.h"
#include "storage/modFiles.h"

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
    QProcess text;
    text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
    text.waitForFinished();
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
    lb.alleFahrten.Remove(u"7"_s);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"buch.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(lb, file, false).ok());

    const QString pdf = dir.filePath(u"druck.pdf"_s);
    const PrintSelection all = PrintSelection::make(
        PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle, true, clock.today(), {}, {});
    ASSERT_TRUE(PrintRun(lb, clock).printToPdf(all, true, 2, pdf));

    modFiles::LogbookData reread;
    ASSERT_TRUE(modFiles::readLogbookFile(file, reread).ok());
    const TripChain::State state = TripChain::verify(reread.alleFahrten);
    ASSERT_TRUE(state.intact());
    const QString expected = u"Prüfsumme der Fahrten 1–60: %1 (Stand 13.12.2026 10:14)"_s.arg(
        CheckValue::grouped(ProofText::checkText(state.head)));

    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 6);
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
        texts << item->text(2);
        if (item->text(2).contains(u"überschneidet sich"_s))
            overlap = item;
    }
    ASSERT_NE(overlap, nullptr) << texts.join(u'\n').toStdString();
    EXPECT_EQ(overlap->text(1), u"1, 2"_s);
    EXPECT_TRUE(texts.contains(u"2 Fahrten haben noch keine Prüfzahl; sie erhalten sie beim "
                               u"nächsten Speichern."_s));

    QSignalSpy chosen(&window, &frmPruefbericht::fahrtChosen);
    const QRect rect = list->visualItemRect(overlap);
    // A double click as the mouse sends it: a click, then the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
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
    EXPECT_TRUE(csv.readAll().startsWith("Art;Fahrten;Befund\r\n"));
}
