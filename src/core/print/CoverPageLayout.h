#pragma once

#include "print/PageElement.h"

#include <QList>

class CoverPageContent;

// The cover page form: its size and every element at its place, filled with `content`.
class CoverPageLayout
{
public:
    static constexpr double widthTwips = 10995;
    static constexpr double heightTwips = 14475;

    static QList<PageElement> elements(const CoverPageContent &content);
};
