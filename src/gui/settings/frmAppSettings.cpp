/*
 * Modal dialog for the application settings kept as string members of the open logbook. The
 * members hold "true"/"false" flags and a purpose mode of "0", "1" or "2", and the dialog shows
 * them as radio-button groups and one checkbox. loadControls maps the members onto button IDs when
 * the dialog is built. On OK, storeControls maps the IDs back, the logbook's listener, if any, is
 * asked to re-sort the trip grid, and the settings file is written. The dialog closes even when
 * the write fails.
 */
#include "settings/frmAppSettings.h"

#include "common/Prompter.h"
#include "model/LogbookListener.h"
#include "model/OpenLogbook.h"
#include "settings/AppSettingsFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString yesNo(bool on)
{
    // These exact strings are what storeControls writes into the setting members.
    return on ? u"true"_s : u"false"_s;
}

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Adds the options in index order, top to bottom, unless `ids` gives another order.
QButtonGroup *addOptions(const QString &name, const QStringList &captions, const QList<int> &ids,
    QVBoxLayout *layout, QWidget *parent)
{
    // Buttons are added in caption order. ids[i] becomes the group ID of the i-th button and the
    // suffix of its object name, so ids must be at least as long as captions. For example, the
    // captions "geschäftlich"/"privat" with ids {1, 0} give optPrivat_1 and optPrivat_0.
    auto *group = new QButtonGroup(parent);
    group->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions.at(i), parent);
        option->setObjectName(u"%1_%2"_s.arg(name).arg(ids.at(i)));
        group->addButton(option, ids.at(i));
        layout->addWidget(option);
    }
    return group;
}

// The new layout is returned through the out-parameter. The callers then use its parentWidget, the
// group box, as the parent for the widgets they add to it.
QGroupBox *frame(const QString &caption, QWidget *parent, QVBoxLayout **layout)
{
    auto *box = new QGroupBox(caption, parent);
    *layout = new QVBoxLayout(box);
    return box;
}

} // namespace

frmAppSettings::frmAppSettings(
    OpenLogbook &logbook, Prompter &prompter, const QString &settingsFilePath, QWidget *parent)
    : PlainDialog(parent)
    , m_logbook(logbook)
    , m_prompter(prompter)
    , m_settingsFilePath(settingsFilePath)
{
    setObjectName(u"frmAppSettings"_s);
    setWindowTitle(u"Einstellungen"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    QVBoxLayout *inner = nullptr;

    layout->addWidget(frame(u"Bei Öffnen des Rutavoes"_s, this, &inner));
    optOpenLastFile = addOptions(u"optOpenLastFile"_s,
        { u"zuletzt geöffnete Rutavodatei öffnen"_s, u"neue, leere Rutavodatei erstellen"_s },
        { 0, 1 }, inner, inner->parentWidget());

    layout->addWidget(
        frame(u"Bei Eingabe einer neuen Fahrt ist automatisch vorausgewählt"_s, this, &inner));
    optPrivat = addOptions(
        u"optPrivat"_s, { u"geschäftlich"_s, u"privat"_s }, { 1, 0 }, inner, inner->parentWidget());

    layout->addWidget(frame(u"Bei Eingabe von neuen Fahrten ist die"_s, this, &inner));
    chkEnterTime
        = new QCheckBox(u"Eingabe der Uhrzeit nicht erforderlich"_s, inner->parentWidget());
    chkEnterTime->setObjectName(u"chkEnterTime"_s);
    inner->addWidget(chkEnterTime);
    auto *explanationHeading = new QLabel(u"Erläuterung:"_s, inner->parentWidget());
    QFont bold = explanationHeading->font();
    bold.setBold(true);
    explanationHeading->setFont(bold);
    inner->addWidget(explanationHeading);
    inner->addWidget(wrappedLabel(
        u"Ist diese Einstellung aktiviert, so muss bei Eingabe einer neuen Fahrt lediglich das "
        u"Datum, nicht jedoch die Uhrzeit angegeben werden. Die Uhrzeiten erscheinen in diesem "
        u"Fall auch nicht auf dem Ausdruck! Wir empfehlen, die Uhrzeiten mitzuführen und somit "
        u"diese Einstellung deaktiviert zu lassen."_s,
        inner->parentWidget()));

    layout->addWidget(frame(u"Fahrten sortieren"_s, this, &inner));
    optSortAscending = addOptions(u"optSortAscending"_s,
        { u"absteigend, jüngstes Datum ganz oben"_s, u"aufsteigend, ältestes Datum ganz oben"_s },
        { 0, 1 }, inner, inner->parentWidget());

    layout->addWidget(frame(u"Rückfahrten"_s, this, &inner));
    inner->addWidget(wrappedLabel(u"Bei Anlegen einer neuen Fahrt, soll bei Klick auf den Button  "
                                  u"\"Ok + Rückfahrt\" für die Rückfahrt:"_s,
        inner->parentWidget()));
    optAddZweck = addOptions(u"optAddZweck"_s,
        { u"Der Inhalt von Feld \"Zweck\" ebenfalls übernommen werden, ergänzt um den Zusatz "
          u"\"(Rückfahrt)\""_s,
            u"Der Inhalt von Feld \"Zweck\" ebenfalls übernommen werden, jedoch ohne Zusatz."_s,
            u"Der Inhalt von Feld \"Zweck\" leer sein."_s },
        { 0, 1, 2 }, inner, inner->parentWidget());

    Command2 = addButton(u"&Ok"_s, u"Command2"_s);
    Command1 = addButton(u"&Abbrechen"_s, u"Command1"_s);
    connect(Command2, &QPushButton::clicked, this, &frmAppSettings::okClicked);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttonRow({ Command2 }, { Command1 }));

    layout->setSizeConstraint(QLayout::SetFixedSize);
    loadControls();
}

void frmAppSettings::loadControls()
{
    const OpenLogbook &lb = m_logbook;
    // The ID follows the same meaning used in storeControls. For example, an "on" flag for not
    // opening the last file checks ID 1, the "new, empty file" option.
    optOpenLastFile->button(OpenLogbook::isOn(lb.settingsDoNotOpenLastFileOnLoad) ? 1 : 0)
        ->setChecked(true);
    // The IDs are reversed here: the flag being on selects ID 0, the "privat" option, which is
    // listed second.
    optPrivat->button(OpenLogbook::isOn(lb.settingsNewEntryPrivateActive) ? 0 : 1)
        ->setChecked(true);
    chkEnterTime->setChecked(OpenLogbook::isOn(lb.settingsSuppressEnterTime));
    optSortAscending->button(OpenLogbook::isOn(lb.settingsSortOrderAscending) ? 1 : 0)
        ->setChecked(true);
    const QString &zweck = lb.settingsNewRueckfahrtAddZweckType;
    // Only "1" and "2" are recognised. An empty string or any other text falls back to option 0,
    // the purpose with the return-trip suffix.
    const int zweckIndex = zweck == u"1"_s ? 1 : zweck == u"2"_s ? 2 : 0;
    optAddZweck->button(zweckIndex)->setChecked(true);
}

void frmAppSettings::storeControls()
{
    OpenLogbook &lb = m_logbook;
    // Each flag is derived from the checked ID. If a group had nothing checked, checkedId would be
    // -1, which compares unequal to every ID here and so yields "false".
    lb.settingsDoNotOpenLastFileOnLoad = yesNo(optOpenLastFile->checkedId() == 1);
    lb.settingsNewEntryPrivateActive = yesNo(optPrivat->checkedId() == 0);
    lb.settingsSuppressEnterTime = yesNo(chkEnterTime->isChecked());
    lb.settingsSortOrderAscending = yesNo(optSortAscending->checkedId() == 1);
    // The max turns a missing selection (-1) into "0", the same default that loadControls uses.
    lb.settingsNewRueckfahrtAddZweckType = QString::number(std::max(0, optAddZweck->checkedId()));
}

void frmAppSettings::okClicked()
{
    // The controls are stored before the re-sort, so the grid sorts by the newly chosen order. A
    // logbook without a listener skips the re-sort.
    storeControls();
    if (LogbookListener *listener = m_logbook.listener())
        listener->fahrtenGridSort();
    const Result saved = AppSettingsFile(m_settingsFilePath).saveAppSettings(m_logbook);
    // The settings stay in effect for this run even when the file cannot be written.
    if (!saved.ok()) {
        QString text = u"Die Einstellungen konnten nicht gespeichert werden."_s;
        // The file's own message is added after a blank line only when it has any text.
        if (!saved.message().isEmpty())
            text += u"\r\n\r\n"_s + saved.message();
        m_prompter.message(text, u"Fehler"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
    }
    // The dialog is accepted on every path, including after a failed save.
    accept();
}
