#ifndef PENDROVA_BENCH_ALLOCATIONCOUNTER_H
#define PENDROVA_BENCH_ALLOCATIONCOUNTER_H

#include <cstddef>

// Bytes held through malloc and its relatives (operator new and OpenCV's buffers go
// through them), counted by replacing glibc's entry points in the benchmark program.
// Where that is not possible (another C library, a sanitizer build) nothing is counted
// and AllocationCountingWorks() is false.
bool AllocationCountingWorks();
std::size_t AllocatedBytes();
// The highest AllocatedBytes() since the last ResetAllocationPeak().
std::size_t AllocationPeak();
void ResetAllocationPeak();

#endif
