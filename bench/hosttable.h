#ifndef PENDROVA_BENCH_HOSTTABLE_H
#define PENDROVA_BENCH_HOSTTABLE_H

class CMedianReporter;

// The host-path summary: every action until drawn with its engine and view parts and
// the floors, and the ratios against the targets.
void PrintHostTable(const CMedianReporter &r);

#endif
