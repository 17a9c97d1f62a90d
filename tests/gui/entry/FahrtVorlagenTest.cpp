/*
 * Exercises the template editor frmFahrtVorlagen on top of the entry fixture. It covers the input
 * checks with their messages and focus targets, plus saving, overwriting, loading from the name
 * list and deleting, each with the questions the prompter records. Answers are queued before the
 * step that asks, and the logbook's change flag shows whether anything was committed. The last two
 * tests cover characters a logbook file cannot hold: each affected field is named in its own
 * question. Names that become equal once converted are treated as one template, which must still
 * hold after saving and reading the file again.
 */
#include "EntryFixture.h"
#include "common/FileCharacters.h"
#include "entry/frmFahrtVorlagen.h"
#include "storage/modFiles.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

class VorlagenFixture : public EntryFixture
{
protected:
    std::unique_ptr<frmFahrtVorlagen> openEditor()
    {
        // The template editor takes the logbook and the prompter but no clock. It is activated and
        // awaited like the entry dialog so that keys and focus checks reach it.
        auto dlg = std::make_unique<frmFahrtVorlagen>(logbook, prompter);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    static QStringList listOf(const QComboBox *combo)
    {
        // Items come in display order, so comparing lists also checks the order: "Arzt" comes
        // before "Büro" although "Büro" was added first.
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    // Chooses an entry of the list as the user does.
    static void choose(frmFahrtVorlagen &dlg, const QString &name)
    {
        // setCurrentIndex alone does not emit textActivated, which Qt sends only for a user's
        // choice, so the signal is emitted by hand to run the dialog's load handler. If the name
        // is absent, ASSERT_GE leaves only this helper.
        const int index = comboName(dlg)->findText(name);
        ASSERT_GE(index, 0);
        comboName(dlg)->setCurrentIndex(index);
        Q_EMIT comboName(dlg)->textActivated(name);
    }

    static bool noneSelected(const frmFahrtVorlagen &dlg)
    {
        // A freshly opened editor has neither option checked, and a template saved that way counts
        // as business.
        return !optPrivat(dlg, 0)->isChecked() && !optPrivat(dlg, 1)->isChecked();
    }
};

} // namespace

TEST_F(VorlagenFixture, SaveChecksTheInput)
{
    // Each case opens a fresh editor on the same logbook, and its focus code selects, through the
    // array built below, the field the dialog must focus after its warning. In every case nothing
    // may be stored, the typed name must stay and the change flag must stay false.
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
        { "distance -5", "Büro", "-5",
            "Die Entfernung einer Fahrt kann nicht negativ sein.\r\n\r\nBitte korrigieren Sie "
            "die Entfernung.",
            2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // expectInputError wants exactly one prompt, so the count left by the previous case is
        // cleared.
        prompter.clear();
        auto dlg = openEditor();
        vorlagenname(*dlg)->setText(QString::fromUtf8(c.vorlagenname));
        entfernung(*dlg)->setText(QString::fromUtf8(c.entfernung));
        // Focus is parked on another button first, so the later check shows that the dialog moved
        // focus itself.
        Command2(*dlg)->setFocus();
        Command1(*dlg)->click();
        expectInputError(QString::fromUtf8(c.message));
        QWidget *const focus[] = { vorlagenname(*dlg), abfahrtsort(*dlg), entfernung(*dlg) };
        EXPECT_EQ(dlg->focusWidget(), focus[c.focus]);
        EXPECT_EQ(logbook.alleVorlagen.Count(), 0);
        EXPECT_EQ(vorlagenname(*dlg)->text(), QString::fromUtf8(c.vorlagenname));
        EXPECT_FALSE(logbook.globalHasChanged);
    }
}

TEST_F(VorlagenFixture, SaveANewTemplateWithNameAndPurpose)
{
    auto dlg = openEditor();
    EXPECT_EQ(dlg->windowTitle(), s("Fahrtvorlagen"));
    EXPECT_TRUE(noneSelected(*dlg));
    vorlagenname(*dlg)->setText(s("Büro"));
    // keyClicks sends real key events, so the dialog's text-change handling runs as it would for
    // typing.
    QTest::keyClicks(fahrtzweck(*dlg), s("Arbeit"));
    QTest::keyClicks(entfernung(*dlg), s("15"));
    QTest::keyClick(fahrtzweck(*dlg), Qt::Key_Return); // "&Speichern" is the default button

    // No prompt comes, since the name is new and all the text is storable.
    EXPECT_EQ(prompter.count(), 0);
    ASSERT_TRUE(logbook.alleVorlagen.vorlageExists(s("Büro")));
    const FahrtVorlage *v = logbook.alleVorlagen.Item(s("Büro"));
    EXPECT_EQ(v->zweck(), s("Arbeit"));
    EXPECT_EQ(v->entfernung(), s("15"));
    EXPECT_FALSE(v->bolPrivat()); // neither option: business
    EXPECT_TRUE(logbook.globalHasChanged);
    // Reset: empty fields, the list holds the new name without a selection.
    EXPECT_EQ(vorlagenname(*dlg)->text(), QString());
    EXPECT_EQ(fahrtzweck(*dlg)->text(), QString());
    EXPECT_EQ(listOf(comboName(*dlg)), QStringList { s("Büro") });
    EXPECT_EQ(comboName(*dlg)->currentIndex(), -1);
}

TEST_F(VorlagenFixture, OverwriteAsksAndNoKeepsEverything)
{
    // The arguments are name, departure place, arrival place, purpose, distance and the private
    // flag, as the reads of abfahrtsort, ankunftsort, zweck, entfernung and bolPrivat in these
    // tests confirm.
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), s("Firma"), s("Arbeit"), s("15"), false);
    auto dlg = openEditor();
    vorlagenname(*dlg)->setText(s("Büro"));
    abfahrtsort(*dlg)->setText(s("Neu"));

    prompter.queueAnswer(Prompter::Answer::No);
    // saveVorlage is called directly to see its result. It returns false when the overwrite
    // question is answered No, leaving the stored template, the typed fields and the change flag
    // untouched.
    EXPECT_FALSE(dlg->saveVorlage());
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        s("Es ist bereits eine Vorlage mit dem Namen 'Büro' gespeichert.\r\n\r\n"
          "Soll die bestehende Vorlage überschrieben werden?"));
    EXPECT_EQ(prompter.last().title, s("Bestehende Vorlage überschreiben?"));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(logbook.alleVorlagen.Item(s("Büro"))->abfahrtsort(), s("Haus"));
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Neu"));
    EXPECT_FALSE(logbook.globalHasChanged);

    prompter.queueAnswer(Prompter::Answer::Yes);
    // Yes replaces the template in place: there is still one template, it holds the new place, and
    // the fields are cleared for the next entry.
    EXPECT_TRUE(dlg->saveVorlage());
    EXPECT_EQ(logbook.alleVorlagen.Count(), 1);
    EXPECT_EQ(logbook.alleVorlagen.Item(s("Büro"))->abfahrtsort(), s("Neu"));
    EXPECT_EQ(abfahrtsort(*dlg)->text(), QString());
    EXPECT_TRUE(logbook.globalHasChanged);
}

TEST_F(VorlagenFixture, NamesDifferingInCaseAreTwoTemplates)
{
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), {}, {}, {}, false);
    auto dlg = openEditor();
    vorlagenname(*dlg)->setText(s("büro"));
    abfahrtsort(*dlg)->setText(s("X"));
    // Names are matched exactly, case included, so no overwrite question comes and a second
    // template is stored.
    EXPECT_TRUE(dlg->saveVorlage());
    EXPECT_EQ(prompter.count(), 0);
    EXPECT_EQ(logbook.alleVorlagen.Count(), 2);
}

TEST_F(VorlagenFixture, LoadingFromTheListFillsTheFields)
{
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), s("Firma"), s("Arbeit"), s("15"), true);
    logbook.alleVorlagen.Add(s("Arzt"), s("Haus"), s("Praxis"), s("Termin"), s("4"), false);
    auto dlg = openEditor();
    EXPECT_EQ(listOf(comboName(*dlg)), (QStringList { s("Arzt"), s("Büro") }));

    // A different name is typed first so that loading changes the name field. That change rebuilds
    // the list and drops both the selection and the loaded name.
    vorlagenname(*dlg)->setText(s("anders"));
    choose(*dlg, s("Büro"));
    EXPECT_EQ(vorlagenname(*dlg)->text(), s("Büro"));
    EXPECT_EQ(ankunftsort(*dlg)->text(), s("Firma"));
    EXPECT_EQ(fahrtzweck(*dlg)->text(), s("Arbeit"));
    EXPECT_EQ(entfernung(*dlg)->text(), s("15"));
    EXPECT_TRUE(optPrivat(*dlg, 0)->isChecked());
    EXPECT_EQ(comboName(*dlg)->currentIndex(), -1); // the name changed: list rebuilt
    EXPECT_EQ(dlg->loadedVorlagenName(), QString());

    // Choosing it again with its name already in the field keeps the selection.
    choose(*dlg, s("Büro"));
    // This time the name text does not change, so no rebuild follows and both the selection and
    // loadedVorlagenName stay.
    EXPECT_EQ(comboName(*dlg)->currentText(), s("Büro"));
    EXPECT_EQ(dlg->loadedVorlagenName(), s("Büro"));

    // Saving it unchanged keeps it private.
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Yes answers the overwrite question, since "Büro" exists; the private option loaded earlier
    // is saved back as true.
    EXPECT_TRUE(dlg->saveVorlage());
    EXPECT_TRUE(logbook.alleVorlagen.Item(s("Büro"))->bolPrivat());

    // Typing a name rebuilds the list without a selection.
    choose(*dlg, s("Arzt"));
    QTest::keyClicks(vorlagenname(*dlg), s("x"));
    EXPECT_EQ(comboName(*dlg)->currentIndex(), -1);
    EXPECT_EQ(dlg->loadedVorlagenName(), QString());
}

TEST_F(VorlagenFixture, DeletePaths)
{
    logbook.alleVorlagen.Add(s("Büro"), s("Haus"), s("Firma"), s("Arbeit"), s("15"), false);
    auto dlg = openEditor();

    // Empty name: the message, no question.
    Command3(*dlg)->click();
    expectInputError(s("Um eine Vorlage zu löschen, wählen Sie bitte zunächst eine\r\n"
                       "Vorlage aus der Liste der bestehenden Vorlagen aus."));
    EXPECT_EQ(dlg->focusWidget(), vorlagenname(*dlg));

    // No keeps template and fields.
    prompter.clear();
    // The prompter is cleared so the next count sees only the delete question.
    vorlagenname(*dlg)->setText(s("Büro"));
    abfahrtsort(*dlg)->setText(s("Haus"));
    prompter.queueAnswer(Prompter::Answer::No);
    // The question defaults to No. Answering No returns false and keeps both the template and the
    // typed fields.
    EXPECT_FALSE(dlg->deleteVorlage());
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(
        prompter.last().text, s("Sind Sie sicher, dass Sie diese Fahrtvorlage löschen möchten?"));
    EXPECT_EQ(prompter.last().title, s("Vorlage löschen"));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(logbook.alleVorlagen.vorlageExists(s("Büro")));
    EXPECT_EQ(abfahrtsort(*dlg)->text(), s("Haus"));
    EXPECT_FALSE(logbook.globalHasChanged);

    // A name that is no template: asked, nothing removed, fields cleared whatever the answer.
    vorlagenname(*dlg)->setText(s("Niemand"));
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(dlg->deleteVorlage());
    EXPECT_EQ(vorlagenname(*dlg)->text(), QString());
    EXPECT_EQ(abfahrtsort(*dlg)->text(), QString());
    EXPECT_EQ(logbook.alleVorlagen.Count(), 1);
    EXPECT_FALSE(logbook.globalHasChanged);

    // Yes removes it and sets the change flag.
    vorlagenname(*dlg)->setText(s("Büro"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(dlg->deleteVorlage());
    EXPECT_EQ(logbook.alleVorlagen.Count(), 0);
    // The list is rebuilt from the logbook, which is now empty.
    EXPECT_TRUE(comboName(*dlg)->count() == 0);
    EXPECT_TRUE(logbook.globalHasChanged);
}

TEST_F(VorlagenFixture, CharactersTheFileCannotHoldAreNamedBeforeSaving)
{
    auto dlg = openEditor();
    typeText(vorlagenname(*dlg), s("Büro 🚗"));
    QTest::mouseClick(optPrivat(*dlg, 1), Qt::LeftButton);
    typeText(abfahrtsort(*dlg), s("Łódź"));
    typeText(fahrtzweck(*dlg), s("Café ÿ"));
    prompter.queueAnswer(Prompter::Answer::No);
    // Return triggers the save. The name is checked first, and a No stops there: nothing is stored
    // and focus goes to the name field.
    QTest::keyClick(fahrtzweck(*dlg), Qt::Key_Return);
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        s("Das Zeichen „🚗“ im Feld Name der Vorlage kann in einer Rutavodatei nicht "
          "gespeichert werden und wird durch „?“ ersetzt.\r\n\r\nTrotzdem speichern?"));
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(logbook.alleVorlagen.Count(), 0);
    EXPECT_TRUE(vorlagenname(*dlg)->hasFocus());

    // Name corrected; the place is taken on Yes, then the purpose's "ÿ" is named on the way.
    vorlagenname(*dlg)->selectAll();
    // After selectAll the typed text replaces the old name, so the emoji is gone.
    typeText(vorlagenname(*dlg), s("Büro"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueAnswer(Prompter::Answer::Yes);
    QTest::mouseClick(Command1(*dlg), Qt::LeftButton);
    // Three prompts are expected: the refused one, then one for the place that lists each
    // character on its own line, then one for the purpose. Both Yes answers are used up, and the
    // empty ankunftsort asks nothing.
    ASSERT_EQ(prompter.count(), 3);
    EXPECT_EQ(prompter.asked()[1].text,
        s("Das Zeichen „Ł“ im Feld Abfahrtsort kann in einer Rutavodatei nicht gespeichert "
          "werden und wird durch „?“ ersetzt.\r\n"
          "Das Zeichen „ź“ im Feld Abfahrtsort kann in einer Rutavodatei nicht gespeichert "
          "werden und wird durch „?“ ersetzt.\r\n\r\nTrotzdem speichern?"));
    EXPECT_EQ(prompter.last().text,
        s("Das Zeichen „ÿ“ im Feld Fahrtzweck kann in einer Rutavodatei nicht gespeichert "
          "werden und wird durch „\"“ ersetzt.\r\n\r\nTrotzdem speichern?"));
    ASSERT_TRUE(logbook.alleVorlagen.vorlageExists(s("Büro")));
    // Only ÿ is replaced; é is kept.
    EXPECT_EQ(logbook.alleVorlagen.Item(s("Büro"))->zweck(), s("Café \""));
}

// Names that the file would make one are one template: the second asks to overwrite the first,
// and the logbook saves and opens again.
TEST_F(VorlagenFixture, NamesTheFileWouldMakeOneAreOneTemplate)
{
    const struct
    {
        // In each case the two names convert to the same stored form, given in stored.
        const char *first, *second, *stored;
    } cases[] = {
        { "Łódź Tour", "Żódź Tour", "?ód? Tour" },
        { "🚗 Büro", "🏠 Büro", "? Büro" },
        { "X|Y", "X,Y", "X,Y" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        // The fixture's logbook lives through all cases, so templates from the previous case are
        // removed first. Remove(1) takes the first of the 1-based items.
        while (logbook.alleVorlagen.Count() > 0)
            logbook.alleVorlagen.Remove(1);
        prompter.clear();
        auto dlg = openEditor();
        // Queues one Yes for each question the save should ask: the character question when
        // unstorable finds anything in the name, then the overwrite question. The order matters
        // because answers are handed out in the order they were queued.
        auto saveAs = [&](const char *name, const char *zweck, bool overwrite) {
            vorlagenname(*dlg)->setFocus();
            typeText(vorlagenname(*dlg), s(name));
            typeText(fahrtzweck(*dlg), s(zweck));
            if (!FileCharacters::unstorable(s(name)).isEmpty())
                prompter.queueAnswer(Prompter::Answer::Yes);
            if (overwrite)
                prompter.queueAnswer(Prompter::Answer::Yes);
            QTest::mouseClick(Command1(*dlg), Qt::LeftButton);
        };
        saveAs(c.first, "Erste", false);
        // Only one question follows the first save, since every first name holds an unstorable
        // character and nothing exists yet to overwrite.
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_TRUE(prompter.last().text.contains(s(" im Feld Name der Vorlage ")))
            << prompter.last().text.toStdString();
        EXPECT_EQ(logbook.alleVorlagen.getVorlagenNamen(), QStringList { s(c.stored) });

        saveAs(c.second, "Zweite", true);
        // The overwrite question names the stored form, so the lookup happens after conversion.
        // The stored name stays and only the purpose is replaced.
        EXPECT_EQ(prompter.last().text,
            s("Es ist bereits eine Vorlage mit dem Namen '%1' gespeichert.\r\n\r\n"
              "Soll die bestehende Vorlage überschrieben werden?")
                .arg(s(c.stored)));
        EXPECT_EQ(logbook.alleVorlagen.getVorlagenNamen(), QStringList { s(c.stored) });
        EXPECT_EQ(logbook.alleVorlagen.Item(1)->zweck(), s("Zweite"));

        // The save and the read go through a temporary directory that is removed together with
        // dir. Reading the file back must still give a single name.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"buch.rtq"_s);
        const Result saved = modFiles::saveFile(logbook, path, false);
        ASSERT_TRUE(saved) << saved.message().toStdString();
        modFiles::LogbookData back;
        const Result read = modFiles::readLogbookFile(path, back);
        ASSERT_TRUE(read) << read.message().toStdString();
        EXPECT_EQ(back.alleVorlagen.getVorlagenNamen(), QStringList { s(c.stored) });
    }
}
