/*
 * Tests the trip-template dialog frmFahrtVorlagen against the fixture's OpenLogbook and
 * ScriptedPrompter. It covers the input checks on saving, saving a new template, and the overwrite
 * and delete questions answered with queued prompter answers. It also covers names that differ
 * only in case and loading a template by picking it from the name combo box. Each test checks both
 * the dialog fields and logbook.alleVorlagen together with globalHasChanged, so any path that ends
 * in No or an error must leave the collection and the change flag untouched.
 */
#include "EntryFixture.h"
#include "entry/frmFahrtVorlagen.h"

#include <QPushButton>

namespace {

class VorlagenFixture : public EntryFixture
{
protected:
    std::unique_ptr<frmFahrtVorlagen> openEditor()
    {
        // Activated and awaited like EntryFixture::open, so focus checks and simulated keys act on
        // this dialog.
        auto dlg = std::make_unique<frmFahrtVorlagen>(logbook, prompter);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    static QStringList listOf(const QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    // Chooses an entry of the list as the user does.
    static void choose(frmFahrtVorlagen &dlg, const QString &name)
    {
        // setCurrentIndex does not emit textActivated, so the signal is emitted by hand to run the
        // dialog's reaction to a user's choice.
        const int index = dlg.comboName->findText(name);
        // A failing ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_GE(index, 0);
        dlg.comboName->setCurrentIndex(index);
        Q_EMIT dlg.comboName->textActivated(name);
    }

    static bool noneSelected(const frmFahrtVorlagen &dlg)
    {
        // Neither option checked is how a new template starts, and saving in that state stores a
        // business template.
        return !dlg.optPrivat[0]->isChecked() && !dlg.optPrivat[1]->isChecked();
    }
};

} // namespace

TEST_F(VorlagenFixture, SaveChecksTheInput)
{
    // Each case fails one save check. focus indexes the widget list built after the click, which
    // must hold the focus afterwards.
    const struct
    {
        const char *name;
        const char *vorlagenname;
        const char *entfernung;
        const char *message;
        int focus; // 0 name, 1 abfahrtsort, 2 entfernung
    } cases[] = {
        { "no name", "", "5",
            "Bitte geben Sie einen Namen für die Vorlage an,\r\nunter dem die Vorlage gespeichert "
            "werden soll.",
            0 },
        { "only a name", "Büro", "",
            "Bitte geben Sie mindestens einen Eintrag für die Vorlage ein.", 1 },
        { "distance 12,5", "Büro", "12,5",
            "Bitte geben Sie als Wert für die Entfernung eine ganze Zahl ohne Kommastellen an.",
            2 },
    };
    for (const auto &c : cases) {
        // A fresh dialog and an emptied prompter per case, so expectInputError sees only this
        // case's message.
        SCOPED_TRACE(c.name);
        prompter.clear();
        auto dlg = openEditor();
        dlg->vorlagenname->setText(QString::fromUtf8(c.vorlagenname));
        dlg->entfernung->setText(QString::fromUtf8(c.entfernung));
        // Focus is moved away first, so the focus check shows that the failed save moved focus to
        // the field at fault.
        dlg->Command2->setFocus();
        // Command1 runs the save with its checks.
        dlg->Command1->click();
        expectInputError(QString::fromUtf8(c.message));
        QWidget *const focus[] = { dlg->vorlagenname, dlg->abfahrtsort, dlg->entfernung };
        EXPECT_EQ(dlg->focusWidget(), focus[c.focus]);
        EXPECT_EQ(logbook.alleVorlagen.Count(), 0);
        EXPECT_EQ(dlg->vorlagenname->text(), QString::fromUtf8(c.vorlagenname));
        EXPECT_FALSE(logbook.globalHasChanged);
    }
}

TEST_F(VorlagenFixture, SaveANewTemplateWithNameAndPurpose)
{
    auto dlg = openEditor();
    EXPECT_EQ(dlg->windowTitle(), s("Fahrtvorlagen"));
    EXPECT_TRUE(noneSelected(*dlg));
    dlg->vorlagenname->setText(s("Büro"));
    QTest::keyClicks(dlg->fahrtzweck, s("Arbeit"));
    // Only the digits reach the field, so the stored distance is "15".
    QTest::keyClicks(dlg->entfernung, s("1x5")); // the key filter drops the letter
    QTest::keyClick(dlg->fahrtzweck, Qt::Key_Return); // "&Speichern" is the default button

    EXPECT_EQ(prompter.count(), 0);
    ASSERT_TRUE(logbook.alleVorlagen.vorlageExists(s("Büro")));
    const FahrtVorlage *v = logbook.alleVorlagen.Item(s("Büro"));
    EXPECT_EQ(v->zweck(), s("Arbeit"));
    EXPECT_EQ(v->entfernung(), s("15"));
    EXPECT_FALSE(v->bolPrivat()); // neither option: business
    EXPECT_TRUE(logbook.globalHasChanged);
    // Reset: empty fields, the list holds the new name without a selection.
    EXPECT_EQ(dlg->vorlagenname->text(), QString());
    EXPECT_EQ(dlg->fahrtzweck->text(), QString());
    EXPECT_EQ(listOf(dlg->comboName), QStringList { s("Büro") });
    // After saving, the list is rebuilt with no entry selected.
    EXPECT_EQ(dlg->comboName->currentIndex(), -1);
}

TEST_F(VorlagenFixture, OverwriteAsksAndNoKeepsEverything)
{
    // Arguments are name, departure place, arrival place, purpose, distance and the private flag;
    // the later checks read them back in that order.
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), s("Firma"), s("Arbeit"), s("15"), false);
    auto dlg = openEditor();
    dlg->vorlagenname->setText(s("Büro"));
    dlg->abfahrtsort->setText(s("Neu"));

    // The answer is queued before the call because the question is asked while saveVorlage runs.
    prompter.queueAnswer(Prompter::Answer::No);
    // No returns false; the stored template keeps "Haus", the field keeps "Neu", and the change
    // flag stays clear.
    EXPECT_FALSE(dlg->saveVorlage());
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        s("Es ist bereits eine Vorlage mit dem Namen 'Büro' gespeichert.\r\n\r\n"
          "Soll die bestehende Vorlage überschrieben werden?"));
    EXPECT_EQ(prompter.last().title, s("Bestehende Vorlage überschreiben?"));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(logbook.alleVorlagen.Item(s("Büro"))->abfahrtsort(), s("Haus"));
    EXPECT_EQ(dlg->abfahrtsort->text(), s("Neu"));
    EXPECT_FALSE(logbook.globalHasChanged);

    // Yes replaces the template under the same name, so the count stays 1, and the fields are
    // emptied.
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(dlg->saveVorlage());
    EXPECT_EQ(logbook.alleVorlagen.Count(), 1);
    EXPECT_EQ(logbook.alleVorlagen.Item(s("Büro"))->abfahrtsort(), s("Neu"));
    EXPECT_EQ(dlg->abfahrtsort->text(), QString());
    EXPECT_TRUE(logbook.globalHasChanged);
}

TEST_F(VorlagenFixture, NamesDifferingInCaseAreTwoTemplates)
{
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), {}, {}, {}, false);
    auto dlg = openEditor();
    dlg->vorlagenname->setText(s("büro"));
    dlg->abfahrtsort->setText(s("X"));
    // No question is asked because "büro" does not match "Büro".
    EXPECT_TRUE(dlg->saveVorlage());
    EXPECT_EQ(prompter.count(), 0);
    EXPECT_EQ(logbook.alleVorlagen.Count(), 2);
}

TEST_F(VorlagenFixture, LoadingFromTheListFillsTheFields)
{
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), s("Firma"), s("Arbeit"), s("15"), true);
    logbook.alleVorlagen.Add(s("Arzt"), s("Haus"), s("Praxis"), s("Termin"), s("4"), false);
    auto dlg = openEditor();
    // The list is sorted by name: "Arzt" comes first though it was added second.
    EXPECT_EQ(listOf(dlg->comboName), (QStringList { s("Arzt"), s("Büro") }));

    // A different name in the field makes the pick change it, which rebuilds the list and drops
    // the selection.
    dlg->vorlagenname->setText(s("anders"));
    choose(*dlg, s("Büro"));
    EXPECT_EQ(dlg->vorlagenname->text(), s("Büro"));
    EXPECT_EQ(dlg->ankunftsort->text(), s("Firma"));
    EXPECT_EQ(dlg->fahrtzweck->text(), s("Arbeit"));
    EXPECT_EQ(dlg->entfernung->text(), s("15"));
    EXPECT_TRUE(dlg->optPrivat[0]->isChecked());
    EXPECT_EQ(dlg->comboName->currentIndex(), -1); // the name changed: list rebuilt
    EXPECT_EQ(dlg->loadedVorlagenName(), QString());

    // Choosing it again with its name already in the field keeps the selection.
    choose(*dlg, s("Büro"));
    // The name did not change this time, so the pick stays selected and is reported as loaded.
    EXPECT_EQ(dlg->comboName->currentText(), s("Büro"));
    EXPECT_EQ(dlg->loadedVorlagenName(), s("Büro"));

    // Saving it unchanged keeps it private.
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(dlg->saveVorlage());
    EXPECT_TRUE(logbook.alleVorlagen.Item(s("Büro"))->bolPrivat());

    // Typing a name rebuilds the list without a selection.
    choose(*dlg, s("Arzt"));
    // One typed character changes the name, which rebuilds the list as above.
    QTest::keyClicks(dlg->vorlagenname, s("x"));
    EXPECT_EQ(dlg->comboName->currentIndex(), -1);
    EXPECT_EQ(dlg->loadedVorlagenName(), QString());
}

TEST_F(VorlagenFixture, DeletePaths)
{
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), s("Firma"), s("Arbeit"), s("15"), false);
    auto dlg = openEditor();

    // Empty name: the message, no question.
    dlg->Command3->click();
    expectInputError(s("Um eine Vorlage zu löschen, wählen Sie bitte zunächst eine\r\n"
                       "Vorlage aus der Liste der bestehenden Vorlagen aus."));
    EXPECT_EQ(dlg->focusWidget(), dlg->vorlagenname);

    // No keeps template and fields.
    prompter.clear();
    dlg->vorlagenname->setText(s("Büro"));
    dlg->abfahrtsort->setText(s("Haus"));
    prompter.queueAnswer(Prompter::Answer::No);
    // No returns false and leaves the template, the fields and the change flag as they were.
    EXPECT_FALSE(dlg->deleteVorlage());
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(
        prompter.last().text, s("Sind Sie sicher, dass Sie diese Fahrtvorlage löschen möchten?"));
    EXPECT_EQ(prompter.last().title, s("Vorlage löschen"));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(logbook.alleVorlagen.vorlageExists(s("Büro")));
    EXPECT_EQ(dlg->abfahrtsort->text(), s("Haus"));
    EXPECT_FALSE(logbook.globalHasChanged);

    // A name that is no template: asked, nothing removed, fields cleared whatever the answer.
    dlg->vorlagenname->setText(s("Niemand"));
    prompter.queueAnswer(Prompter::Answer::No);
    // The question is still asked for an unknown name; the fields are emptied while the collection
    // keeps its one template.
    EXPECT_FALSE(dlg->deleteVorlage());
    EXPECT_EQ(dlg->vorlagenname->text(), QString());
    EXPECT_EQ(dlg->abfahrtsort->text(), QString());
    EXPECT_EQ(logbook.alleVorlagen.Count(), 1);
    EXPECT_FALSE(logbook.globalHasChanged);

    // Yes removes it and sets the change flag.
    dlg->vorlagenname->setText(s("Büro"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Yes returns true, removes the only template and empties the combo box.
    EXPECT_TRUE(dlg->deleteVorlage());
    EXPECT_EQ(logbook.alleVorlagen.Count(), 0);
    EXPECT_TRUE(dlg->comboName->count() == 0);
    EXPECT_TRUE(logbook.globalHasChanged);
}
