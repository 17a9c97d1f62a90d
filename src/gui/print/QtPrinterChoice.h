#pragma once

#include "print/PrinterChoice.h"

#include <QPrinter>

// Qt's print dialog.
class QtPrinterChoice : public PrinterChoice
{
public:
    QtPrinterChoice();
    std::optional<Chosen> choose(QWidget *parent) override;

    // A printer that writes a file gets the whole printout as one document, so no
    // document overwrites the one before; a real printer gets a job per document.
    static std::unique_ptr<PrintTarget> targetFor(QPrinter &printer);

private:
    QPrinter m_printer;
};
