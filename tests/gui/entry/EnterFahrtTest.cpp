/*
 * Drives the trip entry dialog frmEnterFahrt the way a user would: through the EntryFixture's
 * open(), field accessors, key clicks and button clicks, and through direct calls such as
 * saveFahrt, checkFahrtInput and createFahrten. After each step the tests check what reached the
 * shared logbook (alleFahrten, editFahrtKey, multipleFahrten) and what the scripted prompter
 * recorded as messages. The dialog has three modes, chosen by the key given to open(): new trip,
 * edit, and copy. A second argument picks the layout for a series of trips. Settings on the
 * logbook, such as a private preset, suppressed time entry and the return-trip purpose rule, are
 * set before open() so the dialog reads them when it is built. A few tests at the end cover
 * modTools, the DatePicker and the German calendar on their own.
 */
#include "EntryFixture.h"
#include "widgets/modTools.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace {

// Collects the combo's texts in display order, so a test can compare the whole list in one check.
QStringList listOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// A new trip typed entirely with the keyboard and stored with Return. Afterwards the dialog stays
// open with cleared fields, ready for the next trip.
TEST_F(EntryFixture, NewTripTypedAndStoredKeepsTheDialogOpenForTheNext)
{
    auto dlg = open();
    EXPECT_EQ(dlg->windowTitle(), s("Neue Fahrt eingeben..."));
    EXPECT_EQ(abfahrtszeit(*dlg)->currentText(), s("09:00"));
    EXPECT_EQ(ankunftszeit(*dlg)->currentText(), s("09:00"));
    EXPECT_EQ(abfahrtsdatum(*dlg)->value(), day(3));
    EXPECT_EQ(ankunftsdatum(*dlg)->value(), day(3));
    EXPECT_TRUE(optPrivat(*dlg, 1)->isChecked());
    // 48 entries: every half hour from 00:00 to 23:30.
    EXPECT_EQ(abfahrtszeit(*dlg)->count(), 48);
    EXPECT_EQ(abfahrtszeit(*dlg)->itemText(0), s("00:00"));
    EXPECT_EQ(abfahrtszeit(*dlg)->itemText(47), s("23:30"));
    EXPECT_TRUE(ok(*dlg)->isDefault());
    EXPECT_FALSE(createFahrtenButton(*dlg)->isVisible());

    QTest::keyClicks(abfahrtsort(*dlg), s("Berlin"));
    QTest::keyClicks(ankunftsort(*dlg), s("Potsdam"));
    QTest::keyClicks(fahrtzweck(*dlg), s("Kunde"));
    QTest::keyClicks(entfernung(*dlg), s("42"));
    // Selects the preset first, so that "10:30" replaces "09:00" instead of being added to it.
    ankunftszeit(*dlg)->lineEdit()->selectAll();
    QTest::keyClicks(ankunftszeit(*dlg)->lineEdit(), s("10:30"));
    abfahrtsdatum(*dlg)->setDate(day(5)); // as the user: the arrival follows
    EXPECT_EQ(ankunftsdatum(*dlg)->value(), day(5));

    QTest::keyClick(entfernung(*dlg), Qt::Key_Return); // Enter presses "&Ok"

    // A count of 0 means no message box was shown.
    EXPECT_EQ(prompter.count(), 0);
    ASSERT_EQ(logbook.alleFahrten.Count(), 1);
    // Item counts from 1: the first stored trip is Item(1).
    const fahrt *f = logbook.alleFahrten.Item(1);
    EXPECT_EQ(f->abfahrtsdatum(), s("05.03.2008"));
    EXPECT_EQ(f->abfahrtszeit(), s("09:00"));
    EXPECT_EQ(f->ankunftsdatum(), s("05.03.2008"));
    EXPECT_EQ(f->ankunftszeit(), s("10:30"));
    EXPECT_EQ(f->abfahrtsort(), s("Berlin"));
    EXPECT_EQ(f->ankunftsort(), s("Potsdam"));
    EXPECT_EQ(f->zweck(), s("Kunde"));
    EXPECT_EQ(f->entfernung(), s("42"));
    // Business was the preset (index 1 checked), so the trip is not private.
    EXPECT_FALSE(f->bolPrivat());
    EXPECT_TRUE(logbook.globalHasChanged);

    // Open and reset for the next trip; the dates stay those of the stored trip.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(abfahrtsort(*dlg)->text(), QString());
    EXPECT_EQ(entfernung(*dlg)->text(), QString());
    // Times return to the preset, and both lists still hold their 48 half hours.
    EXPECT_EQ(ankunftszeit(*dlg)->currentText(), s("09:00"));
    EXPECT_EQ(abfahrtsdatum(*dlg)->value(), day(5));
    EXPECT_EQ(abfahrtszeit(*dlg)->count(), 48);
    EXPECT_EQ(ankunftszeit(*dlg)->count(), 48);

    cancel(*dlg)->click();
    EXPECT_FALSE(dlg->isVisible());
}

// With the setting "true", index 0 (private) is preset instead of index 1 (business).
TEST_F(EntryFixture, NewTripPresetPrivateByTheSetting)
{
    logbook.settingsNewEntryPrivateActive = s("true");
    auto dlg = open();
    EXPECT_TRUE(optPrivat(*dlg, 0)->isChecked());
}

// Each failing check: its message, where the focus ends, and that nothing is stored.
TEST_F(EntryFixture, EachInputCheckFailureHasItsMessageAndFocus)
{
    // Added to m2 or m3 only when a time is present but malformed. An empty time gives the message
    // without it.
    const QString hint
        = s("\r\nBitte verwenden Sie zur Eingabe der Zeit das Format hh:mm (Stunden:Minuten)");
    const QString m2 = s("Bitte geben Sie die Uhrzeit der Abfahrt an.");
    const QString m3 = s("Bitte geben Sie die Uhrzeit der Ankunft an.");
    using Setup = std::function<void(frmEnterFahrt &)>;
    using Focus = std::function<QWidget *(frmEnterFahrt &)>;
    // The loop puts the focus on the purpose field before clicking, so this expected focus means
    // the failing check did not move it.
    const Focus unchanged = [](frmEnterFahrt &d) -> QWidget * { return fahrtzweck(d); };
    // Returns a setup that writes the given text into the departure time's edit field; arrival
    // below does the same for the arrival time.
    auto departure = [](const char *t) {
        return Setup([t](frmEnterFahrt &d) { abfahrtszeit(d)->setEditText(QString::fromUtf8(t)); });
    };
    auto arrival = [](const char *t) {
        return Setup([t](frmEnterFahrt &d) { ankunftszeit(d)->setEditText(QString::fromUtf8(t)); });
    };
    // Taken together, the time cases show the accepted form: hh:mm with the hour 0 to 23 and the
    // minute 0 to 59. A missing colon, a dot, seconds, a sign or a comma is refused. The message
    // also says whether the series button or Ok runs the check.
    const struct Case
    {
        const char *name;
        bool series;
        Setup setup;
        QString message;
        Focus focus;
    } cases[] = {
        { "neither private nor business", false,
            [](frmEnterFahrt &d) {
                // An exclusive group does not let its checked button be unchecked. Turning
                // exclusivity off for a moment leaves both buttons unchecked.
                optPrivat(d, 1)->group()->setExclusive(false);
                optPrivat(d, 1)->setChecked(false);
                optPrivat(d, 1)->group()->setExclusive(true);
            },
            s("Bitte wählen Sie aus, ob es sich um eine private oder\r\num eine geschäftliche "
              "Fahrt handelt."),
            unchanged },
        { "empty departure time", false, departure(""), m2,
            [](frmEnterFahrt &d) -> QWidget * { return abfahrtszeit(d); } },
        { "815", false, departure("815"), m2 + hint, unchanged },
        { "08.15", false, departure("08.15"), m2 + hint, unchanged },
        { "08:15:00", false, departure("08:15:00"), m2 + hint, unchanged },
        { "hour 24", false, departure("24:00"), m2 + hint, unchanged },
        { "25:99", false, departure("25:99"), m2 + hint, unchanged },
        { "minute 60", false, departure("12:60"), m2 + hint, unchanged },
        { "sign", false, departure("+9:30"), m2 + hint, unchanged },
        { "comma", false, departure("9:3,"), m2 + hint, unchanged },
        { "empty arrival time", false, arrival(""), m3,
            [](frmEnterFahrt &d) -> QWidget * { return ankunftszeit(d); } },
        { "arrival 9:75", false, arrival("9:75"), m3 + hint, unchanged },
        { "no departure place", false, [](frmEnterFahrt &d) { abfahrtsort(d)->clear(); },
            s("Bitte geben Sie den Abfahrtsort an."),
            [](frmEnterFahrt &d) -> QWidget * { return abfahrtsort(d); } },
        { "no arrival place", false, [](frmEnterFahrt &d) { ankunftsort(d)->clear(); },
            s("Bitte geben Sie den Ankunftsort an."),
            [](frmEnterFahrt &d) -> QWidget * { return ankunftsort(d); } },
        { "no purpose", false, [](frmEnterFahrt &d) { fahrtzweck(d)->clear(); },
            s("Bitte geben Sie den Zweck der Fahrt an."),
            [](frmEnterFahrt &d) -> QWidget * { return fahrtzweck(d); } },
        { "no distance", false, [](frmEnterFahrt &d) { entfernung(d)->clear(); },
            s("Bitte geben Sie die Entfernung an."),
            [](frmEnterFahrt &d) -> QWidget * { return entfernung(d); } },
        { "distance 12,5", false,
            [](frmEnterFahrt &d) { entfernung(d)->setText(QStringLiteral("12,5")); },
            s("Bitte geben Sie als Wert für die Entfernung eine ganze Zahl ohne Kommastellen an."),
            [](frmEnterFahrt &d) -> QWidget * { return entfernung(d); } },
        { "same day, same time", false, arrival("08:00"),
            s("Die Abfahrt liegt zeitlich nicht nach der Ankunft.\r\n\r\nBitte korrigieren Sie die "
              "Angaben über Ankunft und Abfahrt."),
            unchanged },
        { "arrival the day before", false,
            [](frmEnterFahrt &d) { ankunftsdatum(d)->setDate(QDate(2008, 3, 2)); },
            s("Die Abfahrt liegt zeitlich nicht nach der Ankunft.\r\n\r\nBitte korrigieren Sie die "
              "Angaben über Ankunft und Abfahrt."),
            unchanged },
        { "series: arrival before departure", true, arrival("07:30"),
            s("Die Ankunftszeit liegt zeitlich nicht nach der Abfahrtszeit.\r\n\r\nBitte "
              "korrigieren Sie die Angaben über Ankunft und Abfahrt."),
            unchanged },
        { "series: one day only", true,
            [](frmEnterFahrt &d) { bisDatum(d)->setDate(vonDatum(d)->date()); },
            s("Das Endedatum für den Zeitraum der Fahrtenreihe liegt zeitlich nicht nach dem "
              "Anfangsdatum.\r\n\r\n"
              "Bitte korrigieren Sie die Angaben über Beginn und Ende des Zeitraums."),
            unchanged },
        { "series: no weekday", true, [](frmEnterFahrt &d) { Check1(d, 1)->setChecked(false); },
            s("Bitte wählen Sie mindestens einen Wochentag aus,\r\nfür den die Fahrtenreihe "
              "erstellt werden soll."),
            unchanged },
    };
    // Each case gets a fresh dialog and an empty prompter. fillValidTrip gives a trip that passes
    // every check, so only the case's setup makes the check fail.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        auto dlg = open({}, c.series);
        fillValidTrip(*dlg);
        // Series cases start from a valid range (day 3 to day 9) with Monday checked, so the range
        // and weekday checks pass unless the case breaks them.
        if (c.series) {
            bisDatum(*dlg)->setDate(day(9));
            Check1(*dlg, 1)->setChecked(true);
        }
        c.setup(*dlg);
        fahrtzweck(*dlg)->setFocus();
        // Read after the setup, so the comparison shows that a failed check leaves even a
        // malformed time exactly as typed.
        const QString departureBefore = abfahrtszeit(*dlg)->currentText();

        if (c.series)
            createFahrtenButton(*dlg)->click();
        else
            ok(*dlg)->click();

        expectInputError(c.message);
        EXPECT_EQ(dlg->focusWidget(), c.focus(*dlg));
        EXPECT_EQ(logbook.alleFahrten.Count(), 0);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(abfahrtszeit(*dlg)->currentText(), departureBefore); // the fields stay
    }
}

// Calls checkFahrtInput(false) directly: only the checks run, and nothing is stored.
TEST_F(EntryFixture, InputThatPassesTheChecks)
{
    const struct
    {
        const char *name;
        std::function<void(frmEnterFahrt &)> setup;
    } cases[] = {
        { "private trip without places and purpose",
            [](frmEnterFahrt &d) {
                // A private trip needs no places and no purpose, but it still needs a distance.
                optPrivat(d, 0)->setChecked(true);
                abfahrtsort(d)->clear();
                ankunftsort(d)->clear();
                fahrtzweck(d)->clear();
                entfernung(d)->setText(QStringLiteral("12"));
            } },
        { "distance 0012",
            [](frmEnterFahrt &d) { entfernung(d)->setText(QStringLiteral("0012")); } },
        { "arrival the next day earlier in the day",
            [](frmEnterFahrt &d) {
                // Departure at 10:00 with arrival on the following day; a clock time earlier than
                // the departure's is fine there.
                abfahrtszeit(d)->setEditText(QStringLiteral("10:00"));
                ankunftsdatum(d)->setDate(QDate(2008, 3, 4));
            } },
        { "blanks count as a place",
            [](frmEnterFahrt &d) { abfahrtsort(d)->setText(QStringLiteral(" ")); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = open();
        fillValidTrip(*dlg);
        c.setup(*dlg);
        EXPECT_TRUE(dlg->checkFahrtInput(false));
        EXPECT_EQ(prompter.count(), 0);
    }
}

// saveFahrt returns true when it stores. It pads a one-digit hour with a zero, so "8:15" is stored
// as "08:15".
TEST_F(EntryFixture, OneDigitHourIsCompletedBeforeStoring)
{
    auto dlg = open();
    fillValidTrip(*dlg);
    abfahrtszeit(*dlg)->setEditText(s("8:15"));
    ankunftszeit(*dlg)->setEditText(s("9:05"));
    ASSERT_TRUE(dlg->saveFahrt(false));
    EXPECT_EQ(logbook.alleFahrten.Item(1)->abfahrtszeit(), s("08:15"));
    EXPECT_EQ(logbook.alleFahrten.Item(1)->ankunftszeit(), s("09:05"));
}

// Runs the edit test once in standard mode and once in professional mode; the name generator below
// labels the runs.
class EditInBothModes : public EntryFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(EditInBothModes, OkReplacesTheTripAndCloses)
{
    logbook.dieEinstellungen.setProfModus(GetParam());
    addTrip(s("01.03.2008"), s("08:00"), s("09:00"));
    addTrip(s("02.03.2008"), s("10:00"), s("11:30"), s("Werkstatt"));
    addTrip(s("03.03.2008"), s("12:00"), s("13:00"));

    // Opening with the key "2" edits the second trip. editFahrtKey holds the key while the dialog
    // is open.
    auto dlg = open(s("2"));
    EXPECT_EQ(dlg->windowTitle(), s("Fahrt bearbeiten"));
    EXPECT_EQ(abfahrtsdatum(*dlg)->value(), day(2));
    EXPECT_EQ(abfahrtszeit(*dlg)->currentText(), s("10:00"));
    EXPECT_EQ(ankunftszeit(*dlg)->currentText(), s("11:30"));
    EXPECT_EQ(fahrtzweck(*dlg)->text(), s("Werkstatt"));
    EXPECT_EQ(entfernung(*dlg)->text(), s("10"));
    EXPECT_EQ(logbook.editFahrtKey, s("2"));

    fahrtzweck(*dlg)->setText(s("Reifenwechsel"));
    // An edit does not overwrite the trip. The old trip is marked deleted and keeps its purpose,
    // and the changed trip is appended as Item(4). Unlike a new trip, Ok then closes the dialog as
    // Accepted and clears editFahrtKey.
    ok(*dlg)->click();

    EXPECT_EQ(prompter.count(), 0);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(logbook.alleFahrten.Count(), 4);
    EXPECT_TRUE(logbook.alleFahrten.Item(2)->bolIsDeleted());
    EXPECT_EQ(logbook.alleFahrten.Item(2)->zweck(), s("Werkstatt"));
    EXPECT_EQ(logbook.alleFahrten.Item(4)->zweck(), s("Reifenwechsel"));
    EXPECT_EQ(logbook.alleFahrten.Item(4)->abfahrtsdatum(), s("02.03.2008"));
    EXPECT_EQ(logbook.editFahrtKey, QString());
    EXPECT_FALSE(logbook.multipleFahrten);
}

INSTANTIATE_TEST_SUITE_P(Modes, EditInBothModes, ::testing::Values(false, true),
    [](const auto &p) { return p.param ? "Professional" : "Standard"; });

// A key with copyKeyPrefix opens the trip's values without entering edit mode: editFahrtKey stays
// empty. Ok then stores a new trip, keeps the source undeleted, and leaves the dialog open as for
// any new trip.
TEST_F(EntryFixture, DuplicateStoresANewTripAndLeavesTheSource)
{
    addTrip(s("01.03.2008"), s("08:00"), s("09:00"), s("Werkstatt"));
    auto dlg = open(frmEnterFahrt::copyKeyPrefix + s("1"));
    EXPECT_EQ(dlg->windowTitle(), s("Fahrt bearbeiten"));
    EXPECT_EQ(logbook.editFahrtKey, QString());
    EXPECT_EQ(fahrtzweck(*dlg)->text(), s("Werkstatt"));
    EXPECT_EQ(abfahrtsdatum(*dlg)->value(), day(1));

    ok(*dlg)->click();

    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(logbook.alleFahrten.Count(), 2);
    EXPECT_FALSE(logbook.alleFahrten.Item(1)->bolIsDeleted());
    EXPECT_EQ(logbook.alleFahrten.Item(2)->zweck(), s("Werkstatt"));
    EXPECT_EQ(logbook.alleFahrten.Item(2)->abfahrtsdatum(), s("01.03.2008"));
}

// How the return trip's purpose is derived. "0" or an empty setting appends " (Rückfahrt)", even
// to an empty purpose, which gives " (Rückfahrt)" with its leading blank. "1" keeps the purpose,
// and "2" empties it.
TEST_F(EntryFixture, ReturnTripByThePurposeSetting)
{
    const struct
    {
        const char *setting;
        const char *zweck;
        const char *expected;
    } cases[] = {
        { "0", "Kunde", "Kunde (Rückfahrt)" },
        { "", "Kunde", "Kunde (Rückfahrt)" },
        { "0", "", " (Rückfahrt)" },
        { "1", "Kunde", "Kunde" },
        { "2", "Kunde", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        logbook.settingsNewRueckfahrtAddZweckType = QString::fromUtf8(c.setting);
        logbook.settingsNewEntryPrivateActive = s("true");
        auto dlg = open();
        fillValidTrip(*dlg); // business
        abfahrtsdatum(*dlg)->setValue(QDate(2007, 3, 12));
        ankunftsdatum(*dlg)->setValue(QDate(2007, 3, 12));
        ankunftszeit(*dlg)->setEditText(s("17:30"));
        fahrtzweck(*dlg)->setText(QString::fromUtf8(c.zweck));
        // An empty purpose only passes the checks for a private trip.
        if (!*c.zweck)
            optPrivat(*dlg, 0)->setChecked(true); // no purpose needed

        const int before = logbook.alleFahrten.Count();
        // Stores the outbound trip, then prepares the return. Places swap from A/B to B/A. Both
        // dates become the outbound date, both times become the outbound arrival 17:30, and the
        // distance 42 stays.
        btnOkNewFahrt(*dlg)->click();

        EXPECT_EQ(logbook.alleFahrten.Count(), before + 1);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(abfahrtsort(*dlg)->text(), s("B"));
        EXPECT_EQ(ankunftsort(*dlg)->text(), s("A"));
        EXPECT_EQ(abfahrtsdatum(*dlg)->value(), QDate(2007, 3, 12));
        EXPECT_EQ(ankunftsdatum(*dlg)->value(), QDate(2007, 3, 12));
        EXPECT_EQ(abfahrtszeit(*dlg)->currentText(), s("17:30"));
        EXPECT_EQ(ankunftszeit(*dlg)->currentText(), s("17:30"));
        EXPECT_EQ(entfernung(*dlg)->text(), s("42"));
        EXPECT_EQ(fahrtzweck(*dlg)->text(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(optPrivat(*dlg, 0)->isChecked()); // the default, not the outbound choice
        EXPECT_EQ(prompter.count(), 0);

        // Unchanged times: departure equals arrival.
        ok(*dlg)->click();
        expectInputError(s("Die Abfahrt liegt zeitlich nicht nach der Ankunft.\r\n\r\n"
                           "Bitte korrigieren Sie die Angaben über Ankunft und Abfahrt."));
        prompter.clear();
    }
}

// The return-trip button also ends an edit. The edited trip is replaced (Item(1) deleted, Item(2)
// its replacement) and editFahrtKey is cleared. The next Ok therefore stores the return trip as a
// new trip (Item(3)) instead of replacing again.
TEST_F(EntryFixture, ReturnTripAfterAnEditReplacesAndStaysOpen)
{
    addTrip(s("01.03.2008"), s("08:00"), s("09:00"));
    auto dlg = open(s("1"));
    btnOkNewFahrt(*dlg)->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(logbook.alleFahrten.Item(1)->bolIsDeleted());
    EXPECT_EQ(logbook.editFahrtKey, QString());

    ankunftszeit(*dlg)->setEditText(s("10:00"));
    ok(*dlg)->click();
    EXPECT_EQ(prompter.count(), 0);
    ASSERT_EQ(logbook.alleFahrten.Count(), 3);
    EXPECT_FALSE(logbook.alleFahrten.Item(2)->bolIsDeleted());
    EXPECT_EQ(logbook.alleFahrten.Item(3)->abfahrtsort(), s("B"));
    EXPECT_TRUE(dlg->isVisible()); // a new trip: the dialog stays
}

// When the checks fail, the fields stay as typed: the places are not swapped.
TEST_F(EntryFixture, ReturnTripNotPreparedWhenTheChecksFail)
{
    auto dlg = open();
    fillValidTrip(*dlg);
    entfernung(*dlg)->clear();
    btnOkNewFahrt(*dlg)->click();
    EXPECT_EQ(prompter.count(), 1);
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("A"));
    EXPECT_EQ(logbook.alleFahrten.Count(), 0);
}

// In the series layout, Ok and the return-trip button are hidden, and the second one is also
// disabled. cancel2 replaces cancel, and the trip dates are disabled because the range sets them.
TEST_F(EntryFixture, SeriesOverAWeekWithTwoWeekdays)
{
    auto dlg = open({}, true);
    EXPECT_EQ(dlg->windowTitle(), s("Neue Fahrtenreihe erstellen..."));
    EXPECT_FALSE(ok(*dlg)->isVisible());
    EXPECT_FALSE(btnOkNewFahrt(*dlg)->isVisible());
    EXPECT_FALSE(btnOkNewFahrt(*dlg)->isEnabled());
    EXPECT_FALSE(cancel(*dlg)->isVisible());
    EXPECT_TRUE(cancel2(*dlg)->isVisible());
    EXPECT_FALSE(abfahrtsdatum(*dlg)->isEnabled());
    EXPECT_FALSE(ankunftsdatum(*dlg)->isEnabled());
    for (size_t i = 0; i < 7; ++i)
        EXPECT_FALSE(Check1(*dlg, i)->isChecked());
    // The series layout makes the dialog more than 200 pixels wider than the place field.
    EXPECT_GT(dlg->width(), abfahrtsort(*dlg)->width() + 200);

    fillValidTrip(*dlg);
    vonDatum(*dlg)->setDate(day(3));
    bisDatum(*dlg)->setDate(day(9));
    Check1(*dlg, 1)->setChecked(true); // Montag
    Check1(*dlg, 3)->setChecked(true); // Mittwoch
    // Answers the "Fertig" information box shown after the series is created.
    prompter.queueAnswer(Prompter::Answer::Ok);
    createFahrtenButton(*dlg)->click();

    // 3 to 9 March 2008 with Monday and Wednesday gives 3 and 5 March: two trips, stored in date
    // order.
    ASSERT_EQ(logbook.alleFahrten.Count(), 2);
    for (int i = 1; i <= 2; ++i) {
        const fahrt *f = logbook.alleFahrten.Item(i);
        EXPECT_EQ(f->ankunftsdatum(), f->abfahrtsdatum());
        EXPECT_EQ(f->abfahrtszeit(), s("08:00"));
        EXPECT_EQ(f->zweck(), s("Kunde"));
    }
    EXPECT_EQ(logbook.alleFahrten.Item(1)->abfahrtsdatum(), s("03.03.2008"));
    EXPECT_EQ(logbook.alleFahrten.Item(2)->abfahrtsdatum(), s("05.03.2008"));
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        s("Es wurden insgesamt 2 Fahrten für den angegebenen Zeitraum erstellt."));
    EXPECT_EQ(prompter.last().title, s("Fertig"));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Information);
    // A successful series closes the dialog and resets multipleFahrten.
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(logbook.multipleFahrten);
}

// 3 and 4 March hold no Friday. createFahrten returns 0, explains why, keeps the dialog open and
// leaves no override cursor behind.
TEST_F(EntryFixture, SeriesWithoutAMatchingDayCreatesNothingAndStaysOpen)
{
    auto dlg = open({}, true);
    fillValidTrip(*dlg);
    vonDatum(*dlg)->setDate(day(3));
    bisDatum(*dlg)->setDate(day(4));
    Check1(*dlg, 5)->setChecked(true); // Freitag
    EXPECT_EQ(dlg->createFahrten(), 0);
    EXPECT_EQ(logbook.alleFahrten.Count(), 0);
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().title, s("Kein Fahrten erstellt"));
    EXPECT_EQ(prompter.last().text,
        s("Der angegebene Zeitraum für die Fahrten\r\nbeinhaltet keinen der ausgwählten "
          "Wochentage.\r\n\r\nEs konnten keine Fahrten erstellt werden.\r\n\r\n"
          "Bitte überprüfen Sie den Zeitraum bzw. die Wochentage."));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// With time entry suppressed, the time fields are hidden and the stored times are chosen
// automatically. The next free quarter hour after the day's last trip becomes the departure, and
// the quarter hour after that becomes the arrival. Example: the day's last trip ends at 00:30, so
// the new trip gets 00:30 to 00:45.
TEST_F(EntryFixture, SuppressedTimeEntryGivesTheNextFreeQuarterHours)
{
    logbook.settingsSuppressEnterTime = s("true");
    addTrip(s("03.03.2008"), s("00:15"), s("00:30"));
    auto dlg = open();
    EXPECT_FALSE(abfahrtszeit(*dlg)->isVisible());
    EXPECT_FALSE(ankunftszeit(*dlg)->isVisible());
    EXPECT_EQ(abfahrtszeit(*dlg)->currentText(), s("00:15"));
    EXPECT_EQ(ankunftszeit(*dlg)->currentText(), s("00:30"));
    EXPECT_EQ(dlg->noTimeCaption(), s("Uhrzeit anzeigen.."));

    fillValidTrip(*dlg); // its typed times are overwritten when storing
    ASSERT_TRUE(dlg->saveFahrt(false));
    const fahrt *second = logbook.alleFahrten.Item(2);
    EXPECT_EQ(second->abfahrtszeit(), s("00:30"));
    EXPECT_EQ(second->ankunftszeit(), s("00:45"));
    // After storing, the hidden fields are reset to the preset 00:15/00:30.
    EXPECT_EQ(abfahrtszeit(*dlg)->currentText(), s("00:15")); // reset again for the next trip

    // After 23:15 the last quarter hour of the day is left, and then none.
    addTrip(s("04.03.2008"), s("23:15"), s("23:30"));
    abfahrtsdatum(*dlg)->setDate(day(4));
    fillValidTrip(*dlg);
    ASSERT_TRUE(dlg->saveFahrt(false));
    EXPECT_EQ(logbook.alleFahrten.Item(4)->abfahrtszeit(), s("23:30"));
    EXPECT_EQ(logbook.alleFahrten.Item(4)->ankunftszeit(), s("23:45"));
    fillValidTrip(*dlg);
    EXPECT_FALSE(dlg->saveFahrt(false));
    EXPECT_EQ(prompter.count(), 1);
    EXPECT_EQ(logbook.alleFahrten.Count(), 4);
}

// A series computes the times separately for each day. 3 March follows its trip ending 00:30
// (00:30 to 00:45). 4 March has no trip and starts at the first slot, 00:15 to 00:30.
TEST_F(EntryFixture, SeriesWithSuppressedTimesStepsPerDay)
{
    logbook.settingsSuppressEnterTime = s("true");
    addTrip(s("03.03.2008"), s("00:15"), s("00:30"));
    auto dlg = open({}, true);
    fillValidTrip(*dlg);
    vonDatum(*dlg)->setDate(day(3));
    bisDatum(*dlg)->setDate(day(4));
    Check1(*dlg, 1)->setChecked(true);
    Check1(*dlg, 2)->setChecked(true);
    EXPECT_EQ(dlg->createFahrten(), 2);
    EXPECT_EQ(logbook.alleFahrten.Item(2)->abfahrtszeit(), s("00:30"));
    EXPECT_EQ(logbook.alleFahrten.Item(2)->ankunftszeit(), s("00:45"));
    EXPECT_EQ(logbook.alleFahrten.Item(3)->abfahrtszeit(), s("00:15"));
    EXPECT_EQ(logbook.alleFahrten.Item(3)->ankunftszeit(), s("00:30"));
}

// The arrival date follows the departure date only until the user changes it. The uncoupling lasts
// across a stored trip.
TEST_F(EntryFixture, ArrivalDateFollowsUntilTheUserChangesIt)
{
    auto dlg = open();
    abfahrtsdatum(*dlg)->setDate(day(10));
    EXPECT_EQ(ankunftsdatum(*dlg)->value(), day(10));
    ankunftsdatum(*dlg)->setDate(day(12));
    EXPECT_TRUE(dlg->ankunftsdatumChanged());
    abfahrtsdatum(*dlg)->setDate(day(11));
    EXPECT_EQ(ankunftsdatum(*dlg)->value(), day(12));

    // Still uncoupled after a stored trip.
    fillValidTrip(*dlg);
    ASSERT_TRUE(dlg->saveFahrt(false));
    abfahrtsdatum(*dlg)->setDate(day(5));
    EXPECT_EQ(ankunftsdatum(*dlg)->value(), day(12));
}

// Dates filled in from the trip being edited do not count as the user's change.
TEST_F(EntryFixture, ProgramSetDatesAreNoUserChange)
{
    addTrip(s("01.03.2008"), s("08:00"), s("09:00"));
    auto dlg = open(s("1"));
    EXPECT_FALSE(dlg->ankunftsdatumChanged());
}

// The list is sorted neither by insertion nor by code point: "Büro" comes before "Bus", and "zoo"
// comes last.
TEST_F(EntryFixture, TemplateChoiceFillsTheTripAndResetsTheTimes)
{
    logbook.alleVorlagen.Add(s("zoo"), s("Z1"), s("Z2"), s("Tiere"), s("7"), false);
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), s("Büro"), s("Arbeit"), s("15"), true);
    logbook.alleVorlagen.Add(s("Bus"), s("X"), s("Y"), s("Z"), s("1"), false);
    auto dlg = open();
    EXPECT_EQ(listOf(Vorlagen(*dlg)), (QStringList { s("Büro"), s("Bus"), s("zoo") }));

    abfahrtsdatum(*dlg)->setDate(day(7));
    abfahrtszeit(*dlg)->setEditText(s("13:00"));
    // Choosing a template fills places, purpose and distance. Its last flag (true here) presets
    // private (index 0). The departure time goes back to the 09:00 preset, and the departure date
    // is kept.
    dlg->chooseVorlage(s("Büro"));
    EXPECT_EQ(abfahrtszeit(*dlg)->currentText(), s("09:00"));
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Haus"));
    EXPECT_EQ(ankunftsort(*dlg)->text(), s("Büro"));
    EXPECT_EQ(fahrtzweck(*dlg)->text(), s("Arbeit"));
    EXPECT_EQ(entfernung(*dlg)->text(), s("15"));
    EXPECT_TRUE(optPrivat(*dlg, 0)->isChecked());
    EXPECT_EQ(abfahrtsdatum(*dlg)->value(), day(7));

    abfahrtsort(*dlg)->setText(s("typed"));
    // A name not in the list changes nothing.
    dlg->chooseVorlage(s("nobody")); // typed, not from the list: nothing happens
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("typed"));
}

// The openers are replaced by lambdas. While the other dialog runs, this one is hidden. Afterwards
// it is shown again, reloads the template list, and keeps typed fields.
TEST_F(EntryFixture, LinksHideTheDialogWhileTheOtherDialogIsOpen)
{
    auto dlg = open();
    abfahrtsort(*dlg)->setText(s("kept"));
    bool hiddenMeanwhile = false;
    dlg->setVorlagenEditorOpener([&](QWidget *) {
        hiddenMeanwhile = !dlg->isVisible();
        logbook.alleVorlagen.Add(s("Neu"), s("A"), s("B"), s("C"), s("1"), false);
    });
    dlg->openVorlagenEditor();
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(listOf(Vorlagen(*dlg)), QStringList { s("Neu") });
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("kept"));

    // A settings change made in the settings dialog takes effect at once: time fields hidden,
    // preset 00:15, and the caption switched.
    dlg->setAppSettingsOpener([&](QWidget *) { logbook.settingsSuppressEnterTime = s("true"); });
    dlg->openAppSettings();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(abfahrtszeit(*dlg)->isVisibleTo(dlg.get()));
    EXPECT_EQ(abfahrtszeit(*dlg)->currentText(), s("00:15"));
    EXPECT_EQ(dlg->noTimeCaption(), s("Uhrzeit anzeigen.."));
}

// Runs a real exec loop; the timers fire inside it. Hiding and showing the dialog from within exec
// must not end the loop. Closing with cancel must reset multipleFahrten, which the inner timer set
// to true.
TEST_F(EntryFixture, ExecSurvivesTheHiddenDialogAndResetsTheMembersOnClose)
{
    logbook.editFahrtKey = QString();
    logbook.multipleFahrten = false;
    frmEnterFahrt dlg(logbook, prompter, clock);
    dlg.setVorlagenEditorOpener([](QWidget *) {});
    QTimer::singleShot(0, &dlg, [&] {
        dlg.openVorlagenEditor(); // hides and shows again: exec must go on
        QTimer::singleShot(0, &dlg, [&] {
            EXPECT_TRUE(dlg.isVisible());
            logbook.multipleFahrten = true;
            cancel(dlg)->click();
        });
    });
    dlg.exec();
    EXPECT_FALSE(logbook.multipleFahrten);
}

TEST_F(EntryFixture, AFullLogbookRefusesTheTripAndKeepsTheFields)
{
    fahrt f;
    f.setAbfahrtsdatum(s("01.01.2008"));
    f.setAnkunftsdatum(s("01.01.2008"));
    f.setAbfahrtszeit(s("08:00"));
    f.setAnkunftszeit(s("09:00"));
    f.setAbfahrtsort(s("A"));
    f.setAnkunftsort(s("B"));
    f.setZweck(s("Kunde"));
    f.setEntfernung(s("3"));
    // Fills the logbook up to Fahten::maxCount trips; the message below puts that at 32767.
    for (int i = 1; i <= Fahrten::maxCount; ++i)
        ASSERT_TRUE(logbook.alleFahrten.addNewFahrt(f, QString::number(i)));
    auto dlg = open();
    fillValidTrip(*dlg);
    // A full logbook refuses the trip with a warning, and the typed fields remain so nothing is
    // lost.
    EXPECT_FALSE(dlg->saveFahrt(false));
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        s("Das Fahrtenbuch ist voll: es kann höchstens 32767 Fahrten aufnehmen."));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("A"));
    EXPECT_EQ(entfernung(*dlg)->text(), s("42"));
    EXPECT_EQ(logbook.alleFahrten.Count(), Fahrten::maxCount);
    EXPECT_TRUE(dlg->isVisible());

    // An edit is refused as a whole: the old trip stays.
    prompter.clear();
    auto edit = open(s("5"));
    ok(*edit)->click();
    EXPECT_EQ(prompter.count(), 1);
    EXPECT_FALSE(logbook.alleFahrten.Item(5)->bolIsDeleted());
    EXPECT_TRUE(edit->isVisible());
}

// The same Escape key press closes the dialog in the single-trip and the series layout.
TEST_F(EntryFixture, EscapeClosesInBothLayouts)
{
    for (bool series : { false, true }) {
        auto dlg = open({}, series);
        QTest::keyClick(abfahrtsort(*dlg), Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible()) << series;
    }
}

// Codes for backspace (8), the digits 48 to 57 and ":" (58) count as number keys. Comma, minus,
// dot, slash, semicolon, letters, CR, Tab, Esc and DEL do not.
TEST(modTools, NumberKeysAndNumbers)
{
    for (int code : { 8, 48, 53, 57, 58 })
        EXPECT_TRUE(modTools::isNumberKey(code)) << code;
    for (int code : { 44, 45, 46, 47, 59, 65, 97, 13, 9, 27, 127 })
        EXPECT_FALSE(modTools::isNumberKey(code)) << code;

    ScriptedPrompter prompter;
    QLineEdit field;
    // German number format with sign, decimal comma, thousands dot or surrounding blanks passes.
    // On failure, the caller's text is shown under the title "Fehleingabe".
    for (const char *number : { "12", "-1,5", "1.234,5", " 3 " }) {
        field.setText(QString::fromUtf8(number));
        EXPECT_TRUE(modTools::checkTextNumeric(prompter, &field, QStringLiteral("x"))) << number;
    }
    field.setText(QStringLiteral("12a"));
    EXPECT_FALSE(modTools::checkTextNumeric(prompter, &field, QStringLiteral("Zahl!")));
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text, QStringLiteral("Zahl!"));
    EXPECT_EQ(prompter.last().title, QStringLiteral("Fehleingabe"));
}

// A template fills the trip only when chosen, by Return or by picking it in the list. Entering and
// leaving the box, opening and closing its list, or typing a full name and leaving with Tab leaves
// the typed fields alone.
TEST_F(EntryFixture, TemplateFillsOnlyWhenChosenNotOnFocusChanges)
{
    for (const char *name : { "Aaa Neu", "Bbb", "Büro", "Kunde Alpha", "Nur Zweck" })
        logbook.alleVorlagen.Add(s(name), s("Hier"), s("Dort"), s("Besuch"), s("12"), false);
    auto dlg = open();
    QLineEdit *vorlage = Vorlagen(*dlg)->lineEdit();
    QTest::mouseClick(vorlage, Qt::LeftButton);
    QTest::keyClicks(vorlage, s("Kunde"));
    // All five templates hold the same values, so this only shows that Return on a typed prefix
    // fills at all.
    QTest::keyClick(vorlage, Qt::Key_Return);
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Hier"));
    EXPECT_EQ(entfernung(*dlg)->text(), s("12"));

    ankunftszeit(*dlg)->lineEdit()->selectAll();
    QTest::keyClicks(ankunftszeit(*dlg)->lineEdit(), s("10:30"));
    QTest::keyClick(entfernung(*dlg), Qt::Key_Return);
    ASSERT_EQ(logbook.alleFahrten.Count(), 1);
    EXPECT_EQ(prompter.count(), 0);

    QTest::keyClicks(abfahrtsort(*dlg), s("Xyz"));
    QTest::keyClicks(ankunftsort(*dlg), s("Qrs"));
    ankunftszeit(*dlg)->lineEdit()->selectAll();
    QTest::keyClicks(ankunftszeit(*dlg)->lineEdit(), s("11:45"));
    auto expectTyped = [&] {
        EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Xyz"));
        EXPECT_EQ(ankunftsort(*dlg)->text(), s("Qrs"));
        EXPECT_EQ(fahrtzweck(*dlg)->text(), QString());
        EXPECT_EQ(entfernung(*dlg)->text(), QString());
        EXPECT_EQ(ankunftszeit(*dlg)->currentText(), s("11:45"));
    };

    // Into the template box and out again.
    QTest::mouseClick(vorlage, Qt::LeftButton);
    EXPECT_TRUE(Vorlagen(*dlg)->hasFocus());
    QTest::mouseClick(fahrtzweck(*dlg), Qt::LeftButton);
    EXPECT_TRUE(fahrtzweck(*dlg)->hasFocus());
    expectTyped();

    // Opening its list and closing it again.
    QTest::mouseClick(vorlage, Qt::LeftButton);
    QTest::keyClick(Vorlagen(*dlg), Qt::Key_F4);
    // The popup can appear after the key press has returned, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Vorlagen(*dlg)->view()->isVisible(); }));
    QTest::keyClick(Vorlagen(*dlg)->view(), Qt::Key_Escape);
    QTest::mouseClick(fahrtzweck(*dlg), Qt::LeftButton);
    expectTyped();

    // A template's full name typed and left without Enter is no choice either.
    Vorlagen(*dlg)->lineEdit()->selectAll();
    QTest::mouseClick(vorlage, Qt::LeftButton);
    vorlage->selectAll();
    QTest::keyClicks(vorlage, s("Bbb"));
    QTest::keyClick(vorlage, Qt::Key_Tab);
    expectTyped();

    // Choosing from the list still fills.
    QTest::mouseClick(vorlage, Qt::LeftButton);
    QTest::keyClick(Vorlagen(*dlg), Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Vorlagen(*dlg)->view()->isVisible(); }));
    // Down then Return inside the open list is a choice and fills the fields.
    QTest::keyClick(Vorlagen(*dlg)->view(), Qt::Key_Down);
    QTest::keyClick(Vorlagen(*dlg)->view(), Qt::Key_Return);
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Hier"));
    EXPECT_EQ(entfernung(*dlg)->text(), s("12"));
}

TEST_F(EntryFixture, SeriesWithSuppressedTimesSkipsADayWithoutAQuarterHourLeft)
{
    // The last trip on 4 March ends at 23:40 and the one on 6 March ends at 23:50. On both days
    // the next quarter hour would end at or after midnight, so they are skipped. Only 3 and 5
    // March get trips.
    logbook.settingsSuppressEnterTime = s("true");
    addTrip(s("04.03.2008"), s("23:30"), s("23:40"));
    addTrip(s("06.03.2008"), s("23:15"), s("23:50")); // arrives after the last quarter hour
    auto dlg = open({}, true);
    QTest::mouseClick(optPrivat(*dlg, 1), Qt::LeftButton);
    QTest::keyClicks(abfahrtsort(*dlg), s("A"));
    QTest::keyClicks(ankunftsort(*dlg), s("B"));
    QTest::keyClicks(fahrtzweck(*dlg), s("Kunde"));
    QTest::keyClicks(entfernung(*dlg), s("5"));
    vonDatum(*dlg)->setDate(day(3));
    bisDatum(*dlg)->setDate(day(6));
    // Space toggles the focused check box: indexes 1 to 4, Monday to Thursday.
    for (size_t weekday : { 1, 2, 3, 4 })
        QTest::keyClick(Check1(*dlg, weekday), Qt::Key_Space);
    QTest::mouseClick(createFahrtenButton(*dlg), Qt::LeftButton);

    ASSERT_EQ(logbook.alleFahrten.Count(), 4);
    for (int i = 3; i <= 4; ++i) {
        const fahrt *f = logbook.alleFahrten.Item(i);
        // The zero-padded hh:mm strings compare in time order.
        EXPECT_LT(f->abfahrtszeit(), f->ankunftszeit()) << f->abfahrtsdatum().toStdString();
        EXPECT_NE(f->abfahrtsdatum(), s("04.03.2008"));
        EXPECT_NE(f->abfahrtsdatum(), s("06.03.2008"));
    }
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().title, s("Fertig"));
    EXPECT_EQ(prompter.last().text,
        s("Es wurden insgesamt 2 Fahrten für den angegebenen Zeitraum erstellt.\r\n\r\n"
          "An diesen Tagen ist nach der letzten Fahrt keine weitere Fahrt mehr möglich, für sie "
          "wurde keine Fahrt erstellt: 04.03.2008, 06.03.2008"));
    EXPECT_FALSE(dlg->isVisible());

    // Only full days: nothing is created and the dialog stays open.
    prompter.clear();
    auto again = open({}, true);
    fillValidTrip(*again);
    vonDatum(*again)->setDate(day(4));
    bisDatum(*again)->setDate(day(5));
    QTest::keyClick(Check1(*again, 2), Qt::Key_Space);
    QTest::mouseClick(createFahrtenButton(*again), Qt::LeftButton);
    EXPECT_EQ(logbook.alleFahrten.Count(), 4);
    EXPECT_EQ(prompter.last().title, s("Kein Fahrten erstellt"));
    EXPECT_EQ(prompter.last().text,
        s("Es konnten keine Fahrten erstellt werden.\r\n\r\nAn diesen Tagen ist nach der letzten "
          "Fahrt keine weitere Fahrt mehr möglich, für sie wurde keine Fahrt erstellt: "
          "04.03.2008"));
    EXPECT_TRUE(again->isVisible());
}

// The limit is on the value, not on the length. 20 digits and 1000000 are refused, while "0999999"
// is stored exactly as typed, leading zero included.
TEST_F(EntryFixture, DistanceAboveTheLimitIsRefusedAtInput)
{
    auto dlg = open();
    fillValidTrip(*dlg);
    entfernung(*dlg)->clear();
    QTest::keyClicks(entfernung(*dlg), s("99999999999999999999"));
    QTest::keyClick(entfernung(*dlg), Qt::Key_Return);
    expectInputError(s("Die Entfernung einer Fahrt darf höchstens 999999 km betragen.\r\n\r\n"
                       "Bitte korrigieren Sie die Entfernung."));
    EXPECT_EQ(logbook.alleFahrten.Count(), 0);
    EXPECT_TRUE(entfernung(*dlg)->hasFocus());
    EXPECT_EQ(entfernung(*dlg)->text(), s("99999999999999999999"));

    prompter.clear();
    entfernung(*dlg)->selectAll();
    QTest::keyClicks(entfernung(*dlg), s("1000000"));
    QTest::keyClick(entfernung(*dlg), Qt::Key_Return);
    EXPECT_EQ(prompter.count(), 1);

    prompter.clear();
    entfernung(*dlg)->selectAll();
    QTest::keyClicks(entfernung(*dlg), s("0999999"));
    QTest::keyClick(entfernung(*dlg), Qt::Key_Return);
    EXPECT_EQ(prompter.count(), 0);
    ASSERT_EQ(logbook.alleFahrten.Count(), 1);
    EXPECT_EQ(logbook.alleFahrten.Item(1)->entfernung(), s("0999999"));
}

// Typing into the departure date: with or without separators, with Tab between sections, and with
// one- or two-digit parts. The arrival date follows each result.
TEST_F(EntryFixture, DepartureDateTypedInEveryUsualForm)
{
    struct Typed
    {
        QDate before;
        QString keys; // "\t" is the Tab key
        QDate expected;
    };
    // The date shown before typing matters. From February, a typed 31 must still end as 31 January
    // and not be clamped to the month shown.
    const QDate dec13(2026, 12, 13);
    const QDate feb13(2026, 2, 13);
    const QDate jan31(2026, 1, 31);
    const Typed cases[] = {
        { dec13, s("15.04.2026"), QDate(2026, 4, 15) },
        { dec13, s("15.4.2026"), QDate(2026, 4, 15) },
        { dec13, s("15042026"), QDate(2026, 4, 15) },
        { dec13, s("10.10.2026"), QDate(2026, 10, 10) },
        { dec13, s("20.11.2026"), QDate(2026, 11, 20) },
        { dec13, s("1.4.2026"), QDate(2026, 4, 1) },
        { dec13, s("5.6.2026"), QDate(2026, 6, 5) },
        { dec13, s("15\t4\t2026"), QDate(2026, 4, 15) },
        { dec13, s("15\t04\t2026"), QDate(2026, 4, 15) },
        { dec13, s("3\t12\t2025"), QDate(2025, 12, 3) },
        // A day the month shown before does not have.
        { feb13, s("31.01.2026"), QDate(2026, 1, 31) },
        { feb13, s("31012026"), QDate(2026, 1, 31) },
        { feb13, s("30\t3\t2026"), QDate(2026, 3, 30) },
        { feb13, s("29.02.2028"), QDate(2028, 2, 29) },
        { dec13, s("29.2.2028"), QDate(2028, 2, 29) },
        { jan31, s("28.02.2027"), QDate(2027, 2, 28) },
        { jan31, s("30.4.2026"), QDate(2026, 4, 30) },
        { QDate(2028, 2, 29), s("01.03.2027"), QDate(2027, 3, 1) },
        // Two-digit years as a logbook file reads them; the "." ends the typing.
        { dec13, s("15.04.99."), QDate(1999, 4, 15) },
        { dec13, s("15.4.30."), QDate(1930, 4, 15) },
        { dec13, s("15.4.29."), QDate(2029, 4, 15) },
        { dec13, s("1.1.00."), QDate(2000, 1, 1) },
    };
    for (const Typed &c : cases) {
        SCOPED_TRACE((c.before.toString(u"dd.MM.yyyy"_s) + u' ' + c.keys).toStdString());
        auto dlg = open();
        auto *abfahrtsdatum = widget<DatePicker>(*dlg, "abfahrtsdatum");
        auto *ankunftsdatum = widget<DatePicker>(*dlg, "ankunftsdatum");
        auto *geschaeftlich = widget<QRadioButton>(*dlg, "optPrivat_1");
        abfahrtsdatum->setValue(c.before);
        ankunftsdatum->setValue(c.before);
        QTest::mouseClick(geschaeftlich, Qt::LeftButton);
        // In the tab order, the business button is followed by the departure date.
        QTest::keyClick(geschaeftlich, Qt::Key_Tab); // on to the departure date
        ASSERT_TRUE(abfahrtsdatum->hasFocus());
        for (const QChar k : c.keys) {
            if (k == u'\t')
                QTest::keyClick(abfahrtsdatum, Qt::Key_Tab);
            else
                QTest::keyClicks(abfahrtsdatum, QString(k));
        }
        EXPECT_EQ(abfahrtsdatum->value(), c.expected);
        EXPECT_EQ(ankunftsdatum->value(), c.expected); // the arrival follows
        EXPECT_TRUE(abfahrtsdatum->hasFocus());
    }
}

// Stands alone, outside the dialog. Up raises the selected day from 13 to 14 February.
TEST_F(EntryFixture, DatePickerKeepsArrowKeysAndEndsTypingOnFocusOut)
{
    DatePicker picker;
    picker.setValue(QDate(2026, 2, 13));
    picker.show();
    QApplication::setActiveWindow(&picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    picker.setFocus();
    picker.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.value(), QDate(2026, 2, 14));

    // A day the month lacks shows as its last day until the month that has it is typed.
    QTest::keyClicks(&picker, u"31"_s);
    // 31 does not exist in February, so it shows as 28. Typing month 3 then gives 31 March.
    EXPECT_EQ(picker.value(), QDate(2026, 2, 28));
    QTest::keyClicks(&picker, u"3"_s);
    EXPECT_EQ(picker.value(), QDate(2026, 3, 31));
    QTest::keyClick(&picker, Qt::Key_Down); // ends the typing; the arrow moves the year
    EXPECT_EQ(picker.value(), QDate(2025, 3, 31));

    // With typing ended, "27" goes into the year section; losing the focus makes it 2027.
    QTest::keyClicks(&picker, u"27"_s);
    picker.clearFocus(); // a year typed with two digits is this century's
    EXPECT_EQ(picker.value(), QDate(2027, 3, 31));
}

// Characters that Windows-1252 cannot hold are named one per line, each with its replacement,
// before storing. "ó" in "Łódź" is not named. Answering No stores nothing and puts the focus on
// the field that holds the first named character.
TEST_F(EntryFixture, CharactersTheFileCannotHoldAreNamedBeforeStoring)
{
    auto dlg = open();
    fillValidTrip(*dlg);
    abfahrtsort(*dlg)->clear();
    fahrtzweck(*dlg)->clear();
    typeText(abfahrtsort(*dlg), s("Łódź"));
    typeText(fahrtzweck(*dlg), s("Café ÿ"));
    prompter.queueAnswer(Prompter::Answer::No);
    QTest::keyClick(entfernung(*dlg), Qt::Key_Return);
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        s("Das Zeichen „Ł“ im Feld Abfahrtsort kann in einer Rutavodatei nicht gespeichert "
          "werden und wird durch „?“ ersetzt.\r\n"
          "Das Zeichen „ź“ im Feld Abfahrtsort kann in einer Rutavodatei nicht gespeichert "
          "werden und wird durch „?“ ersetzt.\r\n\r\nTrotzdem speichern?"));
    EXPECT_EQ(logbook.alleFahrten.Count(), 0);
    EXPECT_TRUE(abfahrtsort(*dlg)->hasFocus());

    // Corrected place; the purpose's "ÿ" is named next and stored on Yes.
    abfahrtsort(*dlg)->selectAll();
    QTest::keyClicks(abfahrtsort(*dlg), s("Lodz"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    QTest::keyClick(entfernung(*dlg), Qt::Key_Return);
    ASSERT_EQ(prompter.count(), 2);
    EXPECT_EQ(prompter.last().text,
        s("Das Zeichen „ÿ“ im Feld Fahrtzweck kann in einer Rutavodatei nicht gespeichert "
          "werden und wird durch „\"“ ersetzt.\r\n\r\nTrotzdem speichern?"));
    ASSERT_EQ(logbook.alleFahrten.Count(), 1);
    // The trip holds at once what the file will hold: list, printout and check value agree.
    EXPECT_EQ(logbook.alleFahrten.Item(1)->zweck(), s("Café \""));
}

// Four templates told apart by their departure place and distance.
static void addFourTemplates(OpenLogbook &logbook)
{
    // Each template i gets the place "Von i" and the distance 10+i, so the filled fields show
    // which one was chosen.
    const char *const names[] = { "Aaa Neu", "Bbb", "Büro", "Kunde Alpha" };
    for (int i = 0; i < 4; ++i) {
        logbook.alleVorlagen.Add(QString::fromUtf8(names[i]), u"Von %1"_s.arg(i), u"Nach"_s,
            u"Besuch"_s, QString::number(10 + i), false);
    }
}

// Return in the template box chooses: full names exactly, and the prefix "Kun" gives "Kunde Alpha"
// (index 3). It never stores a trip, with time entry shown or suppressed.
TEST_F(EntryFixture, EnterInTheTemplateBoxChoosesAndStoresNothing)
{
    addFourTemplates(logbook);
    const struct
    {
        const char *typed;
        int chosen;
    } cases[] = { { "Aaa Neu", 0 }, { "Bbb", 1 }, { "Büro", 2 }, { "Kun", 3 } };
    for (const char *suppressed : { "false", "true" }) {
        logbook.settingsSuppressEnterTime = s(suppressed);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " suppressed " + suppressed);
            prompter.clear();
            auto dlg = open();
            QTest::mouseClick(Vorlagen(*dlg)->lineEdit(), Qt::LeftButton);
            // Depending on the platform, the focus is either the combo or its line edit; both are
            // accepted.
            QWidget *box = QApplication::focusWidget(); // the box takes the keys for its text
            ASSERT_TRUE(box == Vorlagen(*dlg) || box == Vorlagen(*dlg)->lineEdit());
            typeText(box, s(c.typed));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(abfahrtsort(*dlg)->text(), u"Von %1"_s.arg(c.chosen));
            EXPECT_EQ(entfernung(*dlg)->text(), QString::number(10 + c.chosen));
            EXPECT_EQ(prompter.count(), 0);
            EXPECT_EQ(logbook.alleFahrten.Count(), 0);
            EXPECT_TRUE(dlg->isVisible());
        }
    }
}

TEST_F(EntryFixture, TemplateBoxWheelNeverChoosesAndKeysStartFromTheNameShown)
{
    addFourTemplates(logbook);
    auto dlg = open();
    QComboBox *combo = Vorlagen(*dlg);
    QLineEdit *box = combo->lineEdit();
    QTest::keyClicks(abfahrtsort(*dlg), s("Getippt"));
    // Wheel events are sent straight to the line edit. Neither direction chooses a template, so
    // the typed place stays.
    const QPointF at = QPointF(box->rect().center());
    // The wheel goes to the widget under the mouse, the box's text field.
    for (int delta : { -120, 120, -120 }) {
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    }
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Getippt"));
    EXPECT_EQ(entfernung(*dlg)->text(), QString());

    // "Büro" chosen and its trip stored: the box still shows "Büro", and the keys go on from it.
    QTest::mouseClick(box, Qt::LeftButton);
    QWidget *keys = QApplication::focusWidget();
    ASSERT_TRUE(keys == combo || keys == box);
    typeText(keys, s("Büro"));
    QTest::keyClick(keys, Qt::Key_Return);
    ankunftszeit(*dlg)->lineEdit()->selectAll();
    QTest::keyClicks(ankunftszeit(*dlg)->lineEdit(), s("10:30"));
    QTest::mouseClick(ok(*dlg), Qt::LeftButton);
    ASSERT_EQ(logbook.alleFahrten.Count(), 1);
    EXPECT_EQ(combo->currentText(), s("Büro"));
    QTest::mouseClick(box, Qt::LeftButton);
    // Arrow keys start from the name shown, "Büro" (index 2): Down chooses index 3 and fills "Von
    // 3", and Up chooses index 2 again.
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Von 3"));
    EXPECT_EQ(combo->currentText(), s("Kunde Alpha"));
    QTest::keyClick(keys, Qt::Key_Up);
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Von 2"));

    // A name typed, not chosen: Up goes on from that name.
    box->selectAll();
    typeText(keys, s("Kunde Alpha"));
    // The typed name "Kunde Alpha" is the starting point, so Up chooses "Büro" even though the
    // combo's own index was already there.
    QTest::keyClick(keys, Qt::Key_Up);
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Von 2"));
    EXPECT_EQ(combo->currentText(), s("Büro"));

    // The list opens at the name shown.
    box->selectAll();
    typeText(keys, s("Bbb"));
    QTest::keyClick(keys, Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
    // The list opens with the row of the shown name as current.
    EXPECT_EQ(combo->view()->currentIndex().row(), combo->findText(s("Bbb")));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
}

TEST_F(EntryFixture, AutomaticTimesNeverPassMidnight)
{
    logbook.settingsSuppressEnterTime = s("true");
    // 3 March ends at 23:40 and 4 March at 23:55, so only 5 March gets a trip. The first run gives
    // 00:15 to 00:30. The second run follows that trip with 00:30 to 00:45.
    addTrip(s("03.03.2008"), s("23:30"), s("23:40"));
    addTrip(s("04.03.2008"), s("23:45"), s("23:55"));
    for (int run = 0; run < 2; ++run) {
        prompter.clear();
        auto dlg = open({}, true);
        fillValidTrip(*dlg);
        vonDatum(*dlg)->setDate(day(3));
        bisDatum(*dlg)->setDate(day(5));
        for (size_t weekday : { 1, 2, 3 })
            QTest::keyClick(Check1(*dlg, weekday), Qt::Key_Space);
        QTest::mouseClick(createFahrtenButton(*dlg), Qt::LeftButton);
        ASSERT_EQ(logbook.alleFahrten.Count(), 3 + run);
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_EQ(prompter.last().text,
            s("Es wurden insgesamt 1 Fahrten für den angegebenen Zeitraum erstellt.\r\n\r\n"
              "An diesen Tagen ist nach der letzten Fahrt keine weitere Fahrt mehr möglich, für "
              "sie wurde keine Fahrt erstellt: 03.03.2008, 04.03.2008"));
    }
    EXPECT_EQ(logbook.alleFahrten.Item(3)->abfahrtsdatum(), s("05.03.2008"));
    EXPECT_EQ(logbook.alleFahrten.Item(4)->abfahrtsdatum(), s("05.03.2008"));
    EXPECT_EQ(logbook.alleFahrten.Item(4)->abfahrtszeit(), s("00:30"));
    EXPECT_EQ(logbook.alleFahrten.Item(4)->ankunftszeit(), s("00:45"));

    // A single trip on a full day: the message names the day and the automatic times.
    prompter.clear();
    // A single trip on the preset day, 3 March, which is full. The refusal names the date and
    // explains that the times are assigned automatically.
    auto dlg = open();
    fillValidTrip(*dlg);
    QTest::mouseClick(ok(*dlg), Qt::LeftButton);
    expectInputError(
        s("Am 03.03.2008 ist keine weitere Fahrt mehr möglich: Die Uhrzeiten werden automatisch "
          "vergeben, und nach der letzten Fahrt dieses Tages bleibt bis Mitternacht keine "
          "Viertelstunde mehr frei.\r\n\r\nBitte wählen Sie einen anderen Tag, oder lassen Sie "
          "die Uhrzeit anzeigen und geben Sie sie selbst an."));
    EXPECT_EQ(logbook.alleFahrten.Count(), 4);
    EXPECT_TRUE(dlg->isVisible());
}

// The distance field accepts any typed text, including "12,5", "1e3" and "-5". The check runs on
// storing: decimal and exponent forms get the whole-number message, and a negative value gets its
// own.
TEST_F(EntryFixture, DistanceIsStoredAsTypedOrRefused)
{
    const QString wholeNumber = s("Bitte geben Sie als Wert für die Entfernung eine ganze Zahl "
                                  "ohne Kommastellen an.");
    const QString negative = s("Die Entfernung einer Fahrt kann nicht negativ sein.\r\n\r\n"
                               "Bitte korrigieren Sie die Entfernung.");
    const struct
    {
        const char *typed;
        QString message; // empty: stored
    } cases[] = {
        { "12,5", wholeNumber },
        { "12.5", wholeNumber },
        { "1e3", wholeNumber },
        { "-5", negative },
        { "42", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.clear();
        const int before = logbook.alleFahrten.Count();
        auto dlg = open();
        fillValidTrip(*dlg);
        entfernung(*dlg)->clear();
        QTest::keyClicks(entfernung(*dlg), s(c.typed));
        EXPECT_EQ(entfernung(*dlg)->text(), s(c.typed));
        QTest::keyClick(entfernung(*dlg), Qt::Key_Return);
        if (c.message.isEmpty()) {
            EXPECT_EQ(prompter.count(), 0);
            ASSERT_EQ(logbook.alleFahrten.Count(), before + 1);
            EXPECT_EQ(logbook.alleFahrten.Item(before + 1)->entfernung(), s(c.typed));
        } else {
            expectInputError(c.message);
            EXPECT_EQ(logbook.alleFahrten.Count(), before);
            EXPECT_TRUE(entfernung(*dlg)->hasFocus());
        }
    }

    // Pasted, too.
    prompter.clear();
    auto dlg = open();
    fillValidTrip(*dlg);
    entfernung(*dlg)->clear();
    entfernung(*dlg)->setFocus();
    // Pasting goes through the same check on storing as typing.
    QGuiApplication::clipboard()->setText(s("-5"));
    QTest::keyClick(entfernung(*dlg), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(entfernung(*dlg)->text(), s("-5"));
    QTest::keyClick(entfernung(*dlg), Qt::Key_Return);
    expectInputError(negative);
}

// An impossible date is reported after the key, by a message left to the event loop. The picker
// returns to the preset day 3, with the arrival date along with it, the focus stays on the field,
// and nothing is stored.
TEST_F(EntryFixture, ImpossibleDateIsRefusedAndKeepsTheFocus)
{
    const struct
    {
        const char *keys;
        const char *named;
        Qt::Key end; // Return presses "&Ok"; Tab leaves the field
    } cases[] = {
        { "31.02.2026", "31.02.2026", Qt::Key_Return },
        { "31.02.2026", "31.02.2026", Qt::Key_Tab },
        { "29.02.2027", "29.02.2027", Qt::Key_Return },
        { "00.00.0000", "00.00.0000", Qt::Key_Return },
        { "31.4.26", "31.04.26", Qt::Key_Return },
        { "15.04.202", "15.04.202", Qt::Key_Tab },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.end == Qt::Key_Tab ? " Tab" : " Return"));
        prompter.clear();
        auto dlg = open();
        fillValidTrip(*dlg);
        QTest::mouseClick(optPrivat(*dlg, 1), Qt::LeftButton);
        QTest::keyClick(optPrivat(*dlg, 1), Qt::Key_Tab);
        ASSERT_TRUE(abfahrtsdatum(*dlg)->hasFocus());
        QTest::keyClicks(abfahrtsdatum(*dlg), s(c.keys));
        QTest::keyClick(abfahrtsdatum(*dlg), c.end);
        // Runs the event loop once, so the report left for it is shown before the checks.
        QTest::qWait(0); // a report left for the event loop
        expectInputError(s("Das Datum „%1“ gibt es nicht.\r\n\r\n"
                           "Bitte geben Sie ein gültiges Datum in der Form TT.MM.JJJJ an.")
                             .arg(s(c.named)));
        EXPECT_TRUE(abfahrtsdatum(*dlg)->hasFocus());
        EXPECT_EQ(abfahrtsdatum(*dlg)->value(), day(3));
        EXPECT_EQ(ankunftsdatum(*dlg)->value(), day(3));
        EXPECT_EQ(logbook.alleFahrten.Count(), 0);
    }
}

TEST_F(EntryFixture, CalendarIsGermanWhateverTheLocale)
{
    // Restores the default locale when the test ends, even when an ASSERT returns early.
    struct DefaultLocale
    {
        QLocale before;
        ~DefaultLocale() { QLocale::setDefault(before); }
    } restore;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto dlg = open();
    DatePicker *picker = abfahrtsdatum(*dlg);
    // A click near the right edge, where the drop-down button sits, opens the calendar popup.
    QTest::mouseClick(
        picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget *calendar = picker->calendarWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }));
    // Finds the calendar's month button and day view by Qt's internal object names.
    const auto *month = calendar->findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), s("März"));
    const auto *days = calendar->findChild<QTableView *>(u"qt_calendar_calendarview"_s);
    ASSERT_NE(days, nullptr);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The first day-name cell must equal the German short name for day 1 of QLocale, Monday.
    EXPECT_EQ(
        days->model()->index(0, 1).data().toString(), german.dayName(1, QLocale::ShortFormat));
    QTest::keyClick(calendar, Qt::Key_Escape);
}

// A 40000-character text from an existing trip survives an edit that touches nothing. Only pasting
// into a field cuts the text to 32767 characters, and the cut is reported.
TEST_F(EntryFixture, LongTextsOfAnotherProgramStayWholeAndACutPasteIsNamed)
{
    const QString longText(40000, u'x');
    TripBuilder { .from = longText, .purpose = longText }.add(logbook);
    // The key of the stored trip opens it for editing, so Ok below replaces it and gives Count 2.
    auto dlg = open(logbook.alleFahrten.Item(1)->fahrtID());
    EXPECT_EQ(fahrtzweck(*dlg)->text().size(), 40000);
    QTest::mouseClick(ok(*dlg), Qt::LeftButton); // nothing touched
    EXPECT_EQ(prompter.count(), 0);
    ASSERT_EQ(logbook.alleFahrten.Count(), 2);
    EXPECT_EQ(logbook.alleFahrten.Item(2)->zweck(), longText);
    EXPECT_EQ(logbook.alleFahrten.Item(2)->abfahrtsort(), longText);

    auto fresh = open();
    fahrtzweck(*fresh)->setFocus();
    QGuiApplication::clipboard()->setText(longText);
    QTest::keyClick(fahrtzweck(*fresh), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(fahrtzweck(*fresh)->text().size(), 32767);
    expectInputError(s("Das Feld Fahrtzweck kann höchstens 32.767 Zeichen aufnehmen; was darüber "
                       "hinaus eingefügt oder getippt wurde, ist nicht übernommen worden."));
}
