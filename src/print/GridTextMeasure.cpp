/*
 * Counts how many lines a text wraps to in a grid cell of a given width in twips, measured with
 * the font given at construction.
 */
#include "print/GridTextMeasure.h"

#include "print/PageText.h"

GridTextMeasure::GridTextMeasure(const QFont &font)
    : m_font(font)
    , m_metrics(font)
{
}

int GridTextMeasure::lineCount(const QString &text, int widthTwips) const
{
    // The cell padding is taken off both sides.
    const double inner = widthTwips - 2 * PageText::cellPaddingX;
    return static_cast<int>(PageText::wrap(text, m_metrics, m_font, inner).size());
}
