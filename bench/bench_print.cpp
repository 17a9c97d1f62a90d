// The whole printout of a full logbook (32,767 trips) to PDF: pages per second and
// the peak memory of the run, which must not grow with the number of pages.
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "print/PagedDeviceTarget.h"
#include "print/PrintRun.h"
#include "print/PrintSelection.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

// This returns the number after "Field:" in /proc/self/status, in kB, or -1 if the field or file
// is missing. For example, "VmRSS:   51234 kB" gives 51234: stol skips the blanks and stops at "
// kB".
long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// This resets the process's peak resident size, so the VmHWM read at the end covers only the
// printout.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Four trips a day from 2000-01-01. With `i % 4 * 3` evaluated as `(i % 4) * 3`, they fall at 08,
// 11, 14 and 17 o'clock; i = 6, for example, is day 1 at 14:00.
void fillLogbook(OpenLogbook &lb, int trips)
{
    const QStringList places
        = { QStringLiteral("Hamburg"), QStringLiteral("Frankfurt-Sachsenhausen"),
              QStringLiteral("M\u00FCnchen Flughafen Terminal 2"), QStringLiteral("Berlin"),
              QStringLiteral("K\u00F6ln") };
    const QStringList purposes = { QStringLiteral("Kundenbesuch"),
        QStringLiteral("Besprechung mit dem Kunden \u00FCber das neue Projekt und die Termine"),
        QStringLiteral("Messe,Abendessen,Hotel"), QStringLiteral("Einkauf") };
    lb.dasKFZ.setAnfangsKM(QStringLiteral("12000"));
    lb.dasKFZ.setKennzeichen(QStringLiteral("HH-RT 2007"));
    lb.dieEinstellungen.setProfModus(true);
    const QDate start(2000, 1, 1);
    for (int i = 0; i < trips; ++i) {
        const QString date = start.addDays(i / 4).toString(QStringLiteral("dd.MM.yyyy"));
        const QString time = QStringLiteral("%1:00").arg(8 + i % 4 * 3, 2, 10, QLatin1Char('0'));
        lb.alleFahrten.Add(date, time, date, time, places[i % places.size()],
            places[(i + 1) % places.size()], purposes[i % purposes.size()],
            QString::number(5 + i % 300), i % 3 == 0, QString());
        // Every 97th trip gets a removal by the number i + 1, the first one right after trip 0 is
        // added, so the printout also meets removed trips.
        if (i % 97 == 0)
            lb.alleFahrten.Remove(QString::number(i + 1));
    }
}

void BM_PrintToPdf(benchmark::State &state)
{
    OpenLogbook lb;
    fillLogbook(lb, static_cast<int>(state.range(0)));
    const FixedClock clock(QDate(2008, 1, 5));
    const PrintSelection sel = PrintSelection::make(
        PrintSelection::Period::Gesamt, PrintSelection::Kind::Alle, true, clock.today(), {}, {});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // RSS is read before resetting the peak, so peak_growth is the rise above the memory held
    // before the printout.
    const long before = statusKb("VmRSS");
    resetPeak();
    double pages = 0;
    // With Iterations(1) the printout runs exactly once per benchmark.
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        PagedDeviceTarget target(writer);
        if (!PrintRun(lb, clock).print(sel, true, 1, target))
            state.SkipWithError("printout failed");
        pages = target.pageCount();
        // The PDF size is read after the writer has been used for the whole run.
        state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / 1e6;
    }
    state.counters["pages"] = pages;
    // kIsRate divides pages × iterations by the elapsed seconds, which gives pages per second.
    state.counters["pages_per_s"] = benchmark::Counter(
        pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rss_before_MB"] = static_cast<double>(before) / 1024;
    state.counters["peak_MB"] = static_cast<double>(statusKb("VmHWM")) / 1024;
    // The growth should stay about the same for 4,096 and 32,767 trips if memory does not grow
    // with the page count.
    state.counters["peak_growth_MB"] = static_cast<double>(statusKb("VmHWM") - before) / 1024;
}
// The two sizes let the peak growth of a small printout be set against that of a full one.
BENCHMARK(BM_PrintToPdf)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Qt's offscreen platform is used unless one is already set, so the run works without a
    // display. A QGuiApplication has to exist before QPdfWriter paints.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
