#pragma once

#include "print/PrintTarget.h"

#include <QPainter>

class QPrinter;

// A real printer: every document is a print job of its own.
class PrinterJobTarget : public PrintTarget
{
public:
    explicit PrinterJobTarget(QPrinter &printer);
    ~PrinterJobTarget() override;

    double paperHeightTwips() const override;
    bool beginDocument() override;
    bool drawPage(const PageForm &page) override;
    bool endDocument() override;
    void abort() override;

private:
    QPrinter &m_printer;
    QPainter m_painter;
    int m_pagesInDocument = 0;
};
