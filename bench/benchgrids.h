#ifndef PENDROVA_BENCH_BENCHGRIDS_H
#define PENDROVA_BENCH_BENCHGRIDS_H

#include <string>

class CSurfaceGrid;

// The speed-test grids made by pendrova_makebenchgrid, read from PENDROVA_BENCH_GRIDS
// (a folder holding <kind><n>.kzw), by default the folder the build made them in.
// kind "grid": the speed-test grid; "holes": smooth hills with 5 % of the nodes blank
// at random.
std::string BenchGridPath(int n, const char *kind = "grid");
// Loaded once by the engine and kept; the program ends when the file cannot be read.
CSurfaceGrid &BenchGrid(int n, const char *kind = "grid");

struct CZWindow
{
    float fZMin, fZMax;
};

// What a load sets: middle to top of the Z range, as the host interface narrows it.
CZWindow LoadWindow(const CSurfaceGrid &grid);
// The 45th to 55th percentile of the valid values of BenchGrid(n): many ragged
// outlines. Found once per grid.
CZWindow BandWindow(int n);

#endif
