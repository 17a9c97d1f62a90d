// The main window with a full logbook: opening a 32,767-trip file into the offscreen
// window (load, list fill, sort, status bar) against the headless load of the same
// file, and adding one trip to a full list (append, sort, status bar).
// The year overview on the same logbook: opening its window and showing every year in turn,
// and the update after one stored trip while it is open.
// Targets: window open at most 2x the headless load; one added trip at most 10 ms; overview
// open with all years at most 1.5x the headless load.
#include "FastestRuns.h"
#include "common/Clock.h"
#include "common/Prompter.h"
#include "grid/GridModel.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/TripList.h"
#include "mainwindow/frmMain.h"
#include "model/OpenLogbook.h"
#include "overview/frmJahresauswertung.h"
#include "storage/modFiles.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Answers No to every question and gives the one file it was told.
class FilePrompter : public Prompter
{
public:
    // This file is handed to every open-file question, which is how openLogbookFile finds the
    // generated logbook.
    QString file;
    // Every message box is answered No, so no dialog can block a run.
    Answer message(const QString &, const QString &, Icon, Buttons) override { return Answer::No; }
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override
    {
        return file;
    }
    // Save dialogs are cancelled, so nothing is written elsewhere.
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

// One directory lives for the whole run and holds every generated logbook and the windows'
// settings file.
QTemporaryDir &tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A logbook file of `trips` trips whose departures come in no particular order.
QString logbookFile(int trips)
{
    // Files are cached per trip count, so each size is generated once however many benchmarks use
    // it.
    static std::map<int, QString> files;
    auto it = files.find(trips);
    if (it != files.end())
        return it->second;
    OpenLogbook lb;
    lb.dasKFZ.setAnfangsKM(QStringLiteral("12000"));
    lb.diePerson.setNachname(QStringLiteral("Muster"));
    const QStringList places
        = { QStringLiteral("Hamburg"), QStringLiteral("Frankfurt-Sachsenhausen"),
              QStringLiteral("M\u00FCnchen Flughafen Terminal 2"), QStringLiteral("Berlin") };
    const QDate start(2000, 1, 1);
    quint32 seed = 12345;
    for (int i = 0; i < trips; ++i) {
        // A fixed seed, stepped the same way each call, gives the same scattered dates and hours
        // on every run.
        seed = seed * 1103515245u + 12345u;
        // Dates spread over 3,650 days from 2000, with hours taken from other bits of the seed.
        // The list therefore has to sort rows that arrive out of order.
        const QString date
            = start.addDays((seed >> 8) % 3650).toString(QStringLiteral("dd.MM.yyyy"));
        const QString time = QStringLiteral("%1:%2")
                                 .arg((seed >> 4) % 24, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
        lb.alleFahrten.Add(date, time, date, time, places[i % places.size()],
            places[(i + 1) % places.size()], QStringLiteral("Kundenbesuch"),
            QString::number(5 + i % 300), i % 3 == 0, QString());
    }
    const QString path = tempDir().filePath(QStringLiteral("trips%1.rtq").arg(trips));
    if (!modFiles::saveFile(lb, path, false))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    // The path is cached even if writing failed; the loads then fail instead of regenerating.
    files[trips] = path;
    return path;
}

// This is the reference that the window open and the overview are measured against.
void BM_HeadlessLoad(benchmark::State &state)
{
    const QString path = logbookFile(Fahrten::maxCount);
    for (auto _ : state) {
        OpenLogbook lb;
        const Result r = modFiles::loadFile(lb, path, true, nullptr);
        benchmark::DoNotOptimize(r.ok());
    }
}

// Showing the window and processing events before the loop keeps the first layout out of the
// timing.
void BM_WindowOpen(benchmark::State &state)
{
    const QString path = logbookFile(Fahrten::maxCount);
    FilePrompter prompter;
    prompter.file = path;
    FixedClock clock(QDate(2008, 1, 5));
    frmMain window(prompter, clock, tempDir().filePath(QStringLiteral("regval_7.dat")));
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // Each iteration reopens the same file over the already open logbook, through the
        // prompter's fixed answer.
        window.fileCommands().openLogbookFile();
        QApplication::processEvents(); // layout and paint of the list
    }
    state.counters["rows"] = window.tripList().grid().Rows();
}

void BM_AddTrip(benchmark::State &state)
{
    // With one trip short of the maximum, the timed add fills the list to exactly
    // Fahrten::maxCount.
    const QString path = logbookFile(Fahrten::maxCount - 1);
    FilePrompter prompter;
    prompter.file = path;
    FixedClock clock(QDate(2008, 1, 5));
    frmMain window(prompter, clock, tempDir().filePath(QStringLiteral("regval_7.dat")));
    window.show();
    for (auto _ : state) {
        // Reopening with timing paused resets the list to maxCount − 1 trips before every add, so
        // no iteration hits the full list.
        state.PauseTiming();
        window.fileCommands().openLogbookFile();
        window.tripList().selectRow(2);
        QApplication::processEvents();
        state.ResumeTiming();
        // A departure in the middle of the list, so the row has to travel.
        window.logbook().alleFahrten.Add(QStringLiteral("15.06.2005"), QStringLiteral("12:00"),
            QStringLiteral("15.06.2005"), QStringLiteral("13:00"), QStringLiteral("A"),
            QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("42"), false, QString());
        // Processing events here puts the list's reaction to the add, not just the add itself,
        // inside the timing.
        QApplication::processEvents();
    }
    state.counters["rows"] = window.tripList().grid().Rows();
}

// The logbook is opened once. Each iteration then builds a new overview, so construction and first
// show are timed too.
void BM_OverviewOpenAllYears(benchmark::State &state)
{
    const QString path = logbookFile(Fahrten::maxCount);
    FilePrompter prompter;
    prompter.file = path;
    FixedClock clock(QDate(2008, 1, 5));
    frmMain window(prompter, clock, tempDir().filePath(QStringLiteral("regval_7.dat")));
    window.fileCommands().openLogbookFile();
    int years = 0;
    for (auto _ : state) {
        frmJahresauswertung overview(window.logbook(), prompter, clock);
        overview.show();
        QApplication::processEvents();
        // Years are asked for relative to the clock's year, 2008. The dates generated in
        // logbookFile span 2000 to 2009.
        const QList<int> all = overview.sums().years(clock.today().year());
        for (int year : all) {
            overview.setYear(year);
            QApplication::processEvents();
        }
        // The years counter keeps the count from the last iteration.
        years = static_cast<int>(all.size());
    }
    state.counters["years"] = years;
}

// Opening the file and showing the overview are paused, so only the stored trip and the overview's
// update are timed.
void BM_OverviewAfterStoredTrip(benchmark::State &state)
{
    const QString path = logbookFile(Fahrten::maxCount - 1);
    FilePrompter prompter;
    prompter.file = path;
    FixedClock clock(QDate(2008, 1, 5));
    frmMain window(prompter, clock, tempDir().filePath(QStringLiteral("regval_7.dat")));
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        window.fileCommands().openLogbookFile();
        window.showJahresauswertung();
        QApplication::processEvents();
        state.ResumeTiming();
        window.logbook().alleFahrten.Add(QStringLiteral("15.06.2005"), QStringLiteral("12:00"),
            QStringLiteral("15.06.2005"), QStringLiteral("13:00"), QStringLiteral("A"),
            QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("42"), false, QString());
        QApplication::processEvents();
    }
}

} // namespace

// Iterations and UseRealTime become part of the run name, giving
// "BM_HeadlessLoad/iterations:5/real_time", which main has to look up verbatim.
BENCHMARK(BM_HeadlessLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AddTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_OverviewOpenAllYears)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OverviewAfterStoredTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char **argv)
{
    // The offscreen platform is set unconditionally here, before QApplication is created, so
    // widgets never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Five repetitions in random order let the reporter keep the fastest run of each window
    // benchmark.
    RepeatedArguments args(argc, argv, 5);
    benchmark::Initialize(args.argc(), args.argv());
    FastestRunsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double headless = reporter.realMs("BM_HeadlessLoad/iterations:5/real_time");
    const double window = reporter.realMs("BM_WindowOpen/iterations:5/real_time");
    // The ratio is printed only if both benchmarks ran, since a filtered-out one reads 0.
    if (headless > 0 && window > 0)
        std::printf("window open / headless load, fastest repetitions: %.2f (%.1f ms / %.1f ms; "
                    "target at most 2)\n",
            window / headless, window, headless);
    // The overview is compared against the headless load, the same reference the window open uses.
    const double overview = reporter.realMs("BM_OverviewOpenAllYears/iterations:5/real_time");
    if (headless > 0 && overview > 0)
        std::printf("overview open with every year / headless load, fastest repetitions: %.2f "
                    "(%.1f ms / %.1f ms; target at most 1.5)\n",
            overview / headless, overview, headless);
    benchmark::Shutdown();
    return 0;
}
