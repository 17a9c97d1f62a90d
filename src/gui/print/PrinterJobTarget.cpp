/*
 * Sends pages to a printer with one print job per document. A document opens the painter on the
 * printer, each further page in it starts with a new page, and ending it closes the painter and so
 * the job. After each step, the printer's error state decides success.
 */
#include "print/PrinterJobTarget.h"

#include <QPrinter>

PrinterJobTarget::PrinterJobTarget(QPrinter &printer)
    : m_printer(printer)
{
}

PrinterJobTarget::~PrinterJobTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

double PrinterJobTarget::paperHeightTwips() const
{
    // Full page height in points at 20 twips per point; for example, 842 pt gives 16840 twips.
    return m_printer.pageLayout().fullRectPoints().height() * 20.0;
}

bool PrinterJobTarget::beginDocument()
{
    if (m_painter.isActive())
        return true;
    m_pagesInDocument = 0;
    // Each begin on a printer starts a new job.
    return m_painter.begin(&m_printer) && m_printer.printerState() != QPrinter::Error;
}

bool PrinterJobTarget::drawPage(const PageForm &page)
{
    if (!beginDocument())
        return false;
    if (m_pagesInDocument > 0 && !m_printer.newPage())
        return false;
    paintForm(m_painter, m_printer, page);
    ++m_pagesInDocument;
    return m_printer.printerState() != QPrinter::Error;
}

bool PrinterJobTarget::endDocument()
{
    if (!m_painter.isActive())
        return true;
    const bool ended = m_painter.end();
    return ended && m_printer.printerState() != QPrinter::Error;
}

void PrinterJobTarget::abort()
{
    if (!m_painter.isActive())
        return;
    m_printer.abort(); // the open job; jobs ended before are with the printer already
    m_painter.end();
}
