#ifndef PENDROVA_BENCH_HOSTGRIDS_H
#define PENDROVA_BENCH_HOSTGRIDS_H

#include <string>
#include <vector>

class CSurfaceGrid;

// The speed-test grids of the host-path benchmark, from PENDROVA_BENCH_GRIDS (a folder
// holding gridN.kzw), by default the folder the build made them in; the sizes from
// PENDROVA_BENCH_HOST_SIZES ("1000 2000 4000" unless set).
std::vector<int> HostSizes();
std::string HostGridPath(int n);
// Loaded once by the engine and kept.
CSurfaceGrid &HostGrid(int n);

struct CZWindow
{
    float fZMin, fZMax;
};

// What a load sets: middle to top of the Z range, as the host interface narrows it.
CZWindow LoadWindow(const CSurfaceGrid &grid);
// The 45th to 55th percentile of the valid values of HostGrid(n): many ragged
// outlines. Found once per grid.
CZWindow BandWindow(int n);

struct CCell
{
    int nCol, nRow;
};

// A colour-map cell that shows a value once the grid's values are drawn.
CCell ValueCell(const CSurfaceGrid &grid);

#endif
