/*
 * Tests a dialog that appears in two forms and edits the logbook's settings. In the choice form,
 * the user picks standard or professional mode with two radio buttons. Accepting writes that mode
 * into the settings, empties the description and save path, sets the change flag and makes the
 * listener record a "status" call. Cancelling, Escape or the close box change nothing. The
 * explanation form shows the current mode in its title, hides both options and the create button,
 * and offers only an Ok button that also leaves the settings untouched.
 */
#include "DialogTestHelpers.h"
#include "RecordingListener.h"
#include "mainwindow/frmNew.h"
#include "model/OpenLogbook.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class NewDialog : public ::testing::Test
{
protected:
    // The logbook is built with the listener's address, so the listener member must stay declared
    // before the logbook, because members are initialised in declaration order.
    NewDialog()
        : logbook(&listener)
    {
        logbook.dieEinstellungen.setBeschreibung(u"Alt"_s);
        logbook.dieEinstellungen.setSpeicherpfad(u"/tmp/alt.rtq"_s);
        // The setters above may already have notified the listener, so its calls are cleared and
        // each test sees only the calls the dialog itself causes.
        listener.calls.clear();
    }

    // Hidden labels are skipped, so the collected texts match what the user sees in the current
    // form, in the order findChildren returns them; the expected lists depend on that order.
    static QStringList visibleTexts(const QDialog &dlg)
    {
        QStringList texts;
        for (const QLabel *l : dlg.findChildren<QLabel *>())
            if (l->isVisible())
                texts << l->text();
        return texts;
    }

    RecordingListener listener;
    OpenLogbook logbook;
};

TEST_F(NewDialog, ChoiceFormOffersStandardModeFirst)
{
    frmNew dlg(logbook, frmNew::Form::Choice);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), u"Neues Rutavo erstellen"_s);
    EXPECT_EQ(dlg.findChild<QGroupBox *>()->title(), u"Neues Rutavo"_s);
    EXPECT_TRUE(child<QRadioButton>(dlg, "optStandard")->isChecked());
    EXPECT_EQ(child<QRadioButton>(dlg, "optStandard")->text(), u"Standardmodus"_s);
    EXPECT_EQ(child<QRadioButton>(dlg, "optProfessional")->text(), u"Professioneller Modus"_s);
    EXPECT_TRUE(child<QRadioButton>(dlg, "optStandard")->font().bold());
    EXPECT_EQ(child<QPushButton>(dlg, "cmdNew")->text(), u"&Neues Rutavo"_s);
    EXPECT_EQ(child<QPushButton>(dlg, "cmdCancel")->text(), u"&Abbrechen"_s);
    // The whole list must match exactly and in order; one label holds 24 spaces between its two
    // halves, built with QString(24, u' ').
    EXPECT_EQ(visibleTexts(dlg),
        (QStringList {
            u"Bitte wählen Sie aus, ob für das neue Rutavo der Standardmodus oder der professionelle Modus angewendet werden soll. Eine nachträgliche Änderung des Modus ist nicht möglich."_s,
            u"Im Standardmodus stehen Ihnen alle Funktionen des Rutavos zur Verfügung. Gelöschte Fahrten werden auch tatsächlich aus der Übersicht der Fahrten gelöscht und erscheinen auch nicht auf dem Ausdruck."_s,
            u"Die Finanzämter erkennen ein elektronisch geführtes Rutavo nur an, wenn nachfolgende Manipulationen an den Eintragungen ausgeschlossen werden können. Deswegen bestehen bei Wahl des professionellen Modus folgende Einschränkungen:"_s,
            u"- Wird eine bestehende Fahrt bearbeitet, so wird die Fahrt gelöscht"_s
                + QString(24, u' ')
                + u"(durchgestrichen dargestellt) und eine neue Fahrt angelegt"_s,
            u"- Funktion \"Fahrtenreihe\" deaktiviert"_s,
            u"- Beim Löschen von eingegebenen Fahrten werden diese durchgestrichen"_s,
            u"- Gelöschte Fahrten erscheinen auch auf dem Ausdruck (durchgestrichen)"_s,
        }));
    // One group: choosing one option clears the other.
    clickIndicator(child<QRadioButton>(dlg, "optProfessional"));
    EXPECT_TRUE(child<QRadioButton>(dlg, "optProfessional")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dlg, "optStandard")->isChecked());
}

TEST_F(NewDialog, NewLogbookSetsTheChosenModeClearsPathAndSetsChangeFlag)
{
    // Each pass starts from the opposite mode and restores the path, flag and listener, so only
    // the dialog can produce the checked values; for prof true, the mode starts false and must
    // turn true.
    for (bool prof : { false, true }) {
        logbook.dieEinstellungen.setProfModus(!prof);
        logbook.dieEinstellungen.setSpeicherpfad(u"/tmp/alt.rtq"_s);
        logbook.globalHasChanged = false;
        listener.calls.clear();
        frmNew dlg(logbook, frmNew::Form::Choice);
        dlg.show();
        clickIndicator(prof ? child<QRadioButton>(dlg, "optProfessional")
                            : child<QRadioButton>(dlg, "optStandard"));
        QTest::mouseClick(child<QPushButton>(dlg, "cmdNew"), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.isVisible());
        // The chosen mode holds a value only after the dialog was accepted.
        EXPECT_EQ(dlg.chosenProfModus(), std::optional<bool>(prof));
        EXPECT_EQ(logbook.dieEinstellungen.profModus(), prof);
        EXPECT_TRUE(logbook.dieEinstellungen.beschreibung().isEmpty());
        EXPECT_TRUE(logbook.dieEinstellungen.speicherpfad().isEmpty());
        EXPECT_TRUE(logbook.globalHasChanged);
        EXPECT_TRUE(listener.calls.contains(u"status"_s)) << "the mode panel must follow at once";
    }
}

TEST_F(NewDialog, CancelEscapeAndCloseBoxChangeNothing)
{
    enum Way { Button, Escape, CloseBox };
    // Professional is clicked before each dismissal, so a setting written despite the dismissal
    // would show as profModus turning true.
    for (Way way : { Button, Escape, CloseBox }) {
        frmNew dlg(logbook, frmNew::Form::Choice);
        dlg.show();
        clickIndicator(child<QRadioButton>(dlg, "optProfessional"));
        if (way == Button)
            QTest::mouseClick(child<QPushButton>(dlg, "cmdCancel"), Qt::LeftButton);
        else if (way == Escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        // Streaming way prints the enum's number, 0 to 2, to tell the failing pass apart.
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << way;
        EXPECT_FALSE(dlg.chosenProfModus().has_value()) << way;
        EXPECT_FALSE(logbook.dieEinstellungen.profModus()) << way;
        EXPECT_EQ(logbook.dieEinstellungen.speicherpfad(), u"/tmp/alt.rtq"_s) << way;
        EXPECT_FALSE(logbook.globalHasChanged) << way;
        EXPECT_TRUE(listener.calls.isEmpty()) << way;
    }
}

TEST_F(NewDialog, ExplanationFormShowsHeadingsAndOnlyAnOkButton)
{
    for (bool prof : { false, true }) {
        // The explanation form takes its window title from the mode already in the settings, for
        // example "Modus: Professionell" when profModus is true.
        logbook.dieEinstellungen.setProfModus(prof);
        logbook.globalHasChanged = false;
        listener.calls.clear();
        frmNew dlg(logbook, frmNew::Form::Explanation);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), prof ? u"Modus: Professionell"_s : u"Modus: Standard"_s);
        EXPECT_EQ(dlg.findChild<QGroupBox *>()->title(), u"Modus"_s);
        EXPECT_FALSE(child<QRadioButton>(dlg, "optStandard")->isVisible());
        EXPECT_FALSE(child<QRadioButton>(dlg, "optProfessional")->isVisible());
        EXPECT_FALSE(child<QPushButton>(dlg, "cmdNew")->isVisible());
        EXPECT_EQ(child<QPushButton>(dlg, "cmdCancel")->text(), u"&Ok"_s);
        const QStringList texts = visibleTexts(dlg);
        EXPECT_EQ(texts.value(0),
            u"Der Modus bestimmt, welche Möglichkeiten Sie beim Bearbeiten der Fahrten haben. Eine nachträgliche Änderung des Modus ist nicht möglich. Folgende Einstellungen sind möglich:"_s);
        // QStringList::value gives an empty string for an index out of range, so a missing label
        // fails the comparison instead of crashing.
        EXPECT_EQ(texts.value(1), u"Standarmodus"_s);
        EXPECT_EQ(texts.value(3), u"Professioneller Modus"_s);
        auto *heading = dlg.findChild<QLabel *>(u"lblStandard"_s);
        EXPECT_TRUE(heading->font().bold());
        // In this form cmdCancel carries the text "&Ok"; clicking it closes the dialog and must
        // leave the mode, save path and change flag as they were.
        QTest::mouseClick(child<QPushButton>(dlg, "cmdCancel"), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(logbook.dieEinstellungen.profModus(), prof);
        EXPECT_EQ(logbook.dieEinstellungen.speicherpfad(), u"/tmp/alt.rtq"_s);
        EXPECT_FALSE(logbook.globalHasChanged);
    }
}

} // namespace
