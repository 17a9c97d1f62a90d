// The trip import: a GPX file of about 100 MB (700,000 points, a day of driving and stops
// repeated) read into candidate trips, against a bare QXmlStreamReader pass over the same file;
// 1,000 reviewed candidates marked and stored into a logbook of 30,000 trips, against loading
// that logbook.
#include "FastestRuns.h"
#include "ImportBench.h"
#include "common/Clock.h"
#include "import/CandidateReview.h"
#include "import/ImportFile.h"
#include "model/OpenLogbook.h"
#include "storage/modFiles.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// 700,000 one-second points make about 292 cycles of 2,400 seconds each, so the file mixes many
// drives and stops.
constexpr int kPoints = 700'000;

// The temporary directory owns the generated file. `size` is the byte count read back after
// writing and feeds the MB counter; it stays 0 if the file could not be created.
struct GpxFixture
{
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
};

// 1 Hz fixes: 30 minutes of driving at varying speed, then 10 minutes standing, over and over.
GpxFixture &gpxFixture()
{
    // The lambda runs once, on the first call, and both GPX benchmarks then share the same file,
    // so writing 100 MB is never timed.
    static GpxFixture *f = [] {
        auto *g = new GpxFixture;
        g->path = g->dir.filePath(u"gross.gpx"_s);
        QFile file(g->path);
        // If the file cannot be created, the fixture comes back with no file and size 0, and
        // BM_gpxBareXml reports "no file".
        if (!file.open(QIODevice::WriteOnly))
            return g;
        // The XML is built in a memory buffer and flushed in chunks (see below) rather than
        // written point by point.
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
                         "creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                         "<trk><name>Woche</name><trkseg>\n";
        double lat = 51.0, lon = 7.0;
        // Times start at 06:00 UTC and `++t` advances them one second per point, which gives the 1
        // Hz fixes.
        qint64 t = QDateTime(QDate(2026, 4, 6), QTime(6, 0), Qt::UTC).toSecsSinceEpoch();
        for (int i = 0; i < kPoints; ++i, ++t) {
            // Each 2,400-second cycle has phases 0–1799 driving (30 minutes) and 1800–2399
            // standing (10 minutes).
            const int phase = i % 2400;
            if (phase < 1800) {
                // The speed swings between 4 and 20 m/s, so candidates are not cut at a steady
                // pace.
                const double v = 12 + 8 * std::sin(i * 0.01); // m/s
                // The heading turns by 0.001 per second within a cycle, and each new cycle starts
                // 0.7 further round. For example, i = 2500 gives cycle 1, phase 100, heading 0.7 +
                // 0.1 = 0.8.
                const double heading = (i / 2400) * 0.7 + phase * 0.001;
                lat += v * std::cos(heading) / 111'320.0;
                lon += v * std::sin(heading) / (111'320.0 * std::cos(lat * 0.01745329));
            }
            // While standing, the latitude gets 0 to 6e-6 of scatter from the `% 7`. It is added
            // only to the printed value, never to `lat`, so the stop stays in place.
            const double jitter = phase < 1800 ? 0 : ((i * 7919) % 7) * 1e-6;
            out += "  <trkpt lat=\"" + QByteArray::number(lat + jitter, 'f', 7) + "\" lon=\""
                + QByteArray::number(lon, 'f', 7) + "\">\n    <ele>"
                + QByteArray::number(50 + (i % 300) * 0.1, 'f', 1) + "</ele>\n    <time>"
                + QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODate).toLatin1()
                + "</time>\n    <hdop>1.2</hdop><sat>9</sat>\n  </trkpt>\n";
            // The buffer is flushed once it passes 1,048,576 bytes, which keeps memory bounded
            // while writing about 100 MB.
            if (out.size() > (1 << 20)) {
                file.write(out);
                out.clear();
            }
        }
        // The closing tags go after the last point, and the final write flushes whatever is still
        // buffered.
        out += "</trkseg></trk>\n</gpx>\n";
        file.write(out);
        g->size = file.size();
        return g;
    }();
    return *f;
}

// This is the floor for reading GPX: it tokenises the whole file and does nothing with the tokens.
void BM_gpxBareXml(benchmark::State &state)
{
    GpxFixture &f = gpxFixture();
    for (auto _ : state) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("no file");
        QXmlStreamReader xml(&file);
        // Counting tokens, then passing the count to DoNotOptimize, keeps the loop from being
        // dropped.
        qint64 tokens = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
        if (xml.hasError())
            state.SkipWithError("xml error");
        benchmark::DoNotOptimize(tokens);
    }
    // Set after the loop, this counter shows the file size in MB next to the time.
    state.counters["MB"] = double(f.size) / 1e6;
}

// The full import reads the same file into candidate trips, with default options.
void BM_gpxCandidates(benchmark::State &state)
{
    GpxFixture &f = gpxFixture();
    for (auto _ : state) {
        const ImportFile::Outcome o = ImportFile::read(f.path, {});
        if (!o.result.ok())
            state.SkipWithError("read failed");
        // The trips counter keeps the candidate count of the last iteration.
        state.counters["trips"] = double(o.candidates.size());
    }
}

// The fixture holds the saved 30,000-trip logbook and the reviewed rows that every store iteration
// starts from.
struct LogbookFixture
{
    QTemporaryDir dir;
    QString path;
    std::vector<CandidateReview::Row> rows;
};

// 30,000 trips, one every few hours from 2010 on, and 1,000 candidates after them.
LogbookFixture &logbookFixture()
{
    // The fixture is built once and shared by the load and store benchmarks.
    static LogbookFixture *f = [] {
        auto *g = new LogbookFixture;
        g->path = g->dir.filePath(u"buch.rtq"_s);
        FixedClock clock(QDate(2026, 1, 1), QTime(12, 0));
        OpenLogbook lb;
        lb.setClock(&clock);
        lb.diePerson.setNachname(u"Mustermann"_s);
        QDateTime at(QDate(2010, 1, 1), QTime(8, 0));
        // Trips start every 4 hours from 2010-01-01 08:00. After 30,000 of them, `at` lies 5,000
        // days later, in 2023.
        for (int i = 0; i < 30'000; ++i, at = at.addSecs(4 * 3600)) {
            const QDateTime end = at.addSecs(45 * 60);
            (void)lb.alleFahrten.Add(at.toString(u"dd.MM.yyyy"_s), at.toString(u"hh:mm"_s),
                end.toString(u"dd.MM.yyyy"_s), end.toString(u"hh:mm"_s), u"Büro"_s,
                u"Kunde %1"_s.arg(i % 97), u"Kundenbesuch"_s, QString::number(10 + i % 50), false,
                QString());
        }
        (void)modFiles::saveFile(lb, g->path, false);
        std::vector<Candidate> candidates;
        // Candidates continue from where the trips stopped, 5 hours apart, so each one falls after
        // every stored trip.
        for (int i = 0; i < 1000; ++i, at = at.addSecs(5 * 3600)) {
            Candidate c;
            c.departure = at;
            c.arrival = at.addSecs(40 * 60);
            c.from = u"51.2277, 6.7735"_s;
            c.to = u"Kunde %1"_s.arg(i % 31);
            c.purpose = u"Lieferung"_s;
            c.km = 5 + i % 40;
            c.metres = c.km * 1000.0;
            c.source = u"gpx:0123456789abcdef"_s;
            candidates.push_back(c);
        }
        // The rows are made once. Each store iteration copies them.
        g->rows = CandidateReview::rowsOf(std::move(candidates));
        return g;
    }();
    return *f;
}

// This is the baseline that the store of 1,000 candidates is compared against.
void BM_loadLogbook30000(benchmark::State &state)
{
    LogbookFixture &f = logbookFixture();
    for (auto _ : state) {
        OpenLogbook lb;
        if (!modFiles::loadFile(lb, f.path, true, nullptr).ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(lb.alleFahrten.Count());
    }
}

// Only marking and storing are timed. Loading the logbook, copying the rows and releasing the
// logbook all happen with timing paused.
void BM_store1000Into30000(benchmark::State &state)
{
    LogbookFixture &f = logbookFixture();
    // The clock is one day after the fixture's clock, so stored trips get a later moment than the
    // existing ones.
    FixedClock clock(QDate(2026, 1, 2), QTime(12, 0));
    for (auto _ : state) {
        state.PauseTiming();
        auto lb = std::make_unique<OpenLogbook>();
        (void)modFiles::loadFile(*lb, f.path, true, nullptr);
        lb->setClock(&clock);
        // A fresh copy per iteration means each store starts from the fixture's rows, not from
        // those a previous iteration worked on.
        std::vector<CandidateReview::Row> rows = f.rows;
        state.ResumeTiming();
        CandidateReview::mark(rows, lb->alleFahrten, {});
        const CandidateReview::Stored s = CandidateReview::store(rows, *lb);
        // Every one of the 1,000 candidates has to be stored, or the run is marked failed.
        if (s.count != 1000)
            state.SkipWithError("store failed");
        state.PauseTiming();
        lb.reset();
        state.ResumeTiming();
    }
}

// These have no arguments or options, so their run names are the bare function names that
// printImportRatios looks up.
BENCHMARK(BM_gpxBareXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gpxCandidates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadLogbook30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_store1000Into30000)->Unit(benchmark::kMillisecond);

} // namespace

// The ratios are printed for both real and CPU time.
void printImportRatios(const FastestRunsReporter &reporter)
{
    for (const bool real : { true, false }) {
        const auto t
            = [&](const char *name) { return real ? reporter.realMs(name) : reporter.cpuMs(name); };
        // A ratio is printed only when both benchmarks ran. A filtered-out benchmark reads as 0
        // and would otherwise divide by zero or print 0.
        if (t("BM_gpxBareXml") > 0 && t("BM_gpxCandidates") > 0)
            std::printf("import, fastest %s time: GPX candidates / bare XML pass = %.2f\n",
                real ? "real" : "CPU ", t("BM_gpxCandidates") / t("BM_gpxBareXml"));
        // Storing 1,000 candidates is set against one load of the same 30,000-trip logbook.
        if (t("BM_loadLogbook30000") > 0 && t("BM_store1000Into30000") > 0)
            std::printf("import, fastest %s time: store 1000 into 30000 / load 30000 = %.2f\n",
                real ? "real" : "CPU ", t("BM_store1000Into30000") / t("BM_loadLogbook30000"));
    }
}
