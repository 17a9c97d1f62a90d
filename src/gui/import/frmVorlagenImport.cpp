/*
 * A small modal dialog explains the template import and, on cmdImport, asks for a .rtq file and
 * hands it to modFiles::importVorlagenFromFile. showVorlagenImport is the entry point and refuses
 * a logbook without values before the dialog is built. The dialog keeps no data of its own; it
 * works on the logbook and prompter references it is given, so both must outlive it.
 */
#include "import/frmVorlagenImport.h"

#include "common/FileNames.h"
#include "common/Prompter.h"
#include "import/VorlagenImport.h"
#include "model/OpenLogbook.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmVorlagenImport::frmVorlagenImport(OpenLogbook &logbook, Prompter &prompter, QWidget *parent)
    : PlainDialog(parent)
    , m_logbook(logbook)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmVorlagenImport"));
    setWindowTitle(QStringLiteral("Fahrtvorlagen Importieren"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto *frame
        = new QGroupBox(QStringLiteral("Fahrtvorlagen aus anderer Rutavodatei importieren"), this);
    auto *first = new QLabel(
        QStringLiteral("Mit dieser Funktion können Sie die Fahrtvorlagen aus einer anderen "
                       "Rutavodatei in die aktuell geöffnete Rutavodatei importieren."),
        frame);
    first->setWordWrap(true);
    auto *second = new QLabel(
        QStringLiteral("Falls eine Fahrtvorlage aus der zu importierenden Datei bereits vorhanden "
                       "ist, wird die vorhandene Fahrtvorlage nicht überschrieben."),
        frame);
    second->setWordWrap(true);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(first);
    frameLayout->addSpacing(6);
    frameLayout->addWidget(second);

    cmdImport = addButton(QStringLiteral("Fahrtvorlagen importieren"), QStringLiteral("cmdImport"));
    cmdCancel = addButton(QStringLiteral("&Abbrechen"), QStringLiteral("cmdCancel"));
    setDefaultButton(cmdImport);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({ cmdImport }, { cmdCancel }));

    // accept() follows the import whatever its outcome, also after a cancelled file choice,
    // because every result has already been reported through the prompter.
    connect(cmdImport, &QPushButton::clicked, this, [this] {
        runVorlagenImport();
        accept();
    });
    // QDialog sends Escape to reject(), the same as this button.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    frame->setMinimumWidth(400);
    // Runs after all widgets and the 400 pixel minimum are in place, so the fixed size covers the
    // whole layout and the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void frmVorlagenImport::runVorlagenImport()
{
    const std::optional<QString> chosen
        = m_prompter.openFileName(QStringLiteral("Fahrtvorlagen aus Rutavodatei importieren"),
            QStringLiteral("Rutavodateien (*.rtq)"), m_logbook.fileFolder());
    // A cancelled file dialog (nullopt) or an empty name imports nothing, and the dialog still
    // closes through the accept() in the click handler.
    if (!chosen || chosen->isEmpty())
        return;

    // The chosen name passes through fileNameToOpen with ".rtq", as in the open command, before
    // the import reads it.
    modFiles::importVorlagenFromFile(
        m_logbook, m_prompter, fileNameToOpen(*chosen, QStringLiteral(".rtq")));
}

void showVorlagenImport(OpenLogbook &logbook, Prompter &prompter, QWidget *parent)
{
    if (!logbook.logbookHasValues()) {
        prompter.message(
            QStringLiteral("Es können keine Fahrtvorlagen importiert werden, da zur Zeit "
                           "keine Datei geöffnet ist.\r\nÖffnen Sie zunächst die Datei, in "
                           "die die Fahrtevorlagen importiert werden sollen."),
            QStringLiteral("Import nicht möglich"), Prompter::Icon::Information);
        return;
    }
    // The dialog lives on the stack; exec() blocks until it closes, and the dialog is destroyed
    // when this function returns.
    frmVorlagenImport dialog(logbook, prompter, parent);
    dialog.exec();
}
