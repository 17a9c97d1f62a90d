/*
 * Runs the export dialog. Three radio buttons choose the delimiter, with Semikolon checked at the
 * start, and a checkbox decides whether trips marked as deleted are written too. OK calls
 * runExport and then closes the dialog. runExport reads both choices, asks the Prompter for a
 * file, writes the trips through modFiles::exportFahrten under a busy cursor and reports a failed
 * write. showExportDialog opens the dialog only when the logbook has entries.
 */
#include "export/frmExport.h"

#include "common/FileNames.h"
#include "common/Prompter.h"
#include "export/exportFahrten.h"
#include "model/OpenLogbook.h"
#include "widgets/BusyCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmExport::frmExport(OpenLogbook &logbook, Prompter &prompter, QWidget *parent)
    : PlainDialog(parent)
    , m_logbook(logbook)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Daten Exportieren"));
    // The title bar carries only a close button, the size is fixed, and the dialog is modal.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto *frame = new QGroupBox(QStringLiteral("Exportieren"), this);
    auto *intro = new QLabel(
        QStringLiteral("Mit dieser Funktion können Sie die Fahrten in eine Textdatei exportieren, "
                       "bei der die einzelnen Datenfelder mit einem Trennzeichen getrennt "
                       "aufgelistet sind. So lassen sich die Daten dann in anderen Anwendungen "
                       "importieren."),
        frame);
    intro->setWordWrap(true);

    auto *delimiterText = new QLabel(QStringLiteral("Bitte wählen Sie den Delimiter aus:"), frame);
    Option2 = new QRadioButton(QStringLiteral("&Semikolon ( ; )"), frame);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1 = new QRadioButton(QStringLiteral("&Komma ( , )"), frame);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option3 = new QRadioButton(QStringLiteral("&Pipe ( | )"), frame);
    Option3->setObjectName(QStringLiteral("Option3"));
    // The three buttons form one exclusive group. Semikolon starts checked, which is also the
    // value delimiter() gives when no button is checked.
    auto *group = new QButtonGroup(this);
    group->addButton(Option2);
    group->addButton(Option1);
    group->addButton(Option3);
    Option2->setChecked(true);

    auto *deletedText = new QLabel(
        QStringLiteral("Sollen als gelöscht markierte Fahrten auch exportiert werden?"), frame);
    deletedText->setWordWrap(true);
    chkExpDeleted = new QCheckBox(QStringLiteral("&Gelöschte Fahrten auch exportieren"), frame);
    chkExpDeleted->setObjectName(QStringLiteral("chkExpDeleted"));

    auto *options = new QVBoxLayout;
    options->setContentsMargins(16, 0, 0, 0);
    options->addWidget(Option2);
    options->addWidget(Option1);
    options->addWidget(Option3);

    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(intro);
    frameLayout->addSpacing(8);
    frameLayout->addWidget(delimiterText);
    frameLayout->addLayout(options);
    frameLayout->addSpacing(8);
    frameLayout->addWidget(deletedText);
    auto *check = new QHBoxLayout;
    check->setContentsMargins(16, 0, 0, 0);
    check->addWidget(chkExpDeleted);
    frameLayout->addLayout(check);

    OKButton = addButton(QStringLiteral("&OK"), QStringLiteral("OKButton"));
    CancelButton = addButton(QStringLiteral("&Abbrechen"), QStringLiteral("CancelButton"));
    setDefaultButton(OKButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({}, { OKButton, CancelButton }));

    // OK closes the dialog after the export whatever runExport returned; any failure has already
    // been shown by then.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        runExport();
        accept();
    });
    // QDialog sends Escape to reject(), the same as this button.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    frame->setMinimumWidth(420);
    // The fixed size is taken from the finished layout, with the frame at least 420 pixels wide
    // for the wrapped intro text.
    setFixedSize(sizeHint());
}

QChar frmExport::delimiter() const
{
    if (Option1->isChecked())
        return QLatin1Char(',');
    if (Option3->isChecked())
        return QLatin1Char('|');
    return QLatin1Char(';');
}

bool frmExport::withDeleted() const
{
    return chkExpDeleted->isChecked();
}

bool frmExport::runExport()
{
    // The delimiter and the checkbox are read before the file dialog opens.
    const QChar sep = delimiter();
    const bool deletedToo = withDeleted();
    const std::optional<QString> chosen
        = m_prompter.saveFileName(QStringLiteral("Daten exportieren"),
            QStringLiteral("CSV-Dateien (*.csv)"), m_logbook.fileFolder());
    // A cancelled or empty choice is no failure: nothing is written, no message is shown, and the
    // method returns true.
    if (!chosen || chosen->isEmpty())
        return true;

    const QString path = correctFileName(*chosen, QStringLiteral(".csv"));
    Result written = Result::success();
    {
        // BusyCursor lives only inside this block, so the normal cursor is back before any error
        // box appears.
        BusyCursor busy;
        written = modFiles::exportFahrten(m_logbook.alleFahrten, path, sep, deletedToo);
    }
    // A false Result means the write failed; its message is appended below the fixed text.
    if (!written) {
        m_prompter.message(
            QStringLiteral("Die Datei konnte nicht geschrieben werden.\r\n") + written.message(),
            QStringLiteral("Fehler"), Prompter::Icon::Warning);
        return false;
    }
    return true;
}

void showExportDialog(OpenLogbook &logbook, Prompter &prompter, QWidget *parent)
{
    // An empty logbook gets a warning instead of the dialog.
    if (!logbook.logbookHasValues()) {
        prompter.message(QStringLiteral("Es sind keine Eintragungen für den Export vorhanden."),
            QStringLiteral("Keine Eintragungen"), Prompter::Icon::Warning);
        return;
    }
    frmExport dialog(logbook, prompter, parent);
    dialog.exec();
}
