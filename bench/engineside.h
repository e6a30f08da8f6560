#ifndef PENDROVA_BENCH_ENGINESIDE_H
#define PENDROVA_BENCH_ENGINESIDE_H

#include "bench/hostgrids.h"

#include "facies/faciesextractor.h"
#include "grid/surfacegrid.h"

#include <memory>

// The engine's part of the host's calls on grid n, with the engine's own classes, as
// a new controller does it: a grid of its own from the file, one extractor for all
// runs, one black-and-white raster grid. Each returns milliseconds.
class CEngineSide
{
public:
    explicit CEngineSide(int n);
    // LoadGridFile: the file into a new grid.
    double LoadFile();
    // CreateLines and GetContourData: the outlines, those the view gets, the polygon
    // tree and its text.
    double Lines(CZWindow window);
    // ViewBlackWhite: the raster of the window and its grid.
    double BlackWhite(CZWindow window);

private:
    int m_nGrid;
    std::unique_ptr<CSurfaceGrid> m_pGrid;
    CFaciesExtractor m_extractor;
    CSurfaceGrid m_raster;
};

#endif
