/*
 * Runs the trip template editor. Choosing a name in the combo loads that template into the fields.
 * "Speichern" checks the fields and adds them to logbook.alleVorlagen under the typed name, and
 * "Löschen" removes the template of the typed name. m_loadedVorlagenName holds the combo entry
 * last loaded, so choosing it again does not overwrite edits; typing in the name field forgets it
 * and rebuilds the list. A save or delete ends by emptying the form through resetVorlageFields,
 * except when a save check fails or the user declines to delete an existing template.
 */
#include "entry/frmFahrtVorlagen.h"

#include "common/FileCharacters.h"
#include "common/Prompter.h"
#include "model/OpenLogbook.h"
#include "widgets/modTools.h"

#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Sets the widget's objectName and hands the widget back, so each field is created, named and
// stored in one expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// The title bar carries only a close button, with a fixed-size hint; the form starts empty, with
// the template list already filled by resetVorlageFields.
frmFahrtVorlagen::frmFahrtVorlagen(OpenLogbook &logbook, Prompter &prompter, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_logbook(logbook)
    , m_prompter(prompter)
{
    buildUi();
    resetVorlageFields();
}

void frmFahrtVorlagen::buildUi()
{
    setWindowTitle(QStringLiteral("Fahrtvorlagen"));
    // autoFillBackground is needed for the palette's white Window colour to be painted behind the
    // form.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    comboName = named(new QComboBox(this), "comboName");
    comboName->setEditable(false);

    auto *frame = new QGroupBox(QStringLiteral("Vorlage"), this);
    // The group box title is bold. Child widgets take the group box font, so the fields sit on an
    // inner widget that is set back to normal weight.
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    auto *inner = new QWidget(frame);
    QFont normal = bold;
    normal.setBold(false);
    inner->setFont(normal);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(6, 4, 6, 6);
    frameLayout->addWidget(inner);

    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(0, 0, 0, 0);
    vorlagenname = named(new QLineEdit(inner), "vorlagenname");
    grid->addWidget(new QLabel(QStringLiteral("Name der Vorlage"), inner), 0, 0);
    grid->addWidget(vorlagenname, 0, 1);

    // The group ids 0 and 1 match the optPrivat indices, 0 "privat" and 1 "geschäftlich".
    m_privatGroup = new QButtonGroup(this);
    auto *privatRow = new QHBoxLayout;
    optPrivat[0] = named(new QRadioButton(QStringLiteral("privat"), inner), "optPrivat_0");
    optPrivat[1] = named(new QRadioButton(QStringLiteral("geschäftlich"), inner), "optPrivat_1");
    for (int i = 0; i < 2; ++i) {
        m_privatGroup->addButton(optPrivat[static_cast<size_t>(i)], i);
        privatRow->addWidget(optPrivat[static_cast<size_t>(i)]);
    }
    privatRow->addStretch();
    grid->addLayout(privatRow, 1, 1);

    abfahrtsort = named(new QLineEdit(inner), "abfahrtsort");
    ankunftsort = named(new QLineEdit(inner), "ankunftsort");
    fahrtzweck = named(new QLineEdit(inner), "fahrtzweck");
    grid->addWidget(new QLabel(QStringLiteral("Abfahrtsort"), inner), 2, 0);
    grid->addWidget(abfahrtsort, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ankunftsort"), inner), 3, 0);
    grid->addWidget(ankunftsort, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fahrtzweck"), inner), 4, 0);
    grid->addWidget(fahrtzweck, 4, 1);

    entfernung = named(new QLineEdit(inner), "entfernung");
    entfernung->setMaximumWidth(70);
    // No key filter: a typed comma or letter stays visible and is refused on saving.
    auto *kmRow = new QHBoxLayout;
    kmRow->addWidget(entfernung);
    kmRow->addWidget(new QLabel(QStringLiteral("km"), inner));
    kmRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Entfernung"), inner), 5, 0);
    grid->addLayout(kmRow, 5, 1);

    Command1 = named(new QPushButton(QStringLiteral("&Speichern"), this), "Command1");
    Command3 = named(new QPushButton(QStringLiteral("Löschen"), this), "Command3");
    Command2 = named(new QPushButton(QStringLiteral("S&chliessen"), this), "Command2");
    // No button turns into the default when it gets focus; Speichern is the only default button,
    // so Enter in any field saves.
    for (QPushButton *b : { Command1, Command3, Command2 })
        b->setAutoDefault(false);
    Command1->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(Command2);

    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Bestehende Vorlagen"), this));
    top->addWidget(comboName);
    top->addWidget(frame);
    top->addLayout(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
    for (QLineEdit *field : { vorlagenname, abfahrtsort, ankunftsort, fahrtzweck })
        field->setMinimumWidth(220);

    connect(comboName, &QComboBox::textActivated, this, &frmFahrtVorlagen::loadVorlage);
    modTools::reportCutInput(m_prompter, vorlagenname, QStringLiteral("Name der Vorlage"));
    modTools::reportCutInput(m_prompter, abfahrtsort, QStringLiteral("Abfahrtsort"));
    modTools::reportCutInput(m_prompter, ankunftsort, QStringLiteral("Ankunftsort"));
    modTools::reportCutInput(m_prompter, fahrtzweck, QStringLiteral("Fahrtzweck"));
    modTools::reportCutInput(m_prompter, entfernung, QStringLiteral("Entfernung"));
    // Typing a name forgets which template was loaded and rebuilds the list with no entry
    // selected, so choosing any entry afterwards, even the one loaded before, loads it again.
    connect(vorlagenname, &QLineEdit::textChanged, this, [this] {
        m_loadedVorlagenName.clear();
        fillComboName();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { saveVorlage(); });
    connect(Command3, &QPushButton::clicked, this, [this] { deleteVorlage(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFahrtVorlagen::fillComboName()
{
    // Names are ordered by German collation, ignoring case, so an umlaut sorts with its base
    // letter. stable_sort keeps names the collator finds equal in the order getVorlagenNamen gave
    // them.
    QStringList names = m_logbook.alleVorlagen.getVorlagenNamen();
    QCollator collator { QLocale(QLocale::German, QLocale::Germany) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
        [&collator](const QString &a, const QString &b) { return collator(a, b); });
    // Signals are blocked while the list is rebuilt, and the list ends with no current entry.
    const QSignalBlocker block(comboName);
    comboName->clear();
    comboName->addItems(names);
    comboName->setCurrentIndex(-1);
}

void frmFahrtVorlagen::clearPrivat()
{
    // An exclusive group never lets the last checked button go by itself.
    m_privatGroup->setExclusive(false);
    for (QRadioButton *b : optPrivat)
        b->setChecked(false);
    m_privatGroup->setExclusive(true);
}

void frmFahrtVorlagen::resetVorlageFields()
{
    fillComboName();
    for (QLineEdit *field : { abfahrtsort, ankunftsort, entfernung, fahrtzweck, vorlagenname })
        modTools::clearToInputLimit(field);
    clearPrivat();
    // This is cleared here directly rather than left to the name field's textChanged handler,
    // which runs only when that text actually changes.
    m_loadedVorlagenName.clear();
}

void frmFahrtVorlagen::loadVorlage(const QString &name)
{
    // Choosing the entry that is already loaded does nothing, so edits made since then to places,
    // purpose or distance are kept.
    if (name == m_loadedVorlagenName)
        return;
    const FahrtVorlage *v = m_logbook.alleVorlagen.Item(name);
    // An unknown name leaves the fields as they are.
    if (!v)
        return;
    const FahrtVorlage vorlage = *v;
    modTools::setTextWhole(vorlagenname, vorlage.vorlagenID());
    modTools::setTextWhole(abfahrtsort, vorlage.abfahrtsort());
    modTools::setTextWhole(ankunftsort, vorlage.ankunftsort());
    modTools::setTextWhole(entfernung, vorlage.entfernung());
    modTools::setTextWhole(fahrtzweck, vorlage.zweck());
    // bolPrivat true checks "privat" (index 0) and false checks "geschäftlich"; the exclusive
    // group unchecks the other button.
    optPrivat[vorlage.bolPrivat() ? 0 : 1]->setChecked(true);
    // This is empty when the combo shows no current entry, so a later choice is not skipped by the
    // check at the top.
    m_loadedVorlagenName = comboName->currentIndex() >= 0 ? comboName->currentText() : QString();
}

bool frmFahrtVorlagen::checkVorlageInput()
{
    // The name is checked first; the other checks run only once it is set.
    if (!modTools::checkTextNotEmpty(m_prompter, vorlagenname,
            QStringLiteral("Bitte geben Sie einen Namen für die Vorlage an,\r\n"
                           "unter dem die Vorlage gespeichert werden soll.")))
        return false;
    // An empty distance is allowed. A typed distance must be a whole number, and only then is the
    // limit checked: "12,5" fails the first check and the limit is never tested.
    bool distanceOk = true;
    if (!entfernung->text().isEmpty()) {
        distanceOk
            = modTools::checkTextWholeNumber(m_prompter, entfernung,
                  QStringLiteral("Bitte geben Sie als Wert für die Entfernung eine ganze Zahl ohne "
                                 "Kommastellen an."))
            && modTools::checkDistanceLimit(m_prompter, entfernung);
    }
    // Any one of the four fields is enough, and a typed distance counts as filled, so its check
    // result decides. With all four empty, for example only the name "Büro", the error below is
    // shown and focus goes to Abfahrtsort.
    if (!abfahrtsort->text().isEmpty() || !ankunftsort->text().isEmpty()
        || !fahrtzweck->text().isEmpty() || !entfernung->text().isEmpty())
        return distanceOk;
    modTools::showInputError(m_prompter,
        QStringLiteral("Bitte geben Sie mindestens einen Eintrag für die "
                       "Vorlage ein."));
    abfahrtsort->setFocus();
    return false;
}

bool frmFahrtVorlagen::confirmStorableInput()
{
    // The name and the three place and purpose texts are handed to modTools::confirmStorable with
    // their labels; the distance is not among them.
    return modTools::confirmStorable(m_prompter,
        { { QStringLiteral("Name der Vorlage"), vorlagenname },
            { QStringLiteral("Abfahrtsort"), abfahrtsort },
            { QStringLiteral("Ankunftsort"), ankunftsort },
            { QStringLiteral("Fahrtzweck"), fahrtzweck } });
}

bool frmFahrtVorlagen::confirmOverwrite()
{
    // Names are compared as the file holds them: "Łódź" and "Żódź" are both "?ód?" there.
    const QString name = FileCharacters::asStored(vorlagenname->text());
    // When no template has the stored form of the name, the save goes ahead without a question.
    if (!m_logbook.alleVorlagen.vorlageExists(name))
        return true;
    // Only Yes lets the save go on; No ends it with the fields untouched.
    return m_prompter.message(QStringLiteral("Es ist bereits eine Vorlage mit dem Namen '%1' "
                                             "gespeichert.\r\n\r\n"
                                             "Soll die bestehende Vorlage überschrieben werden?")
                                  .arg(name),
               QStringLiteral("Bestehende Vorlage überschreiben?"), Prompter::Icon::Question,
               Prompter::Buttons::YesNo)
        == Prompter::Answer::Yes;
}

bool frmFahrtVorlagen::saveVorlage()
{
    // Each step can stop the save, in this order: input rules, then the storable check, then the
    // overwrite question. The user is asked about overwriting only for input that has passed both
    // earlier steps.
    if (!checkVorlageInput() || !confirmStorableInput() || !confirmOverwrite())
        return false;
    // The texts go in as typed. With neither radio button checked, the template is stored as not
    // private.
    m_logbook.alleVorlagen.Add(vorlagenname->text(), abfahrtsort->text(), ankunftsort->text(),
        fahrtzweck->text(), entfernung->text(), optPrivat[0]->isChecked());
    // After the logbook is marked as modified, the form is emptied and the list is rebuilt from
    // alleVorlagen.
    m_logbook.globalHasChanged = true;
    resetVorlageFields();
    return true;
}

bool frmFahrtVorlagen::deleteVorlage()
{
    if (!modTools::checkTextNotEmpty(m_prompter, vorlagenname,
            QStringLiteral("Um eine Vorlage zu löschen, wählen Sie bitte zunächst eine\r\n"
                           "Vorlage aus der Liste der bestehenden Vorlagen aus.")))
        return false;
    // The question comes before the existence check, so it is asked for any typed name. For a name
    // with no template the answer is not used; the form is reset and false is returned.
    const Prompter::Answer answer = m_prompter.message(
        QStringLiteral("Sind Sie sicher, dass Sie diese Fahrtvorlage löschen möchten?"),
        QStringLiteral("Vorlage löschen"), Prompter::Icon::Warning,
        Prompter::Buttons::YesNoDefaultNo);
    bool removed = false;
    const QString name = FileCharacters::asStored(vorlagenname->text());
    if (m_logbook.alleVorlagen.vorlageExists(name)) {
        // If the user declines to delete an existing template, the method returns with the fields
        // kept.
        if (answer != Prompter::Answer::Yes)
            return false;
        removed = m_logbook.alleVorlagen.Remove(name);
        m_loadedVorlagenName.clear();
        // Only an actual removal marks the logbook as changed and makes the method return true.
        if (removed)
            m_logbook.globalHasChanged = true;
    }
    resetVorlageFields();
    return removed;
}
