#pragma once

#include <QString>
#include <functional>

class Clock;
class OpenLogbook;
class PrintSelection;
class PrintTarget;

// The printout of a selection, copy by copy: the cover page as a document of its
// own (when wanted), then every trip page as a document of its own. Each copy fills
// the cover page and computes its sums again.
class PrintRun
{
public:
    PrintRun(OpenLogbook &logbook, const Clock &clock);

    // False when the target failed; the pages sent before stay sent.
    // `copyStarting` is called before each copy with its number from 1.
    bool print(const PrintSelection &selection, bool printCover, int copies, PrintTarget &target,
        const std::function<void(int)> &copyStarting = {});

    // The whole printout into one PDF file (A4 portrait, printer-like margins).
    bool printToPdf(
        const PrintSelection &selection, bool printCover, int copies, const QString &path);

private:
    OpenLogbook &m_logbook;
    const Clock &m_clock;
};
