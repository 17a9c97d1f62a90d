/*
 * Paints a twips-based page form on any device, scaling by the device's dots per inch over 1440
 * twips per inch and clipping to the form's size.
 */
#include "print/PrintTarget.h"

#include "print/PageForm.h"

#include <QPaintDevice>
#include <QPainter>

void PrintTarget::paintForm(QPainter &painter, const QPaintDevice &device, const PageForm &page)
{
    painter.save();
    painter.resetTransform();
    // px = twips x dpi / 1440
    painter.scale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
    painter.setClipRect(QRectF(QPointF(0, 0), page.sizeTwips()));
    page.paint(painter);
    painter.restore();
}
