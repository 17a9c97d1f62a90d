/*
 * Exercises the main window as a whole: start-up and reopening of the last file, menus, toolbar
 * and shortcuts, the title, the status bar summary, the trip grid's layout, the check report, help
 * and the exit sequence. Each test builds the window through the fixture's start(), which reads
 * the settings file in the temporary folder. A test therefore prepares state by writing a settings
 * or logbook file first and then starting. ExitTest adds a logbook with a path, one trip and the
 * change flag set. Its tests show that exitApplication() and the close box both ask the save
 * question, and that cancelling keeps the window open without writing the settings file.
 */
#include "MainWindowFixture.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/StatusTexts.h"
#include "proof/frmPruefbericht.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

TEST_F(MainWindowTest, FirstStartShowsAnEmptyStandardLogbook)
{
    // No settings file exists yet, so the window starts with an empty logbook.
    frmMain &w = start();
    EXPECT_EQ(w.windowTitle(), u"Rutavo | Version 3.0"_s);
    EXPECT_EQ(panel(1), u" "_s);
    EXPECT_EQ(panel(2), u"Modus: Standard"_s);
    // The date panel shows the fixture's fixed date of 5 January 2008, without leading zeros.
    EXPECT_EQ(panel(3), u"5.1.2008"_s);
    EXPECT_TRUE(list().isFahrtenGridEmpty());
    // Two rows: the header and the placeholder row "start", which is given height 0.
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().TextMatrix(1, 0), u"start"_s);
    EXPECT_EQ(grid().RowHeight(1), 0);
    EXPECT_FALSE(lb().globalHasChanged);
    EXPECT_EQ(prompter.count(), 0);
    // 11340 x 7215 twips at the screen's logical resolution.
    EXPECT_EQ(w.width(), GridModel::twipsToPixels(11340, w.logicalDpiX()));
    // 11340 twips is 7.875 inches, so the pixel size depends on the screen's logical dpi in each
    // direction.
    EXPECT_EQ(w.height(), GridModel::twipsToPixels(7215, w.logicalDpiY()));
}

TEST_F(MainWindowTest, StartReopensTheLastLogbookQuietly)
{
    // Both the logbook and the settings file that names it must be written before start() reads
    // them.
    const QString file = writeLogbookFile(u"Firmenwagen.rtq"_s, 3);
    OpenLogbook settings;
    settings.settingsLastOpenFile = file;
    ASSERT_TRUE(AppSettingsFile(settingsPath()).saveAppSettings(settings).ok());

    start();
    EXPECT_EQ(window->windowTitle(), u"Rutavo | Version 3.0 | 'Firmenwagen.rtq'"_s);
    // 5 rows: the header, 3 trips and the placeholder.
    EXPECT_EQ(grid().Rows(), 5);
    EXPECT_EQ(panel(1), u"3 Fahrten: 0 km privat, 30 km geschäftlich"_s);
    EXPECT_FALSE(lb().globalHasChanged);

    // Switched off, or a file that is gone: the empty logbook, no message.
    for (const bool switchedOff : { true, false }) {
        settings.settingsDoNotOpenLastFileOnLoad = switchedOff ? u"true"_s : QString();
        settings.settingsLastOpenFile = switchedOff ? file : path(u"weg.rtq"_s);
        ASSERT_TRUE(AppSettingsFile(settingsPath()).saveAppSettings(settings).ok());
        start();
        EXPECT_TRUE(list().isFahrtenGridEmpty());
        EXPECT_EQ(window->windowTitle(), u"Rutavo | Version 3.0"_s);
        EXPECT_EQ(prompter.count(), 0);
    }
}

TEST_F(MainWindowTest, MenuBarHoldsEveryItemWithItsShortcut)
{
    frmMain &w = start();
    QStringList menus;
    for (QAction *a : w.menuBar()->actions())
        menus << a->text();
    // Top-level captions including their '&' mnemonic markers.
    EXPECT_EQ(menus,
        (QStringList {
            u"&Datei"_s, u"&Einstellungen"_s, u"&Bearbeiten"_s, u"E&xtras"_s, u"&?"_s }));

    using C = frmMain::Commands;
    // A pointer to a Commands member, so the loop can fetch each action from the window's
    // commands.
    struct Item
    {
        QAction *C::*command;
        QString name, text, shortcut;
    };
    const QList<Item> items = {
        { &C::newLogbook, u"new"_s, u"&Neu"_s, u"Ctrl+N"_s },
        { &C::open, u"open"_s, u"&Öffnen..."_s, u"Ctrl+O"_s },
        { &C::save, u"save"_s, u"&Speichern"_s, u"Ctrl+S"_s },
        { &C::saveAs, u"saveAs"_s, u"Speichern &unter..."_s, QString() },
        { &C::print, u"print"_s, u"&Drucken"_s, u"Ctrl+D"_s },
        { &C::exit, u"exit"_s, u"Beenden"_s, QString() },
        { &C::fahrzeughalter, u"fahrzeughalter"_s, u"Rutavoführer"_s, QString() },
        { &C::fahrzeug, u"menuFahrzeug"_s, u"Fahrzeug"_s, QString() },
        { &C::newFahrt, u"newFahrtMenu"_s, u"Neue &Fahrt..."_s, u"Ctrl+F"_s },
        { &C::editFahrt, u"mEditFahrt"_s, u"Fahrt &bearbeiten..."_s, u"Ctrl+B"_s },
        { &C::duplicateFahrt, u"mCopyFahrt"_s, u"Fahrt &duplizieren..."_s, QString() },
        { &C::deleteFahrt, u"mDelFahrt"_s, u"Fahrt löschen..."_s, u"Ctrl+L"_s },
        { &C::newFahrtenreihe, u"newFahrtReihe"_s, u"Neue Fahrten&reihe..."_s, u"Ctrl+R"_s },
        { &C::newVorlage, u"newVorlage"_s, u"Neue Fahrt&vorlage..."_s, u"Ctrl+V"_s },
        { &C::exportData, u"export"_s, u"Daten E&xportieren"_s, u"Ctrl+X"_s },
        { &C::pruefen, u"pruefen"_s, u"Fahrtenbuch &prüfen..."_s, u"Ctrl+P"_s },
        { &C::jahresauswertung, u"jahresauswertung"_s, u"&Jahresauswertung..."_s, u"Ctrl+J"_s },
        { &C::importVorlagen, u"vorlagenImport"_s, u"Fahrtvorlagen &Importieren"_s, QString() },
        { &C::importFahrten, u"fahrtenImport"_s, u"Fahrten &importieren..."_s, u"Ctrl+G"_s },
        { &C::createBackup, u"createBackup"_s, u"Sicherungskopie erstellen"_s, QString() },
        { &C::settings, u"menuSettings"_s, u"Einstellungen"_s, QString() },
        { &C::help, u"help"_s, u"&Hilfe"_s, u"F1"_s },
        { &C::info, u"info"_s, u"&Info über Rutavo"_s, u"Ctrl+I"_s },
    };
    // Each menu's actions by object name, with "-" for separators, joined into one string so that
    // both order and separators are checked.
    QStringList inMenus;
    for (QAction *m : w.menuBar()->actions()) {
        for (QAction *a : m->menu()->actions())
            inMenus << (a->isSeparator() ? u"-"_s : a->objectName());
    }
    EXPECT_EQ(inMenus.join(u' '),
        u"new open - save saveAs - print - exit fahrzeughalter menuFahrzeug newFahrtMenu "
        u"mEditFahrt "
        u"mCopyFahrt mDelFahrt - newFahrtReihe - newVorlage export pruefen jahresauswertung - "
        u"vorlagenImport fahrtenImport - "
        u"createBackup "
        u"- "
        u"menuSettings help - info"_s);
    for (const Item &i : items) {
        // Dereferences the member pointer on the window's commands.
        QAction *a = w.commands().*i.command;
        ASSERT_NE(a, nullptr) << i.name.toStdString();
        EXPECT_EQ(a->objectName(), i.name);
        EXPECT_EQ(a->text(), i.text);
        EXPECT_EQ(a->shortcut().toString(), i.shortcut) << i.name.toStdString();
        // The toolbar's icons stay out of the menus.
        EXPECT_TRUE(a->icon().isNull()) << i.name.toStdString();
    }
    const frmMain::Commands &c = w.commands();
    // The trip editing commands are enabled even though the freshly started logbook has no trips.
    for (const QAction *a :
        { c.newFahrt, c.editFahrt, c.duplicateFahrt, c.newFahrtenreihe, c.deleteFahrt })
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(MainWindowTest, ToolbarButtonsRunTheMenuCommandsUnderShorterCaptions)
{
    frmMain &w = start();
    const frmMain::Commands &c = w.commands();
    QList<QAction *> commands;
    QStringList captions;
    QStringList toolTips;
    // Separators go only into the captions, as "|", so the captions have one more entry than the
    // tool tips.
    for (QAction *a : w.toolbar()->actions()) {
        if (a->isSeparator()) {
            captions << u"|"_s;
            continue;
        }
        const auto *button = qobject_cast<QToolButton *>(w.toolbar()->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        commands << button->defaultAction();
        captions << button->text();
        toolTips << button->toolTip();
        EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
        // Rendering a 24 px pixmap proves the icon actually loads, not just that it is set.
        EXPECT_FALSE(button->icon().pixmap(24, 24).isNull()) << button->text().toStdString();
    }
    // Each button's default action is the menu action itself, so the toolbar and the menu run the
    // same command.
    EXPECT_EQ(commands,
        (QList<QAction *> { c.newFahrt, c.editFahrt, c.duplicateFahrt, c.deleteFahrt,
            c.newFahrtenreihe, c.open, c.save, c.print }));
    EXPECT_EQ(captions.join(u','),
        u"Neue Fahrt,Fahrt bearbeiten,Fahrt duplizieren,Fahrt löschen,Fahrtenreihe,|,"
        u"Öffnen,Speichern,Drucken"_s);
    EXPECT_EQ(toolTips.join(u','),
        u"Neue Fahrt anlegen,Fahrt bearbeiten,Fahrt duplizieren,Fahrt löschen,Fahrtenreihe,"
        u"Öffnen,Speichern,Drucken"_s);
    EXPECT_EQ(w.toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST_F(MainWindowTest, CtrlPStartsTheLogbookCheck)
{
    frmMain &w = start();
    w.show();
    // The key click only reaches the window's shortcuts once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QSignalSpy spy(w.commands().pruefen, &QAction::triggered);
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    // Exactly one trigger: the key runs the check once.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(w.commands().pruefen->isEnabled());
    ASSERT_NE(w.reportWindow(), nullptr);
    EXPECT_TRUE(w.reportWindow()->isVisible());
    w.reportWindow()->close();
}

TEST_F(MainWindowTest, ADoubleClickedFindingSelectsItsTripWithoutChangingTheLogbook)
{
    startWithTrips();
    // A business trip of 0 km produces a finding the test can look for.
    addTrip(u"03.01.2008"_s, u"08:00"_s, u"0"_s); // a business trip of 0 km
    lb().globalHasChanged = false;
    frmMain &w = *window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Trip 1 is selected first, so seeing trip 3 selected afterwards proves the double click moved
    // the selection.
    selectKey(u"1"_s);
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    frmPruefbericht *report = w.reportWindow();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report));
    auto *findings = report->findChild<QTreeWidget *>(u"findings"_s);
    QTreeWidgetItem *zeroKm = nullptr;
    for (int i = 0; i < findings->topLevelItemCount() && !zeroKm; ++i)
        if (findings->topLevelItem(i)->text(4).contains(u"Entfernung 0 km"_s))
            zeroKm = findings->topLevelItem(i);
    ASSERT_NE(zeroKm, nullptr);
    const QPoint at = findings->visualItemRect(zeroKm).center();
    // A single click comes before the double click, matching the events of a real double click.
    QTest::mouseClick(findings->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(findings->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(list().selectedKey(), u"3"_s);
    // Selecting a trip from the report does not mark the logbook as changed.
    EXPECT_FALSE(lb().globalHasChanged);
    report->close();
}

TEST_F(MainWindowTest, TitleNamesTheFileAfterTheLastSeparator)
{
    start();
    // The title takes the text after the last '/' or '\'. A bare name without a separator, as in
    // the last case, gives no file part.
    const struct
    {
        QString path, title;
    } cases[] = {
        { QString(), u"Rutavo | Version 3.0"_s },
        { u"/home/anna/Firmenwagen.rtq"_s, u"Rutavo | Version 3.0 | 'Firmenwagen.rtq'"_s },
        { u"C:\\Daten\\Auto.rtq"_s, u"Rutavo | Version 3.0 | 'Auto.rtq'"_s },
        { u"Auto.rtq"_s, u"Rutavo | Version 3.0"_s },
    };
    for (const auto &c : cases) {
        lb().dieEinstellungen.setSpeicherpfad(c.path);
        window->setTitleCaption();
        EXPECT_EQ(window->windowTitle(), c.title);
    }
}

TEST_F(MainWindowTest, StatusBarSummaryCountsOnlyTripsNotDeletedAndSurvivesOddNumbers)
{
    const struct
    {
        QString anfangsKM;
        // Combined with the cases: in the second case, 100 + 20 = 120 km private and 400 + 50 =
        // 450 km business, with the deleted 7 km left out, so the reading is 15000 + 570 = 15570.
        // In the last case, "1,5" counts as 2 km, and 12345678901234567890 + 99999999999999999999
        // + 2 = 112345678901234567891.
        QStringList distances; // "p" prefix: private; "x" prefix: deleted
        QString expected;
    } cases[] = {
        { QString(), { u"25"_s }, u"1 Fahrt: 0 km privat, 25 km geschäftlich"_s },
        { u"15000"_s, { u"p100"_s, u"p20"_s, u"400"_s, u"50"_s, u"x7"_s },
            u"4 Fahrten: 120 km privat, 450 km geschäftlich | Aktueller KM-Stand: 15570"_s },
        { u"15000"_s, {}, u"  | Aktueller KM-Stand: 15000"_s },
        { u"0"_s, { u"12"_s, u"p3"_s },
            u"2 Fahrten: 3 km privat, 12 km geschäftlich | Aktueller KM-Stand: 15"_s },
        // a reading that is no number: the sums without the reading
        { u"15:000"_s, { u"12"_s }, u"1 Fahrt: 0 km privat, 12 km geschäftlich"_s },
        // a distance that is no number adds nothing, and the reading would be wrong
        { u"100"_s, { u"abc"_s, u"5"_s }, u"2 Fahrten: 0 km privat, 5 km geschäftlich"_s },
        // sums beyond any machine integer stay exact
        { u"12345678901234567890"_s, { u"99999999999999999999"_s, u"p1,5"_s },
            u"2 Fahrten: 2 km privat, 99999999999999999999 km geschäftlich"
            u" | Aktueller KM-Stand: 112345678901234567891"_s },
    };
    for (const auto &c : cases) {
        OpenLogbook book;
        book.dasKFZ.setAnfangsKM(c.anfangsKM);
        // Taken by value so that the prefix can be stripped without touching the case table.
        for (QString d : c.distances) {
            const bool privat = d.startsWith(u'p');
            const bool deleted = d.startsWith(u'x');
            if (privat || deleted)
                d = d.mid(1);
            book.alleFahrten.Add(u"01.01.2008"_s, u"08:00"_s, u"01.01.2008"_s, u"09:00"_s, u"A"_s,
                u"B"_s, u"Z"_s, d, privat, QString());
            if (deleted)
                book.alleFahrten.Remove(QString::number(book.alleFahrten.Count()));
        }
        EXPECT_EQ(StatusTexts::summary(book), c.expected) << c.anfangsKM.toStdString();
    }
    EXPECT_EQ(StatusTexts::date(QDate(2008, 11, 25)), u"25.11.2008"_s);
}

TEST_F(MainWindowTest, TripListShowsTripsNewestFirstWithTwoLineDates)
{
    start();
    // Trips in three different years, one of them private.
    addTrip(u"31.12.2009"_s, u"23:59"_s, u"10"_s);
    addTrip(u"01.01.2010"_s, u"00:00"_s, u"20"_s, true);
    addTrip(u"15.06.1999"_s, u"12:00"_s, u"5"_s);

    ASSERT_EQ(grid().Rows(), 5);
    // The header caption is split over two lines.
    EXPECT_EQ(grid().TextMatrix(0, 2), u"Abfahrts-\r\ndatum"_s);
    // 1999 is keyed like 2099 and so comes first among the newest.
    EXPECT_EQ(grid().TextMatrix(1, 0), u"3"_s);
    // Hidden column 8 holds the sort key yyyyMMddhhmm.
    EXPECT_EQ(grid().TextMatrix(2, 8), u"201001010000"_s);
    EXPECT_EQ(grid().TextMatrix(3, 8), u"200912312359"_s);
    EXPECT_EQ(grid().TextMatrix(4, 0), u"start"_s);
    // Column 1 marks private trips with "P".
    EXPECT_EQ(grid().TextMatrix(2, 1), u"P"_s);
    EXPECT_EQ(grid().TextMatrix(2, 2), u"01.01.2010\r\n00:00"_s);
    EXPECT_EQ(grid().cellAlignment(2, 5), GridModel::LeftTop);
    // 20 km private; 10 + 5 = 15 km business.
    EXPECT_EQ(panel(1), u"3 Fahrten: 20 km privat, 15 km geschäftlich"_s);
    GridView &view = list().view();
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_TRUE(view.isColumnHidden(8));
    EXPECT_TRUE(view.isRowHidden(3)); // the placeholder, at the bottom now
    // Column 6 is 2790 twips wide.
    EXPECT_EQ(view.horizontalHeader()->sectionSize(6), view.twipsToPixels(2790));
    EXPECT_FALSE(list().isFahrtenGridEmpty());
}

TEST_F(MainWindowTest, TripListFollowsSortAndTimeSettings)
{
    const QString file = writeLogbookFile(u"a.rtq"_s, 3);
    OpenLogbook settings;
    settings.settingsLastOpenFile = file;
    // Ascending order puts the placeholder first, and suppressing the time leaves only the date in
    // the date cells.
    settings.settingsSortOrderAscending = u"true"_s;
    settings.settingsSuppressEnterTime = u"true"_s;
    ASSERT_TRUE(AppSettingsFile(settingsPath()).saveAppSettings(settings).ok());
    start();
    // writeLogbookFile dates its trips 01.01, 02.01 and 03.01.2008.
    EXPECT_EQ(grid().TextMatrix(1, 0), u"start"_s);
    EXPECT_EQ(grid().TextMatrix(2, 2), u"01.01.2008"_s);
    EXPECT_EQ(grid().TextMatrix(4, 2), u"03.01.2008"_s);
}

TEST_F(MainWindowTest, DeletedTripsAreHiddenInStandardAndStruckThroughInProfessionalMode)
{
    // Each mode writes its own file, and start() rereads the settings for it.
    for (const bool prof : { false, true }) {
        const QString file = writeLogbookFile(prof ? u"p.rtq"_s : u"s.rtq"_s, 2, prof);
        OpenLogbook settings;
        settings.settingsLastOpenFile = file;
        ASSERT_TRUE(AppSettingsFile(settingsPath()).saveAppSettings(settings).ok());
        start();
        // Removed after loading, so the grid has to follow the change.
        lb().alleFahrten.Remove(u"2"_s);
        if (prof) {
            // Professional mode keeps the deleted row (header, 2 trips, placeholder = 4 rows);
            // standard mode drops it, leaving 3.
            EXPECT_EQ(grid().Rows(), 4);
            const int row = list().rowOfKey(u"2"_s);
            // All 9 columns of the deleted trip are struck through.
            for (int c = 0; c < 9; ++c)
                EXPECT_TRUE(grid().cellStrikeThrough(row, c));
            EXPECT_FALSE(grid().cellStrikeThrough(list().rowOfKey(u"1"_s), 4));
            EXPECT_TRUE(list().containsRowDeletedFahrt(row));
        } else {
            EXPECT_EQ(grid().Rows(), 3);
            EXPECT_EQ(list().rowOfKey(u"2"_s), -1);
        }
        EXPECT_FALSE(list().containsRowDeletedFahrt(list().rowOfKey(u"1"_s)));
        // Row 0, the header, is also reported by containsRowDeletedFahrt in both modes.
        EXPECT_TRUE(list().containsRowDeletedFahrt(0));
    }
}

TEST_F(MainWindowTest, ModePanelClickShowsTheModeExplanation)
{
    start();
    lb().dieEinstellungen.setProfModus(true);
    EXPECT_EQ(panel(2), u"Modus: Professionell"_s);
    QString caption;
    // Records the dialog's title and closes it again.
    onNextModal([&caption](QDialog *d) {
        caption = d->windowTitle();
        d->reject();
    });
    QLabel *modePanel = window->statusPanels().panel(2);
    QTest::mouseClick(modePanel, Qt::LeftButton);
    // The explanation appears as its own dialog, not through the prompter.
    EXPECT_EQ(caption, u"Modus: Professionell"_s);
    EXPECT_EQ(prompter.count(), 0);
    // Other panels take no clicks.
    QTest::mouseClick(window->statusPanels().panel(1), Qt::LeftButton);
    // No modal dialog opened for the other panel.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// --- Exit sequence -----------------------------------------------------------------

class ExitTest : public MainWindowTest
{
protected:
    // A logbook with a file, one trip and unsaved changes.
    void startChanged()
    {
        start();
        window->show();
        // The path is set but the file is never written, so its absence later shows whether an
        // exit saved.
        lb().dieEinstellungen.setSpeicherpfad(path(u"f.rtq"_s));
        addTrip(u"01.01.2008"_s, u"08:00"_s, u"10"_s);
        lb().globalHasChanged = true;
    }
    // The temporary folder starts empty, so the file exists only once the window has written its
    // settings.
    bool settingsWritten() const { return QFile::exists(settingsPath()); }
};

TEST_F(ExitTest, CancelStaysOpenAndNoLeavesWithoutSaving)
{
    startChanged();
    prompter.queueAnswer(Prompter::Answer::Cancel);
    // Cancel returns false and the window stays visible.
    EXPECT_FALSE(window->exitApplication());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompter.last().text,
        u"Möchten Sie die aktuellen Daten speichern, bevor Sie das Rutavo verlassen?"_s);
    EXPECT_EQ(prompter.last().title, u"Daten speichern?"_s);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNoCancel);
    EXPECT_FALSE(settingsWritten());

    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_TRUE(window->exitApplication());
    EXPECT_FALSE(window->isVisible());
    // No leaves without writing the logbook file.
    EXPECT_FALSE(QFile::exists(path(u"f.rtq"_s)));
    // The settings file is still written when the program leaves.
    EXPECT_TRUE(settingsWritten());
}

TEST_F(ExitTest, YesSavesOnceAndACancelledSaveKeepsTheProgramOpen)
{
    startChanged();
    // Without a path, Yes has to ask for a file.
    lb().dieEinstellungen.setSpeicherpfad(QString());
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueFile(std::nullopt); // the save dialog cancelled
    // A cancelled save dialog aborts the exit.
    EXPECT_FALSE(window->exitApplication());
    EXPECT_TRUE(window->isVisible());

    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueFile(path(u"neu"_s));
    EXPECT_TRUE(window->exitApplication());
    EXPECT_TRUE(QFile::exists(path(u"neu.rtq"_s)));
    // The question and the save dialog are asked once each.
    EXPECT_EQ(prompter.count(), 2); // the question and the save dialog, nothing asked twice
    OpenLogbook written;
    AppSettingsFile(settingsPath()).loadAppSettings(written);
    // The settings written on exit name the file that was just saved.
    EXPECT_EQ(written.settingsLastOpenFile, path(u"neu.rtq"_s));
}

TEST_F(ExitTest, CloseBoxRunsTheSameSequence)
{
    startChanged();
    prompter.queueAnswer(Prompter::Answer::Cancel);
    // close() returns false because the close event was refused.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompter.count(), 2);
}

TEST_F(ExitTest, NoQuestionWithoutChangesOrWithoutValues)
{
    // Unchanged logbook with trips.
    startChanged();
    lb().globalHasChanged = false;
    // Unchanged trips: no question, and the settings are still written.
    EXPECT_TRUE(window->exitApplication());
    EXPECT_EQ(prompter.count(), 0);
    EXPECT_TRUE(settingsWritten());

    // Changed, but nothing in it.
    start();
    lb().globalHasChanged = true;
    EXPECT_TRUE(window->exitApplication());
    EXPECT_EQ(prompter.count(), 0);
}

TEST_F(ExitTest, KeeperDataAloneIsOfferedForSaving)
{
    // Only trip rows used to count; keeper and vehicle data were lost without a word.
    start();
    // Only the keeper's surname is set and there are no trips, yet the save question is still
    // asked.
    lb().diePerson.setNachname(u"Muster"_s);
    lb().globalHasChanged = true;
    prompter.queueAnswer(Prompter::Answer::Cancel);
    EXPECT_FALSE(window->exitApplication());
    EXPECT_EQ(prompter.count(), 1);
}

TEST_F(MainWindowTest, ShortcutsOpenTheirDialogsNotTheClipboard)
{
    frmMain &w = start();
    w.show();
    QApplication::setActiveWindow(&w);
    addTrip(u"01.01.2008"_s, u"08:00"_s, u"10"_s);
    const struct
    {
        QKeyCombination key;
        const char *dialogClass;
    } cases[] = {
        { Qt::CTRL | Qt::Key_V, "frmFahrtVorlagen" },
        { Qt::CTRL | Qt::Key_X, "frmExport" },
        { Qt::CTRL | Qt::Key_I, "frmInfo" },
    };
    for (const auto &c : cases) {
        QString opened;
        onNextModal([&opened](QDialog *d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            d->reject();
        });
        QApplication::setActiveWindow(&w);
        list().view().setFocus();
        QTest::keyClick(&list().view(), c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(opened, QString::fromLatin1(c.dialogClass));
    }
    EXPECT_EQ(prompter.count(), 0);
}

TEST_F(MainWindowTest, F1ShowsTheIntroductionBesideTheWindow)
{
    frmMain &w = start();
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F1);
    // F1 creates the help window and shows it at the introduction.
    ASSERT_NE(w.helpWindow(), nullptr);
    EXPECT_TRUE(w.helpWindow()->isVisible());
    EXPECT_FALSE(w.helpWindow()->isModal());
    EXPECT_EQ(w.helpWindow()->currentPage(), u"einfuehrung.htm"_s);
    // The main window stays enabled while help is open.
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(MainWindowTest, TripListFillsTheWindowButKeepsItsLeastSize)
{
    frmMain &w = start();
    w.show();
    GridView &view = list().view();
    // Converts twips at the horizontal dpi; it is used for both width and height.
    const auto px = [&w](int twips) { return GridModel::twipsToPixels(twips, w.logicalDpiX()); };

    w.resize(px(14000), px(9000));
    QApplication::processEvents();
    // At a large size the grid fills the whole central widget.
    EXPECT_EQ(view.geometry(), w.centralWidget()->rect());

    w.resize(px(6000), px(2000));
    QApplication::processEvents();
    // When the window is smaller, the grid keeps its least size of 11123 × 800 twips instead of
    // shrinking.
    EXPECT_EQ(view.width(), px(11123));
    EXPECT_EQ(view.height(), px(800));
}

TEST_F(MainWindowTest, ALongStatusSummaryNeitherWidensTheWindowNorItsMinimum)
{
    frmMain &w = start();
    const int width = w.width();
    const int minimum = w.minimumSizeHint().width();
    // A 30-digit reading plus three trips of 38 nines each, the first one private.
    lb().dasKFZ.setAnfangsKM(u"123456789012345678901234567890"_s);
    for (int i = 0; i < 3; ++i)
        addTrip(u"01.01.2008"_s, u"08:00"_s, u"99999999999999999999999999999999999999"_s, i == 0);
    w.updateStatusBar();
    QApplication::processEvents();

    const QString full = panel(1);
    // 3 × 99999999999999999999999999999999999999 + 123456789012345678901234567890 =
    // 300000000123456789012345678901234567887.
    EXPECT_TRUE(full.endsWith(u"Aktueller KM-Stand: 300000000123456789012345678901234567887"_s))
        << full.toStdString();
    QLabel *label = w.statusPanels().panel(1);
    // The full text goes into the tool tip, while the label shows it shortened with a trailing
    // ellipsis.
    EXPECT_EQ(label->toolTip(), full);
    EXPECT_NE(label->text(), full); // shown elided
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    // The window's width is unchanged, and its minimum width has not grown.
    EXPECT_EQ(w.width(), width);
    EXPECT_LE(w.minimumSizeHint().width(), minimum);
}
