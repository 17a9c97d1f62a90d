/*
 * Builds a modal dialog with two framed tables of line edits, one for the logbook's diePerson and
 * one for its dasKFZ, and fills them from those records on construction. okClicked runs a fixed
 * chain: a range check of the starting reading, then modTools::confirmStorable over
 * m_labelledFields, then storeFields, whose result decides whether globalHasChanged is set, then a
 * status bar refresh and accept. Any step that refuses returns early, leaving the dialog open and
 * the records untouched.
 */
#include "settings/frmPersonKFZ.h"

#include "common/Prompter.h"
#include "common/WholeKm.h"
#include "model/LogbookListener.h"
#include "model/OpenLogbook.h"
#include "widgets/NumberKeyFilter.h"
#include "widgets/modTools.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One table line of a frame: the caption for column 0 and the edit for column 1. The dialog
// creates the edit, and the grid reparents it into the frame when it takes it.
struct Row
{
    QString caption;
    QLineEdit *field;
};

// Lays the rows out top to bottom. Column 0 gets at least labelWidth, so frames given the same
// width line their fields up, and column 1 takes all spare width.
QGroupBox *makeFrame(
    const QString &caption, const QList<Row> &rows, int labelWidth, QWidget *parent)
{
    auto *frame = new QGroupBox(caption, parent);
    auto *grid = new QGridLayout(frame);
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    int r = 0;
    for (const Row &row : rows) {
        auto *label = new QLabel(row.caption, frame);
        grid->addWidget(label, r, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(row.field, r, 1);
        ++r;
    }
    return frame;
}

} // namespace

frmPersonKFZ::frmPersonKFZ(OpenLogbook &logbook, Prompter &prompter, QWidget *parent)
    : PlainDialog(parent)
    , m_logbook(logbook)
    , m_prompter(prompter)
{
    setObjectName(u"frmPersonKFZ"_s);
    setWindowTitle(u"Rutavoführer und Fahrzeugdaten"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto field = [this](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        return edit;
    };
    firma = field(u"firma"_s);
    vorname = field(u"vorname"_s);
    nachname = field(u"nachname"_s);
    plz = field(u"plz"_s);
    ort = field(u"ort"_s);
    land = field(u"land"_s);
    telefon = field(u"telefon"_s);
    kennzeichen = field(u"kennzeichen"_s);
    anfangsKM = field(u"anfangsKM"_s);
    zulassungsdatum = field(u"zulassungsdatum"_s);
    ausstellungsbehoerde = field(u"ausstellungsbehoerde"_s);
    ausgestelltAm = field(u"ausgestelltAm"_s);

    // Wide enough for six digits at the current font, plus 16 pixels.
    plz->setMaximumWidth(plz->fontMetrics().horizontalAdvance(u"000000"_s) + 16);
    NumberKeyFilter::installOn(anfangsKM);

    const QList<Row> person = {
        { u"Firma"_s, firma },
        { u"Vorname"_s, vorname },
        { u"Nachname"_s, nachname },
        { u"PLZ"_s, plz },
        { u"Ort"_s, ort },
        { u"Land"_s, land },
        { u"Telefonnummer"_s, telefon },
    };
    const QList<Row> vehicle = {
        { u"Amtl. Kennzeichen"_s, kennzeichen },
        { u"Kilometerstand Beginn"_s, anfangsKM },
        { u"Datum der Zulassung"_s, zulassungsdatum },
        { u"Ausstellungsbehörde"_s, ausstellungsbehoerde },
        { u"Datum der Ausstellung"_s, ausgestelltAm },
    };
    // One label column width for both frames, so that all fields start at the same x.
    int labelWidth = 0;
    // Measures every caption of both tables with the dialog's font. The same pass fills
    // m_labelledFields, so it lists the person fields first and then the vehicle fields.
    for (const auto &rows : { person, vehicle }) {
        for (const Row &row : rows) {
            labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(row.caption));
            m_labelledFields.append({ row.caption, row.field });
        }
    }

    Command1 = addButton(u"&Ok"_s, u"Command1"_s);
    Command2 = addButton(u"&Abbrechen"_s, u"Command2"_s);
    // Ok runs the checks of okClicked, while Abbrechen rejects without reading any field.
    connect(Command1, &QPushButton::clicked, this, &frmPersonKFZ::okClicked);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeFrame(u"Rutavoführer"_s, person, labelWidth, this));
    layout->addWidget(makeFrame(u"Fahrzeugdaten"_s, vehicle, labelWidth, this));
    layout->addLayout(buttonRow({ Command1 }, { Command2 }));

    // Tab order follows the table of fields, then the buttons.
    QWidget *previous = nullptr;
    // Each setTabOrder call links one widget to the next, so the loop chains the twelve fields and
    // then the two buttons.
    for (QWidget *w : std::initializer_list<QWidget *> { firma, vorname, nachname, plz, ort, land,
             telefon, kennzeichen, anfangsKM, zulassungsdatum, ausstellungsbehoerde, ausgestelltAm,
             Command1, Command2 }) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    // Gives the field column at least 320 pixels beyond the widest caption.
    setMinimumWidth(labelWidth + 320);
    loadFields();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    firma->setFocus();
}

void frmPersonKFZ::loadFields()
{
    const Person &p = m_logbook.diePerson;
    const KFZ &k = m_logbook.dasKFZ;
    firma->setText(p.firma());
    vorname->setText(p.vorname());
    nachname->setText(p.nachname());
    plz->setText(p.plz());
    ort->setText(p.ort());
    land->setText(p.land());
    telefon->setText(p.telefon());
    kennzeichen->setText(k.kennzeichen());
    anfangsKM->setText(k.anfangsKM());
    zulassungsdatum->setText(k.zulassungsdatum());
    ausstellungsbehoerde->setText(k.ausstellungsbehoerde());
    ausgestelltAm->setText(k.ausgestelltAm());
}

// Writes all twelve edits back, whether or not they differ. take compares each record value with
// the edit text before its setter runs. Example: firma "A" against edit "A" leaves changed false,
// vorname "B" against edit "C" sets it, and it then stays true even when later fields match. The
// comparison is exact, so an added trailing blank also counts as a change.
bool frmPersonKFZ::storeFields()
{
    Person &p = m_logbook.diePerson;
    KFZ &k = m_logbook.dasKFZ;
    bool changed = false;
    auto take = [&changed](const QString &old, const QLineEdit *edit) {
        if (old != edit->text())
            changed = true;
        return edit->text();
    };
    p.setFirma(take(p.firma(), firma));
    p.setVorname(take(p.vorname(), vorname));
    p.setNachname(take(p.nachname(), nachname));
    p.setPlz(take(p.plz(), plz));
    p.setOrt(take(p.ort(), ort));
    p.setLand(take(p.land(), land));
    p.setTelefon(take(p.telefon(), telefon));
    k.setKennzeichen(take(k.kennzeichen(), kennzeichen));
    k.setAnfangsKM(take(k.anfangsKM(), anfangsKM));
    k.setZulassungsdatum(take(k.zulassungsdatum(), zulassungsdatum));
    k.setAusstellungsbehoerde(take(k.ausstellungsbehoerde(), ausstellungsbehoerde));
    k.setAusgestelltAm(take(k.ausgestelltAm(), ausgestelltAm));
    return changed;
}

void frmPersonKFZ::okClicked()
{
    // Readings beyond a distance's limit print as figures no one can check; a file that
    // already holds one keeps it until the field is changed.
    const QString reading = anfangsKM->text().trimmed();
    if (reading != m_logbook.dasKFZ.anfangsKM().trimmed() && !reading.isEmpty()) {
        // WholeKm::rounded gives no value for text it cannot read, and then this check is skipped.
        // The length test comes before toInt because QString::toInt yields 0 for a figure too
        // large for int, such as 9999999999, which would otherwise pass the upper bound.
        const std::optional<WholeKm::Number> km = WholeKm::rounded(reading);
        // Text that is no number stays the print check's to name, as before.
        if (km
            && (km->isNegative() || km->toString().size() > 9
                || km->toString().toInt() > WholeKm::kMaxDistance)) {
            m_prompter.message(u"Der Kilometerstand Beginn muss eine Zahl von 0 bis %1 km "
                               u"sein.\r\n\r\nBitte korrigieren Sie den Kilometerstand."_s.arg(
                                   WholeKm::kMaxDistance),
                u"Kilometerstand Beginn"_s, Prompter::Icon::Information);
            // Puts the refused reading under the cursor for retyping; the return leaves every
            // record unchanged.
            anfangsKM->setFocus();
            anfangsKM->selectAll();
            return;
        }
    }
    // When the user chooses to go back, nothing is stored and the dialog stays open.
    if (!modTools::confirmStorable(m_prompter, m_labelledFields))
        return;
    // Keeper and vehicle data belong to the file, so a change must lead to the save question.
    if (storeFields())
        m_logbook.globalHasChanged = true;
    // The listener may be absent. The status bar is refreshed even when no field changed.
    if (LogbookListener *listener = m_logbook.listener())
        listener->updateStatusBar();
    accept();
}
