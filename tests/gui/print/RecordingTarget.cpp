/*
 * Records what a page form paints so tests can inspect each page. drawPage appends an empty
 * DrawnPage, points a RecordingDevice at it and paints the form through a QPainter. The device's
 * RecordingEngine then appends every text item, line and rectangle to that page, mapped through
 * the painter's current transform. The device reports 1440 dpi, so device units are twips. Pixmaps
 * and polygons are dropped. The begin and end calls only write to the log and track whether a
 * document is open.
 */
#include "RecordingTarget.h"

#include "print/PageForm.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace {

class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(DrawnPage &page)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_page(page)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &changed) override
    {
        // With AllFeatures the painter passes coordinates untransformed and reports the transform
        // here, so it is kept to map each later drawn item into device units.
        if (changed.state() & QPaintEngine::DirtyTransform)
            m_transform = changed.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        m_page.texts.append({ item.text(), m_transform.map(p), item.font() });
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_page.lines.append(m_transform.map(lines[i]));
    }
    void drawRects(const QRectF *rects, int count) override
    {
        // mapRect gives the bounding box, so a rotated rectangle is recorded as its axis-aligned
        // bounds.
        for (int i = 0; i < count; ++i)
            m_page.rects.append(m_transform.mapRect(rects[i]));
    }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    Type type() const override { return QPaintEngine::User; }

private:
    DrawnPage &m_page;
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(DrawnPage &page)
        : m_engine(page)
        , m_size(page.size)
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return static_cast<int>(m_size.width());
        case PdmHeight:
            return static_cast<int>(m_size.height());
        case PdmWidthMM:
            // Twips to millimetres: an A4 width of 11906 twips gives 11906 × 25.4 / 1440 ≈
            // 210.008, truncated to 210.
            return static_cast<int>(m_size.width() * 25.4 / 1440);
        case PdmHeightMM:
            return static_cast<int>(m_size.height() * 25.4 / 1440);
        case PdmNumColors:
            return 0xffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1440;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // paintEngine() is const but must hand out a non-const engine, hence mutable.
    mutable RecordingEngine m_engine;
    QSizeF m_size;
};

} // namespace

QString DrawnPage::allText() const
{
    QStringList parts;
    for (const DrawnText &t : texts)
        parts << t.text;
    return parts.join(QLatin1Char(' '));
}

const DrawnText *DrawnPage::find(const QString &text) const
{
    for (const DrawnText &t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

QStringList DrawnPage::textsIn(double x0, double y0, double x1, double y1) const
{
    QStringList found;
    // The range is half-open, so a text at x = x1 falls into the next range and is not counted
    // twice.
    for (const DrawnText &t : texts)
        if (t.pos.x() >= x0 && t.pos.x() < x1 && t.pos.y() >= y0 && t.pos.y() < y1)
            found << t.text;
    return found;
}

bool RecordingTarget::beginDocument()
{
    // A repeated begin while already open is not logged again, so the log shows one "begin" per
    // open document.
    if (!m_open)
        log << QStringLiteral("begin");
    m_open = true;
    return true;
}

bool RecordingTarget::drawPage(const PageForm &page)
{
    // pages.size() is the number of already drawn pages, so it equals this page's index. With
    // failAtPage = 1 the first call draws and the second returns false, without logging "page".
    if (pages.size() == failAtPage)
        return false;
    log << QStringLiteral("page");
    DrawnPage drawn;
    drawn.size = page.sizeTwips();
    // The page is appended first so the device writes straight into the stored element rather than
    // into a copy.
    pages.append(drawn);
    RecordingDevice device(pages.last());
    QPainter painter(&device);
    paintForm(painter, device, page);
    // The painter is ended before afterPage runs, so the callback sees the finished page.
    painter.end();
    if (afterPage)
        afterPage(static_cast<int>(pages.size()) - 1);
    return true;
}

void RecordingTarget::abort()
{
    log << QStringLiteral("abort");
    m_open = false;
}

bool RecordingTarget::endDocument()
{
    if (m_open)
        log << QStringLiteral("end");
    m_open = false;
    return true;
}
