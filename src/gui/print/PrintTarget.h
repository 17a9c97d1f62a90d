#pragma once

#include <QString>

class PageForm;
class QPainter;
class QPaintDevice;

// Where the pages of a print run go. A document collects pages from beginDocument()
// to endDocument(); endDocument() without an open document does nothing.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;

    // Paper height in twips; the trip pages break at a share of it.
    virtual double paperHeightTwips() const = 0;
    virtual bool beginDocument() = 0;
    // Prints the form at its own size, unscaled, at the printable area's top left.
    virtual bool drawPage(const PageForm &page) = 0;
    virtual bool endDocument() = 0;
    // Ends the whole printout; pages not yet ended are sent or written.
    virtual bool finish() { return endDocument(); }
    // Stops the printout early: an open print job is cancelled and an output file
    // that would stay unfinished is removed.
    virtual void abort() { endDocument(); }

protected:
    // Sets the painter up for twips at the device's resolution and paints the form,
    // clipped at its size.
    static void paintForm(QPainter &painter, const QPaintDevice &device, const PageForm &page);
};
