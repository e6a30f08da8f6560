#ifndef PENDROVA_TESTS_VIEW_TESTGRIDS_H
#define PENDROVA_TESTS_VIEW_TESTGRIDS_H

#include "grid/surfacegrid.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

const double kBlank = 1e31;

// A grid from values listed row by row, row 0 (at yMin) first; the Z range is that
// of the values within ±1e20.
inline std::unique_ptr<CSurfaceGrid> makeGrid(int nx, int ny, double xMin, double yMin,
                                              double dx, double dy,
                                              const std::vector<double> &values)
{
    auto grid = std::make_unique<CSurfaceGrid>();
    grid->SetData(nx, ny, xMin, yMin, dx, dy, values.data(), -1e300, 1e300);
    return grid;
}

// Lets queued replots and layout passes run.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

#endif
