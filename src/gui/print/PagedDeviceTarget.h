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
    // `filePath` names the file the device writes, removed again by abort().
    explicit PagedDeviceTarget(QPagedPaintDevice &device, const QString &filePath = {});
    ~PagedDeviceTarget() override;

    double paperHeightTwips() const override;
    bool beginDocument() override;
    bool drawPage(const PageForm &page) override;
    bool endDocument() override { return true; }
    bool finish() override;
    void abort() override;

    int pageCount() const { return m_pages; }

private:
    QPagedPaintDevice &m_device;
    QString m_filePath;
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
};
