#pragma once

#include "print/TextLineCounter.h"

#include <QFont>
#include <QFontMetricsF>

// Breaks a table cell into its lines in the printed table's font, with the same word
// wrap and inner margins the drawing of the cell uses.
class GridTextMeasure : public TextLineCounter
{
public:
    explicit GridTextMeasure(const QFont &font);
    QStringList lines(const QString &text, int widthTwips) const override;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
};
