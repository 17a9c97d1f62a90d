/*
 * Drives a whole printout copy by copy. Each copy fills the cover page form, shifts it by the
 * border setting and sends it as one document. The trip page form then prints its pages through
 * the same target, and the target is finished once every copy is done. A progress object, when
 * given, hears of each copy and page and can stop the run, which aborts the target and sets the
 * cancelled flag.
 */
#include "print/PrintRun.h"

#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "print/PagedDeviceTarget.h"
#include "print/PrintTarget.h"
#include "print/frmPrintArea.h"
#include "print/frmPrintAreaFahrten.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

PrintRun::PrintRun(OpenLogbook &logbook, const Clock &clock)
    : m_logbook(logbook)
    , m_clock(clock)
{
}

bool PrintRun::print(const PrintSelection &selection, bool printCover, int copies,
    PrintTarget &target, PrintProgress *progress)
{
    m_cancelled = false;
    // The page total is only computed when there is a progress object to report it to, by a
    // separate trip page pass at the target's paper height; for example, a cover plus three trip
    // pages gives 4.
    const int pages = progress ? (printCover ? 1 : 0)
            + frmPrintAreaFahrten::pageCount(m_logbook, selection, target.paperHeightTwips())
                               : 0;
    // Only a stop by the progress object sets the cancelled flag, so a caller can tell a stop from
    // a failure.
    const auto stop = [&] {
        m_cancelled = true;
        target.abort();
        return false;
    };
    const QString fingerprint
        = CoverPageContent::fingerprintText(m_logbook, QDateTime(m_clock.today(), m_clock.now()));
    for (int copy = 1; copy <= copies; ++copy) {
        int page = 0;
        // Page numbers restart at 1 in each copy; without a progress object every page counts as
        // printed.
        const auto printed = [&] { return !progress || progress->pagePrinted(++page); };
        if (progress)
            progress->copyStarting(copy, copies, pages);
        frmPrintArea cover;
        cover.populatePrintArea(m_logbook, selection, m_clock.today(), fingerprint);
        // The shift is undone before any return, so the next copy starts from the layout's own
        // positions.
        cover.moveAllElementsXPixelToRight(m_logbook);
        bool ok = true;
        if (printCover)
            ok = target.beginDocument() && target.drawPage(cover) && target.endDocument();
        cover.moveAllElementsXPixelToLeft(m_logbook);
        if (!ok)
            return false;
        if (printCover && !printed())
            return stop();

        frmPrintAreaFahrten trips;
        ok = trips.setValues(m_logbook, selection, cover.printDate(), target, printed, fingerprint);
        if (trips.stopped())
            return stop();
        if (!ok || !target.endDocument())
            return false;
    }
    return target.finish();
}

bool PrintRun::printToPdf(const PrintSelection &selection, bool printCover, int copies,
    const QString &path, PrintProgress *progress)
{
    const QString part = PagedDeviceTarget::partFileFor(path);
    QPdfWriter writer(part.isEmpty() ? path : part);
    writer.setCreator(QStringLiteral("Rutavo"));
    writer.setTitle(QStringLiteral("Rutavo"));
    // A quarter inch all round, as most printers leave.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    PagedDeviceTarget target(writer, path, part);
    return print(selection, printCover, copies, target, progress);
}
