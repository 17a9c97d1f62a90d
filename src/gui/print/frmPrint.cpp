/*
 * Builds the print dialog, with period options, trip kinds and a cover checkbox, and turns the
 * current choices into a selection. Printing checks the data, asks the printer choice for a target
 * and copies, then runs the printout behind a progress window. The preview runs the same printout
 * into a preview printer. The dialog always closes after a print attempt, accepted only when the
 * run succeeded.
 */
#include "print/frmPrint.h"

#include "common/Clock.h"
#include "common/Prompter.h"
#include "model/OpenLogbook.h"
#include "print/PagedDeviceTarget.h"
#include "print/PrintDataCheck.h"
#include "print/PrintRun.h"
#include "print/PrintTarget.h"
#include "print/QtPrinterChoice.h"
#include "print/frmPrinting.h"
#include "widgets/BusyCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QDateEdit *datePicker()
{
    auto *d = new QDateEdit(QDate(2004, 2, 23));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QLabel *wrappedLabel(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

} // namespace

// The default printer choice takes the logbook's storage path, which gives the PDF file its
// default folder and name.
frmPrint::frmPrint(OpenLogbook &logbook, Prompter &prompter, const Clock &clock,
    SettingsWriter writer, QWidget *parent)
    : PlainDialog(parent)
    , m_logbook(logbook)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_writer(std::move(writer))
    , m_choice(std::make_unique<QtPrinterChoice>(logbook.dieEinstellungen.speicherpfad()))
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Drucken"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildPeriodFrame());
    layout->addWidget(buildKindFrame());
    layout->addWidget(buildCoverFrame());
    layout->addLayout(buildButtons());
    // The fixed size constraint keeps the dialog at its layout's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox *frmPrint::buildPeriodFrame()
{
    auto *periodFrame = new QGroupBox(QStringLiteral("Zeitraum"));
    auto *periodLayout = new QVBoxLayout(periodFrame);
    periodLayout->addWidget(
        wrappedLabel(QStringLiteral("Bitte w\u00E4hlen Sie den Zeitraum aus, f\u00FCr den Sie die "
                                    "Fahrten drucken m\u00F6chten:")));
    // Button ids are the period enum values, so selection() casts checkedId() straight back to a
    // period.
    Option1 = new QButtonGroup(this);
    Option1->setObjectName(QStringLiteral("Option1"));
    auto addOption = [this](PrintSelection::Period period, const QString &text) {
        auto *b = new QRadioButton(text);
        b->setObjectName(QStringLiteral("Option1_%1").arg(static_cast<int>(period)));
        Option1->addButton(b, static_cast<int>(period));
        return b;
    };
    const std::pair<PrintSelection::Period, QString> options[] = {
        { PrintSelection::Period::Gesamt, QStringLiteral("Gesamter Zeitraum (alle Fahrten)") },
        { PrintSelection::Period::AktuellesJahr, QStringLiteral("aktuelles Jahr") },
        { PrintSelection::Period::LetztesJahr, QStringLiteral("letztes Jahr") },
        { PrintSelection::Period::AktuellerMonat, QStringLiteral("aktueller Monat") },
        { PrintSelection::Period::LetzterMonat, QStringLiteral("letzter Monat") },
    };
    for (const auto &[period, text] : options)
        periodLayout->addWidget(addOption(period, text));
    auto *vonRow = new QHBoxLayout;
    QRadioButton *von = addOption(PrintSelection::Period::Von, QStringLiteral("von"));
    dtFrom = datePicker();
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    dtTo = datePicker();
    dtTo->setObjectName(QStringLiteral("dtTo"));
    vonRow->addWidget(von);
    vonRow->addWidget(dtFrom);
    vonRow->addWidget(new QLabel(QStringLiteral("bis")));
    vonRow->addWidget(dtTo);
    vonRow->addStretch();
    periodLayout->addLayout(vonRow);
    // The group is exclusive and starts with Gesamt checked, so some id is always checked
    // afterwards.
    Option1->button(static_cast<int>(PrintSelection::Period::Gesamt))->setChecked(true);
    return periodFrame;
}

QGroupBox *frmPrint::buildKindFrame()
{
    auto *kindFrame = new QGroupBox(QStringLiteral("Fahrtentyp"));
    auto *kindLayout = new QVBoxLayout(kindFrame);
    kindLayout->addWidget(wrappedLabel(
        QStringLiteral("Bitte w\u00E4hlen Sie aus, welche Fahrten Sie drucken m\u00F6chten:")));
    Option2 = new QRadioButton(QStringLiteral("Gesch\u00E4ftliche und private Fahrten"));
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("Nur gesch\u00E4ftliche Fahrten"));
    Option3->setObjectName(QStringLiteral("Option3"));
    Option4 = new QRadioButton(QStringLiteral("Nur private Fahrten"));
    Option4->setObjectName(QStringLiteral("Option4"));
    Option2->setChecked(true);
    kindLayout->addWidget(Option2);
    kindLayout->addWidget(Option3);
    kindLayout->addWidget(Option4);
    return kindFrame;
}

QGroupBox *frmPrint::buildCoverFrame()
{
    auto *coverFrame = new QGroupBox(QStringLiteral("Deckblatt"));
    auto *coverLayout = new QVBoxLayout(coverFrame);
    chkPrintCover = new QCheckBox(QStringLiteral("Deckblatt drucken"));
    chkPrintCover->setObjectName(QStringLiteral("chkPrintCover"));
    chkPrintCover->setChecked(true);
    coverLayout->addWidget(chkPrintCover);
    return coverFrame;
}

QHBoxLayout *frmPrint::buildButtons()
{
    cmdPrintSettings
        = addButton(QStringLiteral("Einstellungen"), QStringLiteral("cmdPrintSettings"));
    cmdPreview = addButton(QStringLiteral("&Vorschau"), QStringLiteral("cmdPreview"));
    cmdPrint = addButton(QStringLiteral("&Drucken"), QStringLiteral("cmdPrint"));
    cmdPrint->setIcon(QIcon::fromTheme(
        QStringLiteral("document-print"), QIcon(QStringLiteral(":/mainwindow/icons/drucken.png"))));
    cmdCancel = addButton(QStringLiteral("&Abbrechen"), QStringLiteral("cmdCancel"));
    setDefaultButton(cmdPrint);

    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint::printRun);
    connect(cmdPreview, &QPushButton::clicked, this, &frmPrint::showPreview);
    connect(cmdPrintSettings, &QPushButton::clicked, this, &frmPrint::openPrintSettings);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    return buttonRow({ cmdPrintSettings }, { cmdPreview, cmdPrint, cmdCancel });
}

frmPrint::~frmPrint() = default;

void frmPrint::setPrinterChoice(std::unique_ptr<PrinterChoice> choice)
{
    m_choice = std::move(choice);
}

PrintSelection frmPrint::selection() const
{
    const auto period = static_cast<PrintSelection::Period>(Option1->checkedId());
    // Neither Option3 nor Option4 checked means Option2, which maps to all trips.
    const PrintSelection::Kind kind = Option3->isChecked() ? PrintSelection::Kind::NurGeschaeftlich
        : Option4->isChecked()                             ? PrintSelection::Kind::NurPrivat
                                                           : PrintSelection::Kind::Alle;
    // The period is resolved against the clock's today, so tests with a fixed clock get fixed date
    // ranges.
    return PrintSelection::make(period, kind, m_logbook.dieEinstellungen.profModus(),
        m_clock.today(), dtFrom->date(), dtTo->date());
}

bool frmPrint::checkData(const PrintSelection &sel)
{
    // The message is shown only when the check fails; the boolean result decides whether printing
    // goes on.
    const Result checked = PrintDataCheck::check(m_logbook, sel);
    if (!checked)
        m_prompter.message(checked.message(), QStringLiteral("Fehler"), Prompter::Icon::Critical);
    return checked.ok();
}

void frmPrint::printRun()
{
    const PrintSelection sel = selection();
    // Unlike the preview, a failed check here closes the dialog as rejected.
    if (!checkData(sel)) {
        reject();
        return;
    }
    // A cancelled printer dialog gives no choice; a choice without a target is treated the same
    // way and rejects.
    std::optional<PrinterChoice::Chosen> chosen = m_choice->choose(this);
    if (!chosen || !chosen->target) {
        reject();
        return;
    }

    bool ok = false;
    bool cancelled = false;
    {
        BusyCursor busy;
        // The dialog hides itself; the progress window is parented to the dialog's parent so it
        // stays visible.
        hide();
        frmPrinting printing(parentWidget());
        printing.showPainted();
        PrintRun run(m_logbook, m_clock);
        // The progress window is passed as the PrintProgress that can stop the run; copies come
        // from the printer dialog, not from the printer.
        ok = run.print(sel, chkPrintCover->isChecked(), chosen->copies, *chosen->target, &printing);
        cancelled = run.cancelled();
        printing.close();
    }
    // A run stopped by the user is not reported as an error, but the dialog still closes as
    // rejected.
    if (!ok && !cancelled)
        m_prompter.message(QStringLiteral("Beim Drucken ist ein Fehler aufgetreten.\r\n"
                                          "Bitte vergewissern Sie sich, dass der Drucker korrekt "
                                          "angeschlossen und installiert ist."),
            QStringLiteral("Fehler"), Prompter::Icon::Critical);
    // Accepted only on a full, successful run, which is what showPrintDialog reports as printed.
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void frmPrint::showPreview()
{
    const PrintSelection sel = selection();
    if (!checkData(sel))
        return;
    // The preview uses a printer of its own, separate from the one the print button's choice
    // holds.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Druckvorschau"));
    // The preview may request painting more than once; each request reruns the whole printout as a
    // single copy. The lambda captures by reference and is safe only because the preview lives
    // within this call.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *p) {
        BusyCursor busy;
        PagedDeviceTarget target(*p);
        PrintRun(m_logbook, m_clock).print(sel, chkPrintCover->isChecked(), 1, target);
    });
    preview.resize(900, 1000);
    preview.exec();
}

void frmPrint::openPrintSettings()
{
    // The settings dialog shares the logbook, prompter and settings writer, so changes made there
    // apply to the next preview or print.
    frmSettings settings(m_logbook, m_prompter, m_writer, this);
    settings.exec();
}

bool showPrintDialog(OpenLogbook &logbook, Prompter &prompter, const Clock &clock,
    SettingsWriter writer, QWidget *parent)
{
    // An empty logbook is refused before any dialog is built.
    if (!logbook.logbookHasValues()) {
        prompter.message(QStringLiteral("Es sind keine Eintragungen zum Drucken vorhanden."),
            QStringLiteral("Drucken nicht m\u00F6glich"), Prompter::Icon::Information);
        return false;
    }
    frmPrint dialog(logbook, prompter, clock, std::move(writer), parent);
    return dialog.exec() == QDialog::Accepted;
}
