/*
 * Prints runs through the console reporter and keeps one result per benchmark name for later
 * lookup. With repetitions the median aggregate is kept, otherwise the lone run, and both lookups
 * answer -1 for what was not stored.
 */
#include "bench/medianreporter.h"

namespace {
double ToMilliseconds(double v, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return v * 1e-6;
    case benchmark::kMicrosecond: return v * 1e-3;
    case benchmark::kMillisecond: return v;
    case benchmark::kSecond: return v * 1e3;
    }
    return v;
}
} // namespace

void CMedianReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // A skipped or failed run stores nothing, so its lookups give -1 unless an earlier report
        // filled the entry.
        if (run.error_occurred)
            continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (!median && !single)
            continue;
        // The function name leaves out suffixes such as the iteration count or the kind of time,
        // so callers look up the plain registered name.
        CResult &r = m_results[run.run_name.function_name];
        r.dMs = ToMilliseconds(run.GetAdjustedRealTime(), run.time_unit);
        for (const auto &c : run.counters)
            r.counters[c.first] = c.second.value;
    }
}

double CMedianReporter::Milliseconds(const std::string &name) const
{
    const auto it = m_results.find(name);
    return it == m_results.end() ? -1.0 : it->second.dMs;
}

double CMedianReporter::Counter(const std::string &name, const std::string &counter) const
{
    const auto it = m_results.find(name);
    if (it == m_results.end())
        return -1.0;
    const auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? -1.0 : c->second;
}
