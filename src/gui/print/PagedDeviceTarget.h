#pragma once

#include "print/PrintTarget.h"

#include <QPainter>
#include <QString>

class QPagedPaintDevice;

// The whole printout as consecutive pages of one document: a PDF file, the print
// preview, or a printer that writes a file. Document ends only separate pages, so
// no page of an earlier document is lost.
class PagedDeviceTarget : public PrintTarget
{
public:
    // `filePath` names the file the printout ends up in. The device writes `partPath`, a file
    // beside it, which replaces `filePath` only when the printout is complete, so a cancelled
    // or failed run keeps an older file of that name. An empty `partPath` writes `filePath`
    // directly (then abort() removes it).
    explicit PagedDeviceTarget(
        QPagedPaintDevice &device, const QString &filePath = {}, const QString &partPath = {});
    ~PagedDeviceTarget() override;

    // A free name beside `filePath` for the file being written; empty when none can be made.
    static QString partFileFor(const QString &filePath);

    double paperHeightTwips() const override;
    bool beginDocument() override;
    bool drawPage(const PageForm &page) override;
    bool endDocument() override { return true; }
    bool finish() override;
    void abort() override;

    int pageCount() const { return m_pages; }

private:
    void dropPart();

    QPagedPaintDevice &m_device;
    QString m_filePath;
    QString m_partPath;
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
    bool m_done = false;
};
