/*
 * Runs one benchmark program from flags to report; flags are checked before setUp, so an unknown
 * one returns 1 without starting what setUp starts.
 */
#include "bench/benchmain.h"

#include "bench/medianreporter.h"

#include <benchmark/benchmark.h>

int RunBenchmarks(int argc, char **argv, const std::function<void()> &setUp,
                  const std::function<void(const CMedianReporter &)> &report)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setUp();
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report(reporter);
    benchmark::Shutdown();
    return 0;
}
