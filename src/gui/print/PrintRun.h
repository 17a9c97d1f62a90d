#pragma once

#include <QString>

class Clock;
class OpenLogbook;
class PrintSelection;
class PrintTarget;

// Follows a print run page by page and may stop it.
class PrintProgress
{
public:
    virtual ~PrintProgress() = default;
    // Before each copy; `pages` is the number of pages of one copy.
    virtual void copyStarting(int copy, int copies, int pages) = 0;
    // After each page with its number within the copy; false stops the run.
    virtual bool pagePrinted(int page) = 0;
};

// The printout of a selection, copy by copy: the cover page as a document of its
// own (when wanted), then every trip page as a document of its own. Each copy fills
// the cover page and computes its sums again.
class PrintRun
{
public:
    PrintRun(OpenLogbook &logbook, const Clock &clock);

    // False when the target failed or `progress` stopped the run; the pages sent
    // before stay sent. A stopped run aborts the target's open output.
    bool print(const PrintSelection &selection, bool printCover, int copies, PrintTarget &target,
        PrintProgress *progress = nullptr);
    bool cancelled() const { return m_cancelled; }

    // The whole printout into one PDF file (A4 portrait, printer-like margins).
    bool printToPdf(const PrintSelection &selection, bool printCover, int copies,
        const QString &path, PrintProgress *progress = nullptr);

private:
    OpenLogbook &m_logbook;
    const Clock &m_clock;
    bool m_cancelled = false;
};
