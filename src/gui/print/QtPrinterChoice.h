#pragma once

#include "print/PrinterChoice.h"

#include <QPrinter>

// Qt's print dialog.
class QtPrinterChoice : public PrinterChoice
{
public:
    // `logbookPath` (may be empty) gives the PDF file its default folder and name.
    explicit QtPrinterChoice(const QString &logbookPath = {});
    // "<folder>/<name>.pdf" beside the logbook; empty for a logbook without file.
    static QString pdfNameFor(const QString &logbookPath);
    std::optional<Chosen> choose(QWidget *parent) override;

    // A printer that writes a file gets the whole printout as one document, so no
    // document overwrites the one before; a real printer gets a job per document.
    static std::unique_ptr<PrintTarget> targetFor(QPrinter &printer);

private:
    QPrinter m_printer;
    QString m_pdfName;
};
