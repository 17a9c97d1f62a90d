#pragma once

#include "print/PrintTarget.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <functional>

// What one page showed, in twips: every text item with its baseline start and font,
// and every line and rectangle.
struct DrawnText
{
    QString text;
    QPointF pos;
    QFont font;
};

struct DrawnPage
{
    QSizeF size;
    QList<DrawnText> texts;
    QList<QLineF> lines;
    QList<QRectF> rects;

    // The texts in drawing order, joined by blanks.
    QString allText() const;
    const DrawnText *find(const QString &text) const;
    // Texts whose baseline starts within [x0, x1) x [y0, y1).
    QStringList textsIn(double x0, double y0, double x1, double y1) const;
};

// A print target for tests: draws every page onto a 1440 dpi recording device, so
// device units are twips, and logs the document calls ("begin", "page", "end", "abort").
class RecordingTarget : public PrintTarget
{
public:
    double paperHeight = 16838; // A4 portrait
    int failAtPage = -1; // drawPage fails for this page number (from 0)
    std::function<void(int)> afterPage; // called with each drawn page's number (from 0)

    double paperHeightTwips() const override { return paperHeight; }
    bool beginDocument() override;
    bool drawPage(const PageForm &page) override;
    bool endDocument() override;
    bool finish() override { return true; }
    void abort() override;

    QStringList log;
    QList<DrawnPage> pages;

private:
    bool m_open = false;
};
