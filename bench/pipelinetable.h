#ifndef PENDROVA_BENCH_PIPELINETABLE_H
#define PENDROVA_BENCH_PIPELINETABLE_H

#include "bench/medianreporter.h"

#include <string>
#include <vector>

// Grid sizes (nodes along each axis) and Z windows of the pipeline benchmark.
std::vector<int> PipelineSizes();
std::vector<std::string> PipelineWindows();

// The summary as Markdown tables on stdout: each stage's median per grid size, then
// the ratios to the floor, the growth per node and the peak memory, with their targets.
void PrintPipelineTable(const CMedianReporter &r);

#endif
