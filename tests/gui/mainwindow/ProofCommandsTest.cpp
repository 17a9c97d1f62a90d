// The proof as the main window shows it: the report window beside the trip list, the message
// and status bar panel about a broken chain, and the save offered before a printout.
#include "MainWindowFixture.h"
#include "mainwindow/HelpWindow.h"
#include "proof/TripChain.h"
#include "proof/frmPruefbericht.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

QTreeWidgetItem *findingAbout(QTreeWidget *list, const QString &part)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(4).contains(part))
            return list->topLevelItem(i);
    return nullptr;
}

void doubleClick(QTreeWidget *list, const QRect &rect)
{
    // As the mouse sends it: a click, then the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class ProofCommandsTest : public MainWindowTest
{
protected:
    // A logbook of `count` trips of 10 km; trip `empty` is a business trip of 0 km.
    QString logbookWithEmptyTrip(const QString &name, int count, int empty)
    {
        OpenLogbook book;
        for (int i = 1; i <= count; ++i)
            EXPECT_TRUE((
                TripBuilder { .date = u"0%1.01.2008"_s.arg(i), .km = i == empty ? u"0"_s : u"10"_s }
                    .add(book)
                    .ok()));
        const QString file = path(name);
        EXPECT_TRUE(modFiles::saveFile(book, file, false).ok());
        return file;
    }
    // A fixture of tests/data copied beside the settings, where the lock file may go.
    QString fixture(const QString &name)
    {
        const QString copy = path(name);
        QFile::copy(QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/") + name, copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }
    void startShown()
    {
        start();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, key, mods);
    }
    QList<ScriptedPrompter::Asked> messagesTitled(const QString &title) const
    {
        QList<ScriptedPrompter::Asked> found;
        for (const auto &a : prompter.asked())
            if (a.title == title)
                found << a;
        return found;
    }
};

TEST_F(ProofCommandsTest, TheReportFollowsTheOpenLogbookAndNeverActsOnAnother)
{
    const QString first = logbookWithEmptyTrip(u"erstes.rtq"_s, 2, 2);
    const QString second = logbookWithEmptyTrip(u"zweites.rtq"_s, 3, 3);
    startShown();
    prompter.queueFile(first);
    press(window.get(), Qt::Key_O);
    ASSERT_EQ(lb().alleFahrten.Count(), 2);
    press(window.get(), Qt::Key_P);
    frmPruefbericht *report = window->reportWindow();
    ASSERT_TRUE(report && report->isVisible());
    auto *findings = report->findChild<QTreeWidget *>(u"findings"_s);
    QTreeWidgetItem *empty = findingAbout(findings, u"0 km"_s);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(1), u"2"_s);
    const QRect oldRow = findings->visualItemRect(empty);

    // Another logbook while the report is open; its trip 2 is a different trip.
    prompter.queueAnswer(Prompter::Answer::No); // nothing to save
    prompter.queueFile(second);
    press(window.get(), Qt::Key_O);
    ASSERT_EQ(lb().alleFahrten.Count(), 3);
    QSignalSpy chosen(report, &frmPruefbericht::fahrtChosen);
    // At once, before the report had a chance to check again: the old row acts on nothing.
    doubleClick(findings, oldRow);
    EXPECT_EQ(chosen.count(), 0);
    QCoreApplication::processEvents();

    empty = findingAbout(findings, u"0 km"_s);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(1), u"3"_s);
    EXPECT_TRUE(report->findChild<QLabel *>(u"summary"_s)->text().contains(u"zweites.rtq"_s));
    doubleClick(findings, findings->visualItemRect(empty));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(list().selectedTripRow(), list().rowOfKey(u"3"_s));

    // A new trip shows up in the report without "Aktualisieren".
    ASSERT_TRUE((TripBuilder { .date = u"09.01.2008"_s, .km = u"0"_s }.add(lb()).ok()));
    QCoreApplication::processEvents();
    QStringList ids;
    for (int i = 0; i < findings->topLevelItemCount(); ++i)
        if (findings->topLevelItem(i)->text(4).contains(u"0 km"_s))
            ids << findings->topLevelItem(i)->text(1);
    EXPECT_EQ(ids, QStringList({ u"3"_s, u"4"_s }));

    // F1 in the report opens the help on the report's page.
    press(report, Qt::Key_F1, Qt::NoModifier);
    ASSERT_NE(window->helpWindow(), nullptr);
    EXPECT_EQ(window->helpWindow()->currentPage(), frmPruefbericht::helpPage);
}

TEST_F(ProofCommandsTest, ABrokenChainIsSaidOnceAtOpeningAndStaysInTheStatusBar)
{
    startShown();
    auto *panel = window->statusPanels().findChild<QLabel *>(u"chainPanel"_s);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());

    prompter.queueFile(fixture(u"tamper_distance.rtq"_s));
    prompter.queueAnswer(Prompter::Answer::Yes); // open the report
    press(window.get(), Qt::Key_O);
    const auto said = messagesTitled(u"Prüfkette gebrochen"_s);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].text.contains(u"Fahrt 3"_s)) << said[0].text.toStdString();
    EXPECT_EQ(said[0].buttons, Prompter::Buttons::YesNo);
    ASSERT_TRUE(window->reportWindow() && window->reportWindow()->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->text(), u"Prüfkette gebrochen bei Fahrt 3"_s);

    // Closed, the report comes back by a click on the panel; nothing is said again.
    window->reportWindow()->close();
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
    EXPECT_TRUE(window->reportWindow()->isVisible());
    EXPECT_EQ(messagesTitled(u"Prüfkette gebrochen"_s).size(), 1);

    // An intact logbook and one of an older program without check values open silently.
    for (const QString &name : { u"sealed.rtq"_s, u"valid_old_dates.rtq"_s }) {
        prompter.queueAnswer(Prompter::Answer::No);
        prompter.queueFile(fixture(name));
        press(window.get(), Qt::Key_O);
        EXPECT_EQ(lb().dieEinstellungen.speicherpfad(), path(name));
        EXPECT_FALSE(panel->isVisible()) << name.toStdString();
        EXPECT_EQ(messagesTitled(u"Prüfkette gebrochen"_s).size(), 1) << name.toStdString();
    }
}

TEST_F(ProofCommandsTest, PrintingUnsavedTripsOffersTheSaveFirst)
{
    startShown();
    addTrip(u"01.01.2008"_s, u"08:00"_s, u"10"_s);
    prompter.queueAnswer(Prompter::Answer::Cancel);
    press(window.get(), Qt::Key_D);
    const auto asked = messagesTitled(u"Vor dem Drucken speichern?"_s);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.contains(u"nur mit der gespeicherten Datei nachprüfen"_s));
    EXPECT_EQ(asked[0].buttons, Prompter::Buttons::YesNoCancel);

    // Yes saves, and the print dialog then opens on a logbook whose values are all stored.
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueFile(path(u"gedruckt.rtq"_s));
    bool dialogShown = false;
    onNextModal([&](QDialog *d) {
        dialogShown = d->objectName() == u"frmPrint"_s;
        d->reject();
    });
    press(window.get(), Qt::Key_D);
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(QFile::exists(path(u"gedruckt.rtq"_s)));
    EXPECT_FALSE(window->hasUnsavedTrips());
    EXPECT_EQ(messagesTitled(u"Vor dem Drucken speichern?"_s).size(), 2);
}
