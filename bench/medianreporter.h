#ifndef PENDROVA_BENCH_MEDIANREPORTER_H
#define PENDROVA_BENCH_MEDIANREPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The console report, plus each benchmark's median real time and counters kept by
// the name it was registered under, for the summary table. A benchmark run only once
// keeps that run's values.
class CMedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override;

    // Milliseconds, or a negative value when the benchmark did not run.
    double Milliseconds(const std::string &name) const;
    // The counter's value, or a negative value when it is missing.
    double Counter(const std::string &name, const std::string &counter) const;

private:
    struct CResult
    {
        double dMs = -1.0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, CResult> m_results;
};

#endif
