#include "print/QtPrinterChoice.h"

#include "print/PagedDeviceTarget.h"
#include "print/PrinterJobTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QTimer>

QtPrinterChoice::QtPrinterChoice(const QString &logbookPath)
    : m_printer(QPrinter::HighResolution)
    , m_pdfName(pdfNameFor(logbookPath))
{
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_printer.setDocName(
        m_pdfName.isEmpty() ? QStringLiteral("Rutavo") : QFileInfo(m_pdfName).completeBaseName());
}

QString QtPrinterChoice::pdfNameFor(const QString &logbookPath)
{
    if (logbookPath.isEmpty())
        return {};
    const QFileInfo file(logbookPath);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

std::unique_ptr<PrintTarget> QtPrinterChoice::targetFor(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(false);
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) {
        // The printer writes a file beside the chosen one, which takes its place when done.
        const QString file = printer.outputFileName();
        const QString part = PagedDeviceTarget::partFileFor(file);
        if (!part.isEmpty())
            printer.setOutputFileName(part);
        return std::make_unique<PagedDeviceTarget>(printer, file, part);
    }
    return std::make_unique<PrinterJobTarget>(printer);
}

std::optional<PrinterChoice::Chosen> QtPrinterChoice::choose(QWidget *parent)
{
    QPrintDialog dialog(&m_printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Qt fills the file name in as the dialog shows (the home folder); the logbook's folder
    // and name are the better guess for a printout of it.
    if (!m_pdfName.isEmpty() && m_printer.outputFileName().isEmpty())
        QTimer::singleShot(0, &dialog, [&dialog, name = m_pdfName] {
            if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
                edit->setText(name);
        });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    Chosen chosen;
    // The run repeats the whole printout per copy, so the printer prints each once.
    chosen.copies = std::max(1, m_printer.copyCount());
    m_printer.setCopyCount(1);
    chosen.target = targetFor(m_printer);
    return chosen;
}
