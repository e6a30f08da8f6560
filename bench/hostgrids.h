#ifndef PENDROVA_BENCH_HOSTGRIDS_H
#define PENDROVA_BENCH_HOSTGRIDS_H

#include "bench/benchgrids.h"

#include <vector>

// The grid sizes of the host-path benchmark, from PENDROVA_BENCH_HOST_SIZES
// ("1000 2000 4000" unless set).
std::vector<int> HostSizes();

struct CCell
{
    int nCol, nRow;
};

// A colour-map cell that shows a value once the grid's values are drawn.
CCell ValueCell(const CSurfaceGrid &grid);

#endif
