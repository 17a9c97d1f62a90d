#pragma once

#include <QString>

// One element of a page form, in twips from the page's top left corner.
// A line runs from (left, top) to (left + width, top + height).
struct PageElement
{
    enum class Kind { Label, Rectangle, Line };

    Kind kind = Kind::Label;
    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    QString fontFamily = QStringLiteral("Arial");
    double fontPt = 9.75;
    bool bold = false;
    bool alignRight = false;
    bool singleLine = false; // clipped at the width instead of wrapped
    bool shrinkToFit = false; // one line, in a smaller font where it would not fit the width
    QString text;
    bool visible = true;
};
