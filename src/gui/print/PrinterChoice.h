#pragma once

#include "print/PrintTarget.h"

#include <memory>
#include <optional>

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
