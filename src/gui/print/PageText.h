#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>

class QPainter;
struct PageElement;

// Text on page forms, in twips: fonts sized in twips, word wrap shared by the
// row-height measurement and the drawing so that a measured row fits what is drawn.
class PageText
{
public:
    // Inner margins of a table cell.
    static constexpr double cellPaddingX = 30;
    static constexpr double cellPaddingTop = 15;

    // A font of `pt` points whose pixel size is in twips (1 pt = 20 twips).
    static QFont font(const QString &family, double pt, bool bold = false);

    // The lines of `text` broken at word boundaries (a word too long for the width is
    // broken inside); CR LF starts a new line and an empty text is one line.
    static QStringList wrap(
        const QString &text, const QFontMetricsF &metrics, const QFont &font, double width);

    // Draws lines from the top of `rect`; lines starting below it are left out.
    static void drawLines(QPainter &painter, const QRectF &rect, const QStringList &lines,
        const QFontMetricsF &metrics, bool alignRight);

    // A label: wrapped (or one line) within its width, clipped at its box.
    static void drawLabel(QPainter &painter, const PageElement &label);
    // A label, rectangle or line in black.
    static void drawElement(QPainter &painter, const PageElement &element);
};
