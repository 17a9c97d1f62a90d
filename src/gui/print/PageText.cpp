/*
 * Builds fonts sized in twips, breaks text into lines and draws page elements with a painter whose
 * units are twips. wrap() serves both the row measurement and the drawing, so both break a text
 * the same way. drawLabel() either keeps a label on one line or wraps it, shrinks figures that
 * overrun, and clips to the label's box with a little slack. drawElement() picks the drawing by
 * the element's kind.
 */
#include "print/PageText.h"

#include "common/NumberText.h"
#include "print/PageElement.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

QFont PageText::font(const QString &family, double pt, bool bold)
{
    QFont f(family);
    // Since the painter works in twips, one pixel of this font is one twip: 9.75 pt gives a pixel
    // size of 195.
    f.setPixelSize(static_cast<int>(NumberText::roundHalfEven(pt * 20.0)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList PageText::wrap(
    const QString &text, const QFontMetricsF &metrics, const QFont &font, double width)
{
    QStringList lines;
    QString t = text;
    // Both CR LF and a lone CR become LF, so "a\r\nb" splits into two paragraphs, not three with
    // an empty one between.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = t.split(QLatin1Char('\n'));
    for (const QString &par : paragraphs) {
        // A paragraph that fits is kept whole without a layout; an empty paragraph lands here too
        // and yields one empty line.
        if (metrics.horizontalAdvance(par) <= width) {
            lines << par;
            continue;
        }
        QTextLayout layout(par, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width lays out this line, which fixes its text range; a word wider than
            // the width is broken inside it.
            line.setLineWidth(width);
            lines << par.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

void PageText::drawLines(QPainter &painter, const QRectF &rect, const QStringList &lines,
    const QFontMetricsF &metrics, bool alignRight)
{
    double y = rect.top();
    for (const QString &line : lines) {
        // A line starting at or below the bottom is dropped, but one starting just above it may
        // still overrun; drawLabel's clip cuts that off.
        if (y >= rect.bottom())
            break;
        const double x = alignRight ? rect.right() - metrics.horizontalAdvance(line) : rect.left();
        // drawText places text at its baseline, so the ascent is added to the line's top.
        painter.drawText(QPointF(x, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}

void PageText::drawLabel(QPainter &painter, const PageElement &label)
{
    if (label.text.isEmpty())
        return;
    QFont f = font(label.fontFamily, label.fontPt, label.bold);
    if (label.shrinkToFit) {
        // A figure loses no digit: it gets smaller instead.
        const double advance = QFontMetricsF(f).horizontalAdvance(label.text);
        if (advance > label.width)
            f.setPixelSize(std::max(1, static_cast<int>(f.pixelSize() * label.width / advance)));
    }
    const QFontMetricsF metrics(f);
    // The labels were sized for hinted screen fonts, which set text a little narrower
    // than the outline widths measured here; without some room a text that was
    // meant to fit its line would lose its last word.
    const double room = label.width * 0.01;
    const QRectF box(label.left, label.top, label.width, label.height);
    // With width 2000 the room is 20, so a wrapped label breaks at 2020 twips.
    const QStringList lines = label.singleLine || label.shrinkToFit
        ? QStringList { label.text }
        : wrap(label.text, metrics, f, label.width + room);
    // Saving and restoring keeps this label's clip, font and pen from reaching later elements.
    painter.save();
    // The clip grows by the room only on the side the text runs toward: the right for left-aligned
    // text, the left for right-aligned.
    painter.setClipRect(
        box.adjusted(label.alignRight ? -room : 0, 0, label.alignRight ? 0 : room, 0),
        Qt::IntersectClip);
    painter.setFont(f);
    painter.setPen(Qt::black);
    drawLines(painter, box, lines, metrics, label.alignRight);
    painter.restore();
}

void PageText::drawElement(QPainter &painter, const PageElement &e)
{
    if (!e.visible)
        return;
    switch (e.kind) {
    case PageElement::Kind::Label:
        drawLabel(painter, e);
        break;
    case PageElement::Kind::Rectangle:
        // A 15-twip outline is 0.75 pt; the rectangle is left unfilled.
        painter.setPen(QPen(Qt::black, 15));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(e.left, e.top, e.width, e.height));
        break;
    case PageElement::Kind::Line:
        painter.setPen(QPen(Qt::black, 15));
        // Width and height act as offsets from the start point, so the line may slope either way.
        painter.drawLine(QPointF(e.left, e.top), QPointF(e.left + e.width, e.top + e.height));
        break;
    }
}
