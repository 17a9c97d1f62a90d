#include "print/PagedDeviceTarget.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPrinter>

PagedDeviceTarget::PagedDeviceTarget(QPagedPaintDevice &device, const QString &filePath)
    : m_device(device)
    , m_filePath(filePath)
{
}

PagedDeviceTarget::~PagedDeviceTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

double PagedDeviceTarget::paperHeightTwips() const
{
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

void PagedDeviceTarget::abort()
{
    if (m_painter.isActive()) {
        if (auto *printer = dynamic_cast<QPrinter *>(&m_device))
            printer->abort();
        m_painter.end();
    }
    m_failed = true;
    if (!m_filePath.isEmpty())
        QFile::remove(m_filePath);
}
