/*
 * Draws a printout's pages onto one paged device through a single painter, which starts with the
 * first page drawn. Each page after the first begins with a new page on the device. A failure
 * sticks: once m_failed is set, every later call reports failure. With a part file, finish()
 * renames it over the target name, while abort() or destruction before finishing deletes it and
 * points a printer back at the target name.
 */
#include "print/PagedDeviceTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

PagedDeviceTarget::PagedDeviceTarget(
    QPagedPaintDevice &device, const QString &filePath, const QString &partPath)
    : m_device(device)
    , m_filePath(filePath)
    , m_partPath(partPath)
{
}

PagedDeviceTarget::~PagedDeviceTarget()
{
    if (m_painter.isActive())
        m_painter.end();
    if (!m_done)
        dropPart();
}

QString PagedDeviceTarget::partFileFor(const QString &filePath)
{
    const QFileInfo file(filePath);
    // The hidden name sits in the target's own folder, so the later rename does not cross file
    // systems.
    QTemporaryFile part(file.dir().filePath(u"."_s + file.fileName() + u".XXXXXX"_s));
    // The file stays after this object goes, keeping the name reserved for the device.
    part.setAutoRemove(false);
    if (!part.open())
        return {};
    return part.fileName();
}

void PagedDeviceTarget::dropPart()
{
    if (!m_partPath.isEmpty())
        QFile::remove(m_partPath);
    if (auto *printer = dynamic_cast<QPrinter *>(&m_device); printer && !m_partPath.isEmpty())
        printer->setOutputFileName(m_filePath);
}

double PagedDeviceTarget::paperHeightTwips() const
{
    // Points to twips is times 20: a page 842 points high gives 16840 twips.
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
    // A second call after the rename only reports the stored result.
    if (m_partPath.isEmpty() || m_done)
        return !m_failed;
    m_done = true;
    if (m_failed) {
        dropPart();
        return false;
    }
    // A rename within one folder: the old file stays whole until the new one takes its place.
    std::error_code error;
    std::filesystem::rename(m_partPath.toStdString(), m_filePath.toStdString(), error);
    if (error)
        m_failed = true;
    // After a rename the part name no longer exists, so this only points a printer back at the
    // target name.
    dropPart();
    return !m_failed;
}

void PagedDeviceTarget::abort()
{
    if (m_painter.isActive()) {
        // The printer job is dropped before the painter ends, so ending it does not finish the
        // output.
        if (auto *printer = dynamic_cast<QPrinter *>(&m_device))
            printer->abort();
        m_painter.end();
    }
    m_failed = true;
    // Without a part file the device wrote the target itself, so the incomplete file is removed.
    if (m_partPath.isEmpty() && !m_filePath.isEmpty())
        QFile::remove(m_filePath);
    m_done = true;
    dropPart();
}
