#include "view/mycolormap.h"

#include "grid/surfacegrid.h"

#include <algorithm>

// Cells above this value are drawn transparent: the view writes 1e20 into blank cells.
static const double kTransparentAbove = 1e19;

MyColorMap::MyColorMap(QWidget *parent)
    : QCustomPlot(parent),
      m_zRange(),
      m_pGrid(nullptr),
      m_pColorScale(nullptr),
      m_xLabel("x"),
      m_yLabel("y")
{
    resetZRange();
}

MyColorMap::~MyColorMap()
{
    clearMap();
}

void MyColorMap::clearMap()
{
    clearGraphs();
    m_pGrid = nullptr;
    clearItems();
}

void MyColorMap::resetZRange()
{
    m_zRange = QCPRange(0.0, 0.0);
}

void MyColorMap::setGrid(CSurfaceGrid *grid, bool redraw)
{
    clearMap();
    m_pGrid = grid;
    if (redraw)
        updateDraw();
}

void MyColorMap::setAxisLabels(QString xLabel, QString yLabel)
{
    m_xLabel = xLabel;
    m_yLabel = yLabel;
}

void MyColorMap::setupFrame()
{
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    QCPAxisRect *rect = axisRect(0);
    // setupFullAxesBox adds one range connection per call; drop the previous one so
    // that repeated drawings do not pile them up.
    QCPAxis *top = rect->axis(QCPAxis::atTop);
    QCPAxis *right = rect->axis(QCPAxis::atRight);
    if (top)
        disconnect(xAxis, SIGNAL(rangeChanged(QCPRange)), top, SLOT(setRange(QCPRange)));
    if (right)
        disconnect(yAxis, SIGNAL(rangeChanged(QCPRange)), right, SLOT(setRange(QCPRange)));
    rect->setupFullAxesBox(true);
    xAxis->setLabel(m_xLabel);
    yAxis->setLabel(m_yLabel);
}

QCPColorMap *MyColorMap::layoutColorMap()
{
    const int nx = m_pGrid->GetNx();
    const int ny = m_pGrid->GetNy();
    QCPColorMap *map = new QCPColorMap(xAxis, yAxis);
    // QCustomPlot allocates whatever size it is given; never let it see a negative one.
    map->data()->setSize(std::max(0, nx - 1), std::max(0, ny - 1));
    map->data()->setRange(QCPRange(m_pGrid->GetX(0), m_pGrid->GetX(nx - 1)),
                          QCPRange(m_pGrid->GetY(0), m_pGrid->GetY(ny - 1)));
    return map;
}

void MyColorMap::setCellValue(QCPColorMapData *data, int col, int row, double z)
{
    data->setCell(col, row, z);
    data->setAlpha(col, row, z > kTransparentAbove ? 0 : 255);
}

void MyColorMap::attachColorScale(QCPColorMap *map)
{
    if (!m_pColorScale) {
        m_pColorScale = new QCPColorScale(this);
        plotLayout()->addElement(0, 1, m_pColorScale);
        m_pColorScale->setType(QCPAxis::atRight);
    }
    map->setColorScale(m_pColorScale);
}

void MyColorMap::setupMarginGroup()
{
    QCPAxisRect *rect = axisRect(0);
    // The group a previous drawing made is left without members; release it.
    QCPMarginGroup *previous = rect->marginGroup(QCP::msBottom);
    QCPMarginGroup *group = new QCPMarginGroup(this);
    rect->setMarginGroup(QCP::msBottom | QCP::msTop, group);
    m_pColorScale->setMarginGroup(QCP::msBottom | QCP::msTop, group);
    if (previous && previous != group && previous->isEmpty())
        delete previous;
}

void MyColorMap::updateDraw()
{
    // 1. to 2.
    clearPlottables();
    if (!m_pGrid) {
        replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    // 3. Frame.
    setupFrame();
    // 4. Each cell takes the mean of the two nodes on its right edge; a blank node
    //    pushes the mean above 1e19, so the cell comes out transparent.
    QCPColorMap *map = layoutColorMap();
    const int cols = m_pGrid->GetNx() - 1;
    const int rows = m_pGrid->GetNy() - 1;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            const double z = (m_pGrid->GetValue(c + 1, r) + m_pGrid->GetValue(c + 1, r + 1)) / 2;
            setCellValue(map->data(), c, r, z);
        }
    }
    // 5. to 8.
    attachColorScale(map);
    map->setGradient(QCPColorGradient::gpSpectrum);
    map->rescaleDataRange(false);
    setupMarginGroup();
    rescaleAxes(false);
    replot(QCustomPlot::rpQueuedReplot);
}
