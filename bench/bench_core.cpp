// Save, validity check + load, export and a raw read-and-unscramble pass over
// generated logbooks, a load of many templates; prints load/raw and save/raw at the end.
// The same logbook once more with entry times and check values, loaded with the chain
// checked and verified as `rutavo-cli verify` does, against the plain load and save.
#include "FastestRuns.h"
#include "ImportBench.h"
#include "common/Clock.h"
#include "export/exportFahrten.h"
#include "model/OpenLogbook.h"
#include "proof/PlausibilityCheck.h"
#include "proof/TripChain.h"
#include "storage/modCrypt.h"
#include "storage/modFiles.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QStringList kPlaces = { u"Berlin, Friedrichstraße 112"_s, u"Hamburg"_s,
    u"München, Leopoldstr. 8"_s, u"Köln Hauptbahnhof"_s, u"Frankfurt am Main, Messe"_s,
    u"Düsseldorf"_s, u"Stuttgart-Vaihingen, Industriestraße 4"_s, u"Leipzig"_s, u"Büro"_s,
    u"Kunde Schäfer GmbH, Nürnberg"_s };
const QStringList kPurposes
    = { u"Kundenbesuch"_s, u"Besprechung mit Herrn Özdemir wegen Angebot 2007/114"_s,
          u"Fahrt zur Baustelle"_s, u"Messebesuch und Abendessen mit Kunden"_s, u"Einkauf"_s,
          u"Wartung des Fahrzeugs in der Werkstatt"_s, u"Privatfahrt"_s,
          u"Abholung von Ersatzteilen beim Lieferanten"_s };

// With a clock, trips and deletions record their moments and a save seals them.
std::unique_ptr<OpenLogbook> makeLogbook(int trips, FixedClock *clock = nullptr)
{
    auto lb = std::make_unique<OpenLogbook>();
    lb->setClock(clock);
    lb->diePerson.setNachname(u"Mustermann"_s);
    lb->diePerson.setVorname(u"Erika"_s);
    lb->diePerson.setFirma(u"Musterfirma Straßenbau GmbH & Co. KG"_s);
    lb->diePerson.setOrt(u"Berlin"_s);
    lb->diePerson.setPlz(u"10115"_s);
    lb->dasKFZ.setKennzeichen(u"B-RT 4711"_s);
    lb->dasKFZ.setAnfangsKM(u"12345"_s);
    lb->dieEinstellungen.setBeschreibung(u"Dienstwagen 2007"_s);
    for (int i = 0; i < 12; ++i)
        lb->alleVorlagen.Add(u"Vorlage %1"_s.arg(i), kPlaces[i % kPlaces.size()],
            kPlaces[(i + 3) % kPlaces.size()], kPurposes[i % kPurposes.size()],
            QString::number(10 + i * 7), i % 3 == 0);

    // Trips of a day follow each other at plausible speeds and are entered soon after they
    // end, so the plausibility check finds what a real logbook gives it, not a finding a trip.
    QRandomGenerator rng(7);
    QDate day(2007, 1, 1);
    int minute = 6 * 60;
    const auto hhmm = [](int m) {
        return u"%1:%2"_s.arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < trips; ++i) {
        if (rng.bounded(3) == 0 || minute > 21 * 60) {
            day = day.addDays(1);
            minute = 6 * 60 + rng.bounded(120);
        }
        const QString date = day.toString(u"dd.MM.yyyy"_s);
        const int departure = minute;
        const int arrival = departure + 15 + rng.bounded(90);
        minute = arrival + 10 + rng.bounded(60);
        const QString from = kPlaces[rng.bounded(kPlaces.size())];
        const QString to = kPlaces[rng.bounded(kPlaces.size())];
        if (clock)
            clock->set(day, QTime(0, 0).addSecs(std::min(arrival + 30, 23 * 60 + 59) * 60));
        lb->alleFahrten.Add(date, hhmm(departure), date, hhmm(arrival), from, to,
            kPurposes[rng.bounded(kPurposes.size())],
            QString::number(1 + rng.bounded((arrival - departure) * 100 / 60)), rng.bounded(5) == 0,
            {});
        if (rng.bounded(40) == 0)
            lb->alleFahrten.Remove(lb->alleFahrten.Count());
    }
    return lb;
}

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<OpenLogbook> lb;
    QString logbookPath;
};

// One generated logbook and its saved file per size, shared by all measurements; `sealed`
// gives the logbook of this version, with entry times and check values.
Fixture &fixture(int trips, bool sealed = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Fixture>> fixtures;
    static FixedClock clock(QDate(2026, 12, 13), QTime(10, 14, 5));
    auto &f = fixtures[{ trips, sealed }];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->lb = makeLogbook(trips, sealed ? &clock : nullptr);
        f->logbookPath = f->dir.filePath(u"buch.rtq"_s);
        if (!modFiles::saveFile(*f->lb, f->logbookPath, true).ok())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f->logbookPath));
    }
    return *f;
}

void BM_save(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)));
    const QString path = f.dir.filePath(u"gespeichert.rtq"_s);
    for (auto _ : state) {
        const Result r = modFiles::saveFile(*f.lb, path, true);
        if (!r.ok())
            state.SkipWithError("save failed");
    }
}

void BM_load(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OpenLogbook lb;
        const Result r = modFiles::loadFile(lb, f.logbookPath, true, nullptr);
        if (!r.ok() || lb.alleFahrten.Count() != f.lb->alleFahrten.Count())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(lb.alleFahrten.Count());
    }
}

// A logbook of this version, with entry times and check values, without checking them.
void BM_loadSealed(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        OpenLogbook lb;
        const Result r = modFiles::loadFile(lb, f.logbookPath, true, nullptr);
        if (!r.ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(lb.alleFahrten.Count());
    }
}

// A logbook of this version: its longer lines, then every check value checked.
void BM_loadChecked(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        OpenLogbook lb;
        const Result r = modFiles::loadFile(lb, f.logbookPath, true, nullptr);
        const TripChain::State chain = TripChain::checkAtOpen(lb);
        if (!r.ok() || !chain.intact() || chain.tripsWithoutValue != 0)
            state.SkipWithError("load or chain failed");
        benchmark::DoNotOptimize(chain.head);
    }
}

// What `rutavo-cli verify` does before printing: load, chain and plausibility findings.
void BM_verify(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        modFiles::LogbookData data;
        const Result r = modFiles::readLogbookFile(f.logbookPath, data);
        const PlausibilityCheck check(data.alleFahrten, data.dieEinstellungen);
        if (!r.ok() || check.exitStatus() == 3)
            state.SkipWithError("verify failed");
        benchmark::DoNotOptimize(check.findings().size());
    }
}

// A save of a sealed logbook: the values are kept, only checked to be there.
void BM_saveSealed(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)), true);
    const QString path = f.dir.filePath(u"gespeichert.rtq"_s);
    for (auto _ : state) {
        const Result r = modFiles::saveFile(*f.lb, path, true);
        if (!r.ok())
            state.SkipWithError("save failed");
    }
}

// The same load without destroying the loaded logbook afterwards, which happens outside
// the timing. Opening a logbook in the window does destroy the previous one, so BM_load is
// the figure that counts; this one shows how much of it the release takes.
void BM_loadKeep(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto lb = std::make_unique<OpenLogbook>();
        const Result r = modFiles::loadFile(*lb, f.logbookPath, true, nullptr);
        if (!r.ok() || lb->alleFahrten.Count() != f.lb->alleFahrten.Count())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(lb->alleFahrten.Count());
        state.PauseTiming();
        lb.reset();
        state.ResumeTiming();
    }
}

void BM_export(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)));
    const QString path = f.dir.filePath(u"export.csv"_s);
    for (auto _ : state) {
        if (!modFiles::exportFahrten(f.lb->alleFahrten, path, u';', true).ok())
            state.SkipWithError("export failed");
    }
}

// The floor for a load: read the file and unscramble each line, nothing else.
void BM_raw(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QFile file(f.logbookPath);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read");
            break;
        }
        QByteArray bytes = file.readAll();
        char *data = bytes.data();
        const qsizetype size = bytes.size();
        qsizetype start = 0;
        while (start < size) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = size;
            qsizetype lineEnd = end;
            if (lineEnd > start && data[lineEnd - 1] == '\r')
                --lineEnd;
            modCrypt::decryptBytes(data + start, lineEnd - start);
            start = end + 1;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}

// Loading a logbook of templates only: each name is checked against those read before it.
void BM_loadTemplates(benchmark::State &state)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    const int count = static_cast<int>(state.range(0));
    auto &f = fixtures[count];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->lb = std::make_unique<OpenLogbook>();
        for (int i = 0; i < count; ++i)
            f->lb->alleVorlagen.Add(u"Vorlage %1"_s.arg(i), kPlaces[i % kPlaces.size()],
                kPlaces[(i + 3) % kPlaces.size()], kPurposes[i % kPurposes.size()],
                QString::number(10 + i % 90), i % 3 == 0);
        f->logbookPath = f->dir.filePath(u"vorlagen.rtq"_s);
        if (!modFiles::saveFile(*f->lb, f->logbookPath, true).ok())
            state.SkipWithError("cannot write");
    }
    for (auto _ : state) {
        OpenLogbook lb;
        const Result r = modFiles::loadFile(lb, f->logbookPath, true, nullptr);
        if (!r.ok() || lb.alleVorlagen.Count() != count)
            state.SkipWithError("load failed");
    }
}

// The printout's chronological order of the whole logbook.
void BM_sorted(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.lb->alleFahrten.getSortedFahrten());
}

BENCHMARK(BM_save)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadSealed)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadChecked)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_verify)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_saveSealed)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadKeep)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_raw)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sorted)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadTemplates)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    RepeatedArguments args(argc, argv, 5);
    benchmark::Initialize(args.argc(), args.argv());
    if (benchmark::ReportUnrecognizedArguments(*args.argc(), args.argv()))
        return 1;
    FastestRunsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const std::string size : { "1000", "32767" }) {
        for (const bool real : { true, false }) {
            const auto t = [&](const char *name) {
                const std::string run = std::string(name) + "/" + size;
                return real ? reporter.realMs(run) : reporter.cpuMs(run);
            };
            const double raw = t("BM_raw");
            if (raw <= 0)
                continue;
            std::printf("%5s trips, fastest %s time: load/raw = %.2f (%.2f without releasing the "
                        "loaded logbook), save/raw = %.2f, export/raw = %.2f\n",
                size.c_str(), real ? "real" : "CPU ", t("BM_load") / raw, t("BM_loadKeep") / raw,
                t("BM_save") / raw, t("BM_export") / raw);
            if (t("BM_load") > 0 && t("BM_save") > 0)
                std::printf("%5s trips, fastest %s time: load with check values / plain load = "
                            "%.2f, the same with the chain checked = %.2f, verify / plain load = "
                            "%.2f, save of a sealed logbook / plain save = %.2f\n",
                    size.c_str(), real ? "real" : "CPU ", t("BM_loadSealed") / t("BM_load"),
                    t("BM_loadChecked") / t("BM_load"), t("BM_verify") / t("BM_load"),
                    t("BM_saveSealed") / t("BM_save"));
        }
    }
    printImportRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
