/*
 * Shows one colour map in a plot of its own and times a full refill of it until painted. The
 * constructor sets everything that stays the same and waits for a first paint, so Time covers just
 * filling, colouring and drawing. The grid is kept by reference and must outlive the object.
 */
#include "bench/viewfloor.h"

#include "grid/surfacegrid.h"

CViewFloor::CViewFloor(const CSurfaceGrid &grid, QSize size)
    : m_grid(grid), m_pMap(new QCPColorMap(m_plot.xAxis, m_plot.yAxis)), m_drawn(&m_plot)
{
    m_plot.resize(size);
    m_pMap->setGradient(QCPColorGradient::gpSpectrum);
    m_pMap->setDataRange(QCPRange(grid.GetZRange()[0], grid.GetZRange()[1]));
    m_plot.xAxis->setRange(grid.GetX(0), grid.GetX(grid.GetNx() - 1));
    m_plot.yAxis->setRange(grid.GetY(0), grid.GetY(grid.GetNy() - 1));
    // One cell fewer than nodes each way: 5 by 4 nodes give 4 by 3 cells.
    m_pMap->data()->setSize(grid.GetNx() - 1, grid.GetNy() - 1);
    m_pMap->data()->setRange(m_plot.xAxis->range(), m_plot.yAxis->range());
    m_plot.show();
    m_drawn.Time([this] { m_plot.replot(QCustomPlot::rpQueuedReplot); });  // first layout
}

double CViewFloor::Time()
{
    const int nx = m_grid.GetNx();
    const int cols = nx - 1;
    const int rows = m_grid.GetNy() - 1;
    const double *v = m_grid.GetValues();
    const double lo = m_grid.GetZRange()[0];
    const double hi = m_grid.GetZRange()[1];
    return m_drawn.Time([&] {
        QCPColorMapData *data = m_pMap->data();
        for (int r = 0; r < rows; ++r) {
            const double *row = v + static_cast<std::size_t>(r) * nx;
            for (int c = 0; c < cols; ++c) {
                // Written as a negation so that NaN, which fails both comparisons, is blank too.
                const bool blank = !(row[c] >= lo && row[c] <= hi);
                data->setCell(c, r, blank ? 1e20 : row[c]);
                if (blank)
                    data->setAlpha(c, r, 0);
            }
        }
        m_plot.replot(QCustomPlot::rpQueuedReplot);
    });
}
