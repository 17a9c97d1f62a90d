#include "ImportFixtures.h"
#include "ScriptedPrompter.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "storage/modFiles.h"
#include "tripimport/frmFahrtenImport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Col = frmFahrtenImport::Column;

namespace {

class FahrtenImportWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Known places and remembered values go to a folder of this test only.
        qputenv("XDG_DATA_HOME", m_dir.filePath(u"data"_s).toUtf8());
        m_track = m_dir.filePath(u"tag.gpx"_s);
        QFile f(m_track);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ImportFixtures::gpx({ ImportFixtures::threeTripDay().fixes() }));
        f.close();
        m_lb.setClock(&m_clock);
        m_lb.diePerson.setNachname(u"Muster"_s);
        // A trip typed by hand that the third trip of the track overlaps.
        ASSERT_TRUE(m_lb.alleFahrten
                        .Add(u"10.02.2026"_s, u"11:00"_s, u"10.02.2026"_s, u"11:20"_s, u"A"_s,
                            u"B"_s, u"Termin"_s, u"12"_s, false, QString())
                        .ok());
        m_lb.globalHasChanged = false;
    }

    // Opens the window and adds the track through its button and the file chooser.
    std::unique_ptr<frmFahrtenImport> openWithTrack()
    {
        auto w = std::make_unique<frmFahrtenImport>(m_lb, m_prompter);
        w->setFileChooser([this](QWidget *) { return QStringList { m_track }; });
        w->show();
        QApplication::setActiveWindow(w.get());
        QTest::mouseClick(button(*w, "cmdAddFiles"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isReading(); }, 20000));
        return w;
    }

    static QPushButton *button(QWidget &w, const char *name)
    {
        auto *b = w.findChild<QPushButton *>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    static bool ticked(QTableWidget *t, int row)
    {
        return t->item(row, Col::ColTick)->checkState() == Qt::Checked;
    }

    // Types into a cell as a user does: F2 opens the editor, Enter closes it.
    static void typeInto(QTableWidget *t, int row, int col, const QString &text)
    {
        t->setCurrentCell(row, col);
        QTest::keyClick(t, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QTemporaryDir m_dir;
    QString m_track;
    FixedClock m_clock { QDate(2026, 2, 11), QTime(9, 30) };
    OpenLogbook m_lb;
    ScriptedPrompter m_prompter;
};

TEST_F(FahrtenImportWindow, ReviewTickMergeFillAndStore)
{
    auto w = openWithTrack();
    QTableWidget *t = w->table();
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_TRUE(ticked(t, 0));
    EXPECT_TRUE(ticked(t, 1));
    // The third overlaps the trip typed by hand: marked, explained, unticked.
    EXPECT_FALSE(ticked(t, 2));
    EXPECT_TRUE(t->item(2, Col::ColMarks)->text().contains(u"Fahrt 1"_s));

    // A business trip without purpose is refused with the entry dialog's words.
    QTest::mouseClick(button(*w, "cmdStore"), Qt::LeftButton);
    EXPECT_EQ(m_prompter.last().text, u"Bitte geben Sie den Zweck der Fahrt an."_s);
    EXPECT_EQ(m_lb.alleFahrten.Count(), 1);

    // Untick and tick again with the space bar, then merge the first two (a short stop).
    t->setCurrentCell(1, Col::ColTick);
    QTest::keyClick(t, Qt::Key_Space);
    EXPECT_FALSE(ticked(t, 1));
    EXPECT_FALSE(w->rows()[1].ticked);
    QTest::keyClick(t, Qt::Key_Space);
    EXPECT_TRUE(w->rows()[1].ticked);
    t->selectRow(0);
    QTest::mouseClick(button(*w, "cmdMerge"), Qt::LeftButton);
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->item(0, Col::ColArrival)->text(), u"09:10"_s);
    EXPECT_EQ(t->item(0, Col::ColKm)->text(), u"25"_s);

    typeInto(t, 0, Col::ColPurpose, u"Kundenbesuch Nord"_s);
    typeInto(t, 0, Col::ColTo, u"Kunde Nord"_s);
    EXPECT_EQ(w->rows()[0].trip.purpose, u"Kundenbesuch Nord"_s);

    QTest::mouseClick(button(*w, "cmdStore"), Qt::LeftButton);
    EXPECT_EQ(m_prompter.last().text, u"Es wurde 1 Fahrt in das Fahrtenbuch übernommen."_s);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(m_lb.alleFahrten.Count(), 2);
    EXPECT_TRUE(m_lb.globalHasChanged);
    const fahrt &stored = *m_lb.alleFahrten.Item(2);
    EXPECT_EQ(stored.fahrtID(), u"2"_s);
    EXPECT_EQ(stored.abfahrtsdatum(), u"10.02.2026"_s);
    EXPECT_EQ(stored.abfahrtszeit(), u"08:10"_s);
    EXPECT_EQ(stored.ankunftszeit(), u"09:10"_s);
    EXPECT_EQ(stored.ankunftsort(), u"Kunde Nord"_s);
    EXPECT_EQ(stored.entfernung(), u"25"_s);
    EXPECT_EQ(stored.erfasst(), u"11.02.2026 09:30:00"_s);
    EXPECT_TRUE(stored.quelle().startsWith(u"gpx:"_s));
    EXPECT_EQ(stored.quelle().size(), 20);

    // The place named in the table is known to the next import: the second trip ends there.
    auto again = openWithTrack();
    EXPECT_EQ(again->table()->item(1, Col::ColTo)->text(), u"Kunde Nord"_s);
    EXPECT_EQ(again->table()->item(2, Col::ColFrom)->text(), u"Kunde Nord"_s);

    // Saved and read back, the source is there and the chain holds.
    const QString book = m_dir.filePath(u"buch.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(m_lb, book, false).ok());
    modFiles::LogbookData data;
    ASSERT_TRUE(modFiles::readLogbookFile(book, data).ok());
    EXPECT_EQ(data.alleFahrten.Item(2)->quelle(), stored.quelle());
    EXPECT_NE(data.alleFahrten.Item(2)->pzValue(), 0u);
    QProcess cli;
    cli.start(QStringLiteral(RUTAVO_CLI_PATH), { u"verify"_s, book });
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QByteArray report = cli.readAllStandardOutput();
    EXPECT_NE(cli.exitCode(), 3) << report.toStdString();
    EXPECT_TRUE(report.contains(stored.quelle().toUtf8())) << report.toStdString();
}

TEST_F(FahrtenImportWindow, ClosingLeavesTheLogbookAsItWas)
{
    auto w = openWithTrack();
    ASSERT_EQ(w->table()->rowCount(), 3);
    QTest::mouseClick(button(*w, "cmdClose"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_lb.alleFahrten.Count(), 1);
    EXPECT_FALSE(m_lb.globalHasChanged);
}

TEST_F(FahrtenImportWindow, StopValuesAreRememberedAndReadAgain)
{
    {
        auto w = openWithTrack();
        auto *minutes = w->findChild<QSpinBox *>(u"spinStopMinutes"_s);
        ASSERT_NE(minutes, nullptr);
        minutes->selectAll();
        QTest::keyClicks(minutes, u"40"_s);
        QTest::mouseClick(button(*w, "cmdReread"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isReading(); }, 20000));
        EXPECT_EQ(w->table()->rowCount(), 2); // only the two-hour stop splits
    }
    auto w = openWithTrack();
    EXPECT_EQ(w->findChild<QSpinBox *>(u"spinStopMinutes"_s)->value(), 40);
    EXPECT_EQ(w->table()->rowCount(), 2);
}

} // namespace
