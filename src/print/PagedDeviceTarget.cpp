/*
 * Paints page forms onto a paged device with one painter, which starts on first use. A failure
 * flag stays set once raised, so every later call returns false.
 */
#include "print/PagedDeviceTarget.h"

#include <QPagedPaintDevice>

PagedDeviceTarget::PagedDeviceTarget(QPagedPaintDevice &device)
    : m_device(device)
{
}

PagedDeviceTarget::~PagedDeviceTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

double PagedDeviceTarget::paperHeightTwips() const
{
    // One point is 20 twips, so an A4 height of 841.89 points gives about 16838 twips.
    return m_device.pageLayout().fullRectPoints().height() * 20.0;
}

bool PagedDeviceTarget::beginDocument()
{
    if (m_failed)
        return false;
    if (!m_painter.isActive() && !m_painter.begin(&m_device))
        m_failed = true;
    return !m_failed;
}

bool PagedDeviceTarget::drawPage(const PageForm &page)
{
    if (!beginDocument())
        return false;
    // Beginning the painter already opens the first page, so only later pages ask the device for a
    // new one.
    if (m_pages > 0 && !m_device.newPage()) {
        m_failed = true;
        return false;
    }
    paintForm(m_painter, m_device, page);
    ++m_pages;
    return true;
}

bool PagedDeviceTarget::finish()
{
    if (m_painter.isActive() && !m_painter.end())
        m_failed = true;
    return !m_failed;
}
