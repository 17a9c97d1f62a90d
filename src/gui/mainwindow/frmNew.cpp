/*
 * Builds the new-logbook dialog in either form. Both forms share one frame of texts and two mode
 * headings; the form decides only which widgets show, the title and the buttons. In the choice
 * form the "&Neues Rutavo" button runs applyChoice, which writes the chosen mode into the
 * logbook's settings and records it for chosenProfModus(). The explanation form only shows the
 * texts and closes with Ok, leaving the logbook untouched.
 */
#include "mainwindow/frmNew.h"

#include "model/OpenLogbook.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A word-wrapped label that shows `text` literally, so no part of it is read as rich text; `name`
// becomes its objectName.
QLabel *textLabel(const QString &text, QWidget *parent, const QString &name = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// One bold heading line; in the choice form an option of the same text covers it.
QRadioButton *addModeHeading(QVBoxLayout *inner, QWidget *box, bool explanation,
    const QString &optionText, const QString &headingText, const QString &name)
{
    // Label and option share grid cell 0,0 and only one of them is visible, so both forms keep the
    // same line height. The option is created and returned in the explanation form too, where it
    // stays hidden, so the group and focus code below work for both forms.
    auto *cell = new QWidget(box);
    auto *grid = new QGridLayout(cell);
    grid->setContentsMargins(0, 8, 0, 0);
    auto *label = new QLabel(headingText, cell);
    label->setObjectName(u"lbl"_s + name);
    auto *option = new QRadioButton(optionText, cell);
    option->setObjectName(u"opt"_s + name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    option->setFont(bold);
    grid->addWidget(label, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(option, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    label->setVisible(explanation);
    option->setVisible(!explanation);
    inner->addWidget(cell);
    return option;
}

} // namespace

frmNew::frmNew(OpenLogbook &logbook, Form form, QWidget *parent)
    : PlainDialog(parent)
    , m_logbook(logbook)
{
    const bool explanation = form == Form::Explanation;
    setObjectName(u"frmNew"_s);
    // No context-help button and no resizing; together with the fixed size constraint below, the
    // dialog keeps the size of its contents.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // The explanation form is titled like the mode panel of the status bar.
    setWindowTitle(explanation ? (logbook.dieEinstellungen.profModus() ? u"Modus: Professionell"_s
                                                                       : u"Modus: Standard"_s)
                               : u"Neues Rutavo erstellen"_s);

    QGroupBox *box = buildModeFrame(explanation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buildButtons(explanation));

    // The frame is 84 widths of an 'x' wide, so the wrapped texts break alike for any font; with
    // an 'x' of 7 pixels it is 588 pixels. SetFixedSize then fits the dialog to frame and buttons.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 84);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    (explanation ? static_cast<QWidget *>(cmdCancel) : optStandard)->setFocus();
}

QGroupBox *frmNew::buildModeFrame(bool explanation)
{
    auto *box = new QGroupBox(explanation ? u"Modus"_s : u"Neues Rutavo"_s, this);
    box->setObjectName(u"Frame1"_s);
    auto *inner = new QVBoxLayout(box);

    inner->addWidget(textLabel(explanation
            ? u"Der Modus bestimmt, welche Möglichkeiten Sie beim Bearbeiten der Fahrten haben. "
              u"Eine nachträgliche Änderung des Modus ist nicht möglich. Folgende Einstellungen "
              u"sind möglich:"_s
            : u"Bitte wählen Sie aus, ob für das neue Rutavo der Standardmodus oder der "
              u"professionelle Modus angewendet werden soll. Eine nachträgliche Änderung des "
              u"Modus ist nicht möglich."_s,
        box, u"lblIntro"_s));

    optStandard = addModeHeading(
        inner, box, explanation, u"Standardmodus"_s, u"Standarmodus"_s, u"Standard"_s);
    inner->addWidget(textLabel(
        u"Im Standardmodus stehen Ihnen alle Funktionen des Rutavos zur Verfügung. Gelöschte "
        u"Fahrten werden auch tatsächlich aus der Übersicht der Fahrten gelöscht und erscheinen "
        u"auch nicht auf dem Ausdruck."_s,
        box));
    optProfessional = addModeHeading(inner, box, explanation, u"Professioneller Modus"_s,
        u"Professioneller Modus"_s, u"Professional"_s);
    inner->addWidget(textLabel(
        u"Die Finanzämter erkennen ein elektronisch geführtes Rutavo nur an, wenn nachfolgende "
        u"Manipulationen an den Eintragungen ausgeschlossen werden können. Deswegen bestehen bei "
        u"Wahl des professionellen Modus folgende Einschränkungen:"_s,
        box));
    // The run of blanks pushes the parenthesis onto a line of its own.
    for (const QString &line : { u"- Wird eine bestehende Fahrt bearbeitet, so wird die Fahrt "
                                 u"gelöscht                        "
                                 u"(durchgestrichen dargestellt) und eine neue Fahrt angelegt"_s,
             u"- Funktion \"Fahrtenreihe\" deaktiviert"_s,
             u"- Beim Löschen von eingegebenen Fahrten werden diese durchgestrichen"_s,
             u"- Gelöschte Fahrten erscheinen auch auf dem Ausdruck (durchgestrichen)"_s }) {
        inner->addWidget(textLabel(line, box));
    }

    // Each option has its own cell widget as parent, so the two radio buttons are not exclusive by
    // parent; only this group makes them so. Ids 0 and 1 stand for standard and professional.
    auto *group = new QButtonGroup(this);
    group->addButton(optStandard, 0);
    group->addButton(optProfessional, 1);
    // Standard is preselected, so accepting without a click gives the standard mode.
    optStandard->setChecked(true);
    return box;
}

QHBoxLayout *frmNew::buildButtons(bool explanation)
{
    // Both buttons exist in both forms; in the explanation form cmdNew is hidden and cmdCancel,
    // captioned Ok, only rejects.
    cmdNew = addButton(u"&Neues Rutavo"_s, u"cmdNew"_s);
    cmdCancel = addButton(explanation ? u"&Ok"_s : u"&Abbrechen"_s, u"cmdCancel"_s);
    cmdNew->setVisible(!explanation);
    // The choice is written before accept(), so code that reacts to the accepted dialog already
    // sees the new mode and chosenProfModus().
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        hide();
        applyChoice();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    return buttonRow({ cmdNew }, { cmdCancel });
}

void frmNew::showModeExplanation(OpenLogbook &logbook, QWidget *parent)
{
    // A dialog on the stack in the explanation form; exec() blocks until Ok, Escape or the close
    // box, and the logbook is not changed.
    frmNew dlg(logbook, Form::Explanation, parent);
    dlg.exec();
}

void frmNew::applyChoice()
{
    const bool prof = optProfessional->isChecked();
    Einstellungen &e = m_logbook.dieEinstellungen;
    // Description and storage path are emptied, so nothing of a former file stays with the new
    // logbook.
    e.setBeschreibung(QString());
    e.setSpeicherpfad(QString());
    e.setProfModus(prof);
    // A new logbook with its mode chosen is work the exit question must offer to save.
    m_logbook.globalHasChanged = true;
    // m_chosen is set only here, so chosenProfModus() stays empty after Abbrechen, Escape or the
    // close box.
    m_chosen = prof;
}
