/*
 * Helpers shared by the print tests: a trip builder with a fixed route and defaults, a target that
 * forwards every call to one the test keeps, a printer choice that replaces the printer dialog,
 * and a list builder for expected texts. FakePrinterChoice hands out ForwardingTarget wrappers
 * around a RecordingTarget. The print run can therefore own and destroy its target while the test
 * still reads the recorded pages afterwards.
 */
#pragma once

#include "RecordingTarget.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "print/PrintTarget.h"
#include "print/PrinterChoice.h"

#include <memory>

// Builds small logbooks for the printout tests.
inline void addTrip(OpenLogbook &lb, const QString &date, const QString &km, bool privat,
    const QString &zweck = QStringLiteral("Kundenbesuch"),
    const QString &time = QStringLiteral("08:00"))
{
    // Every trip runs Hamburg to Berlin with the given or default purpose and time, which the
    // message and layout checks rely on.
    TripBuilder { .date = date,
        .departure = time,
        .from = QStringLiteral("Hamburg"),
        .to = QStringLiteral("Berlin"),
        .purpose = zweck,
        .km = km,
        .privat = privat }
        .add(lb);
}

// Forwards to a target the test keeps, so it can look at it after the run.
class ForwardingTarget : public PrintTarget
{
public:
    // Keeps only a reference, so the target passed in must outlive the forwarder.
    explicit ForwardingTarget(PrintTarget &to)
        : m_to(to)
    {
    }
    double paperHeightTwips() const override { return m_to.paperHeightTwips(); }
    bool beginDocument() override { return m_to.beginDocument(); }
    bool drawPage(const PageForm &page) override { return m_to.drawPage(page); }
    bool endDocument() override { return m_to.endDocument(); }
    bool finish() override { return m_to.finish(); }
    void abort() override { m_to.abort(); }

private:
    PrintTarget &m_to;
};

// The printer dialog of the tests: cancels or hands out the recording target.
class FakePrinterChoice : public PrinterChoice
{
public:
    FakePrinterChoice(
        RecordingTarget &target, int copies, bool cancel = false, int *asked = nullptr)
        : m_target(target)
        , m_copies(copies)
        , m_cancel(cancel)
        , m_asked(asked)
    {
    }
    // Counts each call when given a counter. When cancelling it returns no choice; otherwise it
    // returns a new forwarder to the same recording target, so pages from successive choices all
    // land in one record.
    std::optional<Chosen> choose(QWidget *) override
    {
        if (m_asked)
            ++*m_asked;
        if (m_cancel)
            return std::nullopt;
        Chosen c;
        c.target = std::make_unique<ForwardingTarget>(m_target);
        c.copies = m_copies;
        return c;
    }

private:
    RecordingTarget &m_target;
    int m_copies;
    bool m_cancel;
    int *m_asked;
};

// Builds expected lists from UTF-8 literals.
inline QStringList texts(std::initializer_list<const char *> list)
{
    QStringList l;
    for (const char *s : list)
        l << QString::fromUtf8(s);
    return l;
}
