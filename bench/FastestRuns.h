#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// This machine is shared: other work only ever adds time, so a ratio of two benchmarks
// is steadiest from the fastest of several repetitions run in random order, where a burst
// of other work cannot fall on one benchmark alone.

// The command line with repetitions in random order put first; options given on the
// command line come later and win. Keeps the strings the returned pointers point into.
class RepeatedArguments
{
public:
    RepeatedArguments(int argc, char **argv, int repetitions)
        : m_repetitions("--benchmark_repetitions=" + std::to_string(repetitions))
        , m_interleaving("--benchmark_enable_random_interleaving=true")
    {
        m_args.push_back(argv[0]);
        m_args.push_back(m_repetitions.data());
        m_args.push_back(m_interleaving.data());
        m_args.insert(m_args.end(), argv + 1, argv + argc);
        m_argc = static_cast<int>(m_args.size());
        m_args.push_back(nullptr);
    }
    int *argc() { return &m_argc; }
    char **argv() { return m_args.data(); }

private:
    std::string m_repetitions;
    std::string m_interleaving;
    std::vector<char *> m_args;
    int m_argc = 0;
};

// Shows every run and keeps the fastest real and CPU time per iteration of each benchmark,
// in milliseconds.
class FastestRunsReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            keepFastest(m_real, run.run_name.str(), run.GetAdjustedRealTime() * toMs);
            keepFastest(m_cpu, run.run_name.str(), run.GetAdjustedCPUTime() * toMs);
        }
    }

    // 0 when the benchmark did not run.
    double realMs(const std::string &name) const { return find(m_real, name); }
    double cpuMs(const std::string &name) const { return find(m_cpu, name); }

private:
    static void keepFastest(std::map<std::string, double> &times, const std::string &name, double t)
    {
        const auto [it, added] = times.emplace(name, t);
        if (!added)
            it->second = std::min(it->second, t);
    }
    static double find(const std::map<std::string, double> &times, const std::string &name)
    {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> m_real;
    std::map<std::string, double> m_cpu;
};
