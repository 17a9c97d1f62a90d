#pragma once

#include <QSizeF>

class QPainter;

// A page form: a fixed layout of the size of a printed page, printed as one image.
// paint() draws in twips, the painter's origin at the page's top left corner.
class PageForm
{
public:
    virtual ~PageForm() = default;
    virtual QSizeF sizeTwips() const = 0;
    virtual void paint(QPainter &painter) const = 0;
};
