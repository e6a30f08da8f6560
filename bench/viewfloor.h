#ifndef PENDROVA_BENCH_VIEWFLOOR_H
#define PENDROVA_BENCH_VIEWFLOOR_H

#include "bench/untildrawn.h"

#include <QSize>
#include <qcustomplot.h>

class CSurfaceGrid;

// QCustomPlot's least work for showing a grid: the colour map's data block of its
// cells (a cell shows its lower-left node), made once, filled in its own row-major
// order, alpha only where a cell is blank, and one replot that colours it, of a
// top-level plot holding just that colour map at the size of the host's view.
class CViewFloor
{
public:
    CViewFloor(const CSurfaceGrid &grid, QSize size);
    // Milliseconds until drawn; negative when the drawing never came.
    double Time();

private:
    const CSurfaceGrid &m_grid;
    QCustomPlot m_plot;
    QCPColorMap *m_pMap;  // owned by the plot
    CUntilDrawn m_drawn;
};

#endif
