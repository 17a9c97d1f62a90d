/*
 * Splits a cell's text into lines as they will be drawn, wrapping within the column width less the
 * padding on both sides.
 */
#include "print/GridTextMeasure.h"

#include "print/PageText.h"

GridTextMeasure::GridTextMeasure(const QFont &font)
    : m_font(font)
    , m_metrics(font)
{
}

QStringList GridTextMeasure::lines(const QString &text, int widthTwips) const
{
    const double inner = widthTwips - 2 * PageText::cellPaddingX;
    return PageText::wrap(text, m_metrics, m_font, inner);
}
