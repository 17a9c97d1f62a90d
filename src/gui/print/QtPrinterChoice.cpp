#include "print/QtPrinterChoice.h"

#include "print/PagedDeviceTarget.h"
#include "print/PrinterJobTarget.h"

#include <QPageLayout>
#include <QPrintDialog>

QtPrinterChoice::QtPrinterChoice()
    : m_printer(QPrinter::HighResolution)
{
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_printer.setDocName(QStringLiteral("Rutavo"));
}

std::unique_ptr<PrintTarget> QtPrinterChoice::targetFor(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(false);
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
        return std::make_unique<PagedDeviceTarget>(printer, printer.outputFileName());
    return std::make_unique<PrinterJobTarget>(printer);
}

std::optional<PrinterChoice::Chosen> QtPrinterChoice::choose(QWidget *parent)
{
    QPrintDialog dialog(&m_printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    Chosen chosen;
    // The run repeats the whole printout per copy, so the printer prints each once.
    chosen.copies = std::max(1, m_printer.copyCount());
    m_printer.setCopyCount(1);
    chosen.target = targetFor(m_printer);
    return chosen;
}
