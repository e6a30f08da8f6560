#ifndef PENDROVA_BENCH_BENCHMAIN_H
#define PENDROVA_BENCH_BENCHMAIN_H

#include <functional>

class CMedianReporter;

// The body of a benchmark program's main(): reads Google Benchmark's flags, calls
// setUp (which registers the benchmarks), runs them with the median reporter, then
// hands it to report for the summary table. The program's exit status.
int RunBenchmarks(int argc, char **argv, const std::function<void()> &setUp,
                  const std::function<void(const CMedianReporter &)> &report);

#endif
