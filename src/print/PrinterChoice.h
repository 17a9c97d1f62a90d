#pragma once

#include <QPrinter>

#include <memory>
#include <optional>

class PrintTarget;
class QWidget;

// The printer dialog: printer choice and copies. Nothing when the user cancels.
class PrinterChoice
{
public:
    struct Chosen
    {
        std::unique_ptr<PrintTarget> target;
        int copies = 1;
    };

    virtual ~PrinterChoice() = default;
    virtual std::optional<Chosen> choose(QWidget *parent) = 0;
};

// Qt's print dialog. A printer that writes a file gets the whole printout as one
// document; a real printer gets a job per document.
class QtPrinterChoice : public PrinterChoice
{
public:
    QtPrinterChoice();
    std::optional<Chosen> choose(QWidget *parent) override;

private:
    QPrinter m_printer;
};
