/*
 * Tests the person and vehicle dialog frmPersonKFZ, which edits the twelve text fields of the
 * logbook's diePerson and dasKFZ records. fieldCases pairs each line edit's object name with a
 * getter for its record field, in tab order, so the tests can loop over every field the same way.
 * The fixture fills all twelve fields with known values, and records() snapshots them in the same
 * order for before-and-after comparisons. Here Command1 is Ok and Command2 is Cancel. The tests
 * cover copying values on Ok, the change flag, the status notification, the key filter and range
 * check on the start reading, and the check for characters the file cannot hold.
 */
#include "DialogTestHelpers.h"
#include "RecordingListener.h"
#include "ScriptedPrompter.h"
#include "model/OpenLogbook.h"
#include "settings/frmPersonKFZ.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FieldCase
{
    // Object name of the QLineEdit that edits this field.
    const char *field;
    // Reads the field's current value from the logbook, so one table serves both the widget side
    // and the record side.
    std::function<QString(const OpenLogbook &)> record;
};

// The twelve fields in their table order with the record field each one edits.
const std::vector<FieldCase> &fieldCases()
{
    // The function-local static is built once on first use, so the references handed out stay
    // valid for the whole run. Its order is also the tab order checked below.
    static const std::vector<FieldCase> cases = {
        { "firma", [](const OpenLogbook &l) { return l.diePerson.firma(); } },
        { "vorname", [](const OpenLogbook &l) { return l.diePerson.vorname(); } },
        { "nachname", [](const OpenLogbook &l) { return l.diePerson.nachname(); } },
        { "plz", [](const OpenLogbook &l) { return l.diePerson.plz(); } },
        { "ort", [](const OpenLogbook &l) { return l.diePerson.ort(); } },
        { "land", [](const OpenLogbook &l) { return l.diePerson.land(); } },
        { "telefon", [](const OpenLogbook &l) { return l.diePerson.telefon(); } },
        { "kennzeichen", [](const OpenLogbook &l) { return l.dasKFZ.kennzeichen(); } },
        { "anfangsKM", [](const OpenLogbook &l) { return l.dasKFZ.anfangsKM(); } },
        { "zulassungsdatum", [](const OpenLogbook &l) { return l.dasKFZ.zulassungsdatum(); } },
        { "ausstellungsbehoerde",
            [](const OpenLogbook &l) { return l.dasKFZ.ausstellungsbehoerde(); } },
        { "ausgestelltAm", [](const OpenLogbook &l) { return l.dasKFZ.ausgestelltAm(); } },
    };
    return cases;
}

class PersonKfzDialog : public ::testing::Test
{
protected:
    PersonKfzDialog()
        : logbook(&listener)
    {
        // Every field starts non-empty and distinct, so appending a character in one field is a
        // visible change in exactly one slot.
        Person &p = logbook.diePerson;
        p.setFirma(u"Muster GmbH"_s);
        p.setVorname(u"Erika"_s);
        p.setNachname(u"Mustermann"_s);
        p.setPlz(u"12345"_s);
        p.setOrt(u"Köln"_s);
        p.setLand(u"Deutschland"_s);
        p.setTelefon(u"0221 123"_s);
        KFZ &k = logbook.dasKFZ;
        k.setKennzeichen(u"K-AB 123"_s);
        k.setAnfangsKM(u"15000"_s);
        k.setZulassungsdatum(u"01.02.2007"_s);
        k.setAusstellungsbehoerde(u"Stadt Köln"_s);
        k.setAusgestelltAm(u"03.02.2007"_s);
    }

    // Gives the values in fieldCases order, so index i here lines up with fieldCases()[i].
    QStringList records() const
    {
        QStringList all;
        for (const auto &c : fieldCases())
            all << c.record(logbook);
        return all;
    }

    static QLineEdit *edit(frmPersonKFZ &dlg, const char *name)
    {
        // Returns nullptr when no child has that name; only the first test checks for this before
        // using the pointer.
        return dlg.findChild<QLineEdit *>(QString::fromLatin1(name));
    }

    static QPushButton *button(frmPersonKFZ &dlg, const char *name)
    {
        return dlg.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    RecordingListener listener;
    OpenLogbook logbook;
    ScriptedPrompter prompter;
};

// Types any text key by key, letters beyond ASCII and emoji as a keyboard layout sends them.
void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the BMP, such as the car emoji, is a high surrogate followed by a low
        // one. Both are sent as one event (n = 2), and the i += 1 below skips the low half. The
        // bound check keeps a lone high surrogate at the very end from reading past the string.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // Key_unknown carries only the text, as a keyboard layout does for characters that have no
        // key code.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

TEST_F(PersonKfzDialog, ShowsEachRecordFieldInItsTextField)
{
    frmPersonKFZ dlg(logbook, prompter);
    EXPECT_EQ(dlg.windowTitle(), u"Rutavoführer und Fahrzeugdaten"_s);
    for (const auto &c : fieldCases()) {
        QLineEdit *e = edit(dlg, c.field);
        ASSERT_NE(e, nullptr) << c.field;
        EXPECT_EQ(e->text(), c.record(logbook)) << c.field;
    }
    EXPECT_EQ(button(dlg, "Command1")->text(), u"&Ok"_s);
    EXPECT_EQ(button(dlg, "Command2")->text(), u"&Abbrechen"_s);
}

// Ok always notifies the status listener, even when nothing changed, but it sets the change flag
// only on a real change.
TEST_F(PersonKfzDialog, OkWithoutChangeRefreshesStatusBarButLeavesChangeFlag)
{
    const QStringList before = records();
    frmPersonKFZ dlg(logbook, prompter);
    dlg.show();
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(records(), before);
    EXPECT_FALSE(logbook.globalHasChanged);
    EXPECT_EQ(listener.calls, QStringList { u"status"_s });
}

// The flag and the listener calls are reset for each field. expected keeps earlier edits, because
// each Ok leaves its change in the logbook. On the second pass, for example, firma still ends in
// "9".
TEST_F(PersonKfzDialog, OkWritesEachChangedFieldToItsRecordFieldAndSetsChangeFlag)
{
    QStringList expected = records();
    for (int i = 0; i < int(fieldCases().size()); ++i) {
        const auto &c = fieldCases()[i];
        logbook.globalHasChanged = false;
        listener.calls.clear();
        frmPersonKFZ dlg(logbook, prompter);
        dlg.show();
        QLineEdit *e = edit(dlg, c.field);
        expected[i] = e->text() + u"9"_s;
        e->setText(expected[i]);
        QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
        EXPECT_EQ(records(), expected) << c.field;
        EXPECT_TRUE(logbook.globalHasChanged) << c.field;
        EXPECT_EQ(listener.calls, QStringList { u"status"_s }) << c.field;
    }
}

// Ok only ever sets the flag; it never clears one that was already set.
TEST_F(PersonKfzDialog, OkKeepsAnEarlierChangeFlag)
{
    logbook.globalHasChanged = true;
    frmPersonKFZ dlg(logbook, prompter);
    dlg.show();
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(logbook.globalHasChanged);
}

// Every field is changed to a new value, and both ways out must discard all of the changes.
TEST_F(PersonKfzDialog, CancelAndEscapeLeaveEverythingAsItWas)
{
    const QStringList before = records();
    for (bool escape : { false, true }) {
        frmPersonKFZ dlg(logbook, prompter);
        dlg.show();
        for (const auto &c : fieldCases())
            edit(dlg, c.field)->setText(u"geändert"_s);
        if (escape)
            QTest::keyClick(edit(dlg, "firma"), Qt::Key_Escape);
        else
            QTest::mouseClick(button(dlg, "Command2"), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(records(), before);
        EXPECT_FALSE(logbook.globalHasChanged);
        EXPECT_TRUE(listener.calls.isEmpty());
    }
}

TEST_F(PersonKfzDialog, StartReadingTakesOnlyDigitsColonAndBackspaceFromTheKeyboard)
{
    frmPersonKFZ dlg(logbook, prompter);
    dlg.show();
    edit(dlg, "anfangsKM")->clear();
    // Letters, comma, space, period and hyphen are dropped. "1a2,3 .4:5-" becomes "1234:5", and
    // Backspace then removes the last character.
    QTest::keyClicks(edit(dlg, "anfangsKM"), u"1a2,3 .4:5-"_s);
    EXPECT_EQ(edit(dlg, "anfangsKM")->text(), u"1234:5"_s);
    QTest::keyClick(edit(dlg, "anfangsKM"), Qt::Key_Backspace);
    EXPECT_EQ(edit(dlg, "anfangsKM")->text(), u"1234:"_s);
    // Other fields are free text.
    edit(dlg, "ort")->clear();
    QTest::keyClicks(edit(dlg, "ort"), u"a,1"_s);
    EXPECT_EQ(edit(dlg, "ort")->text(), u"a,1"_s);
}

TEST_F(PersonKfzDialog, PastedStartReadingIsNotFiltered)
{
    frmPersonKFZ dlg(logbook, prompter);
    dlg.show();
    edit(dlg, "anfangsKM")->clear();
    QApplication::clipboard()->setText(u"12a,5"_s);
    // Pasting bypasses the key filter, and Ok stores the pasted text as it is.
    QTest::keyClick(edit(dlg, "anfangsKM"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit(dlg, "anfangsKM")->text(), u"12a,5"_s);
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    EXPECT_EQ(logbook.dasKFZ.anfangsKM(), u"12a,5"_s);
}

TEST_F(PersonKfzDialog, EnterInATextFieldDoesNotConfirm)
{
    frmPersonKFZ dlg(logbook, prompter);
    dlg.show();
    edit(dlg, "nachname")->setText(u"Neu"_s);
    // Return in a field neither accepts the dialog nor stores the edit.
    QTest::keyClick(edit(dlg, "nachname"), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(logbook.diePerson.nachname(), u"Mustermann"_s);
}

TEST_F(PersonKfzDialog, TabMovesThroughTheFieldsInTableOrderThenTheButtons)
{
    frmPersonKFZ dlg(logbook, prompter);
    QStringList order;
    QWidget *w = edit(dlg, "firma");
    // The loop runs 14 times: twelve fields plus the two buttons. Widgets with NoFocus, such as
    // labels, are skipped, and the focus chain is walked without showing the dialog.
    for (int i = 0; i < 14; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
    }
    QStringList expected;
    for (const auto &c : fieldCases())
        expected << QString::fromLatin1(c.field);
    expected << u"Command1"_s << u"Command2"_s;
    EXPECT_EQ(order, expected);
}

TEST_F(PersonKfzDialog, OkNamesCharactersTheFileCannotHoldWithTheFieldsLabel)
{
    frmPersonKFZ dlg(logbook, prompter);
    dlg.show();
    // typeText sends key events to the focus widget's window, so the dialog must be active first.
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    edit(dlg, "ort")->clear();
    typeText(edit(dlg, "ort"), u"Łódź"_s);
    edit(dlg, "ausstellungsbehoerde")->clear();
    typeText(edit(dlg, "ausstellungsbehoerde"), u"Amt þ 🚗"_s);

    // No: nothing is stored, the dialog stays open at the field.
    prompter.queueAnswer(Prompter::Answer::No);
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    ASSERT_EQ(prompter.count(), 1);
    // "ó" is not named, so the check runs character by character and names each offending one on
    // its own CRLF-separated line. Only the Ort field is reported, even though the authority field
    // also holds bad characters.
    EXPECT_EQ(prompter.last().text,
        u"Das Zeichen „Ł“ im Feld Ort kann in einer Rutavodatei nicht gespeichert werden und "
        u"wird durch „?“ ersetzt.\r\n"
        u"Das Zeichen „ź“ im Feld Ort kann in einer Rutavodatei nicht gespeichert werden und "
        u"wird durch „?“ ersetzt.\r\n\r\nTrotzdem speichern?"_s);
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNo);
    EXPECT_TRUE(dlg.isVisible());
    // Answering No moves focus to the field that was named.
    EXPECT_TRUE(edit(dlg, "ort")->hasFocus());
    EXPECT_EQ(logbook.diePerson.ort(), u"Köln"_s);
    EXPECT_FALSE(logbook.globalHasChanged);

    // Corrected; the authority is named next and stored as typed on Yes.
    edit(dlg, "ort")->selectAll();
    QTest::keyClicks(edit(dlg, "ort"), u"Lodz"_s);
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Each Ok reports the next field that still holds bad characters; on Yes the text is stored
    // exactly as typed.
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    ASSERT_EQ(prompter.count(), 2);
    EXPECT_TRUE(prompter.last().text.startsWith(
        u"Das Zeichen „þ“ im Feld Ausstellungsbehörde kann in einer Rutavodatei nicht "_s))
        << prompter.last().text.toStdString();
    EXPECT_TRUE(prompter.last().text.contains(u"„🚗“ im Feld Ausstellungsbehörde"_s));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(logbook.diePerson.ort(), u"Lodz"_s);
    EXPECT_EQ(logbook.dasKFZ.ausstellungsbehoerde(), u"Amt þ 🚗"_s);
    EXPECT_TRUE(logbook.globalHasChanged);
}

} // namespace

TEST_F(PersonKfzDialog, AStartReadingBeyondTheLimitIsRefusedAndKeptInTheField)
{
    // 999999 is the largest reading accepted and 1000000 the smallest refused. The 20-digit value
    // checks a number far beyond the limit, and 0 checks the lower bound.
    const struct
    {
        const char16_t *typed;
        bool refused;
    } cases[] = {
        { u"999999", false },
        { u"1000000", true },
        { u"12345678901234567890", true },
        { u"0", false },
    };
    for (const auto &c : cases) {
        logbook.dasKFZ.setAnfangsKM(u"15000"_s);
        // Clearing the prompter keeps count() and last() specific to each case.
        prompter.clear();
        frmPersonKFZ dlg(logbook, prompter);
        dlg.show();
        QLineEdit *reading = edit(dlg, "anfangsKM");
        reading->clear();
        QTest::keyClicks(reading, QString::fromUtf16(c.typed));
        QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
        const QString typed = QString::fromUtf16(c.typed);
        if (c.refused) {
            ASSERT_EQ(prompter.count(), 1) << typed.toStdString();
            EXPECT_EQ(prompter.last().text,
                u"Der Kilometerstand Beginn muss eine Zahl von 0 bis 999999 km sein.\r\n\r\n"
                u"Bitte korrigieren Sie den Kilometerstand."_s);
            EXPECT_TRUE(dlg.isVisible());
            // A refused reading stays in the field for correction, and the record keeps its old
            // value.
            EXPECT_EQ(reading->text(), typed);
            EXPECT_EQ(logbook.dasKFZ.anfangsKM(), u"15000"_s);
        } else {
            EXPECT_EQ(prompter.count(), 0) << typed.toStdString();
            EXPECT_EQ(logbook.dasKFZ.anfangsKM(), typed);
        }
    }
    // A reading beyond the limit that the file already holds keeps the dialog usable.
    logbook.dasKFZ.setAnfangsKM(u"12345678901234567890"_s);
    prompter.clear();
    frmPersonKFZ dlg(logbook, prompter);
    dlg.show();
    edit(dlg, "nachname")->setText(u"Neu"_s);
    QTest::mouseClick(button(dlg, "Command1"), Qt::LeftButton);
    EXPECT_EQ(prompter.count(), 0);
    EXPECT_EQ(logbook.diePerson.nachname(), u"Neu"_s);
}
