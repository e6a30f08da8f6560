#include "view/mycolormap.h"

#include "grid/surfacegrid.h"
#include "view/colormapcells.h"

#include <algorithm>

namespace {
size_t CellCount(const QCPColorMapData *data)
{
    return static_cast<size_t>(data->keySize()) * static_cast<size_t>(data->valueSize());
}
} // namespace

MyColorMap::MyColorMap(QWidget *parent)
    : QCustomPlot(parent),
      m_zRange(),
      m_pGrid(nullptr),
      m_pColorScale(nullptr),
      m_xLabel("x"),
      m_yLabel("y"),
      m_pMap(),
      m_cells{nullptr, 0.0, 0.0, false},
      m_cellBlock(),
      m_cellsAllocated(true),
      m_valuesDrawnOf(nullptr)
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
    m_valuesDrawnOf = nullptr;
    clearItems();
}

void MyColorMap::resetZRange()
{
    m_zRange = QCPRange(0.0, 0.0);
    m_valuesDrawnOf = nullptr;
}

void MyColorMap::setGrid(CSurfaceGrid *grid, bool redraw)
{
    // A full redraw rewrites the cells: the grid's values may have changed in place.
    if (redraw || grid != m_pGrid)
        forgetCells();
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
    for (int i = plottableCount() - 1; i >= 0; --i)
        if (plottable(i) != m_pMap)
            removePlottable(i);
    if (!m_pMap) {
        m_pMap = new QCPColorMap(xAxis, yAxis);
        forgetCells();
        m_cellBlock = CellBlock{};
    }
    const int nx = m_pGrid->GetNx();
    const int ny = m_pGrid->GetNy();
    QCPColorMapData *data = m_pMap->data();
    const int cols = std::max(0, nx - 1);  // never a negative size
    const int rows = std::max(0, ny - 1);
    if (data->keySize() != cols || data->valueSize() != rows) {
        forgetCells();
        ColorMapImage::release(m_pMap);
        if (!resizeCellsInPlace(data, cols, rows)) {
            data->setSize(cols, rows);
            m_cellBlock = CellBlock{ColorMapCells::cells(data), CellCount(data),
                                    ColorMapCells::alpha(data), CellCount(data)};
        }
    }
    // QCustomPlot logs a failed allocation and leaves the cells null: show none.
    m_cellsAllocated = data->isEmpty() || ColorMapCells::cells(data);
    if (!m_cellsAllocated) {
        data->setSize(0, 0);
        forgetCells();
    }
    data->setRange(QCPRange(m_pGrid->GetX(0), m_pGrid->GetX(nx - 1)),
                   QCPRange(m_pGrid->GetY(0), m_pGrid->GetY(ny - 1)));
    return m_pMap;
}

bool MyColorMap::resizeCellsInPlace(QCPColorMapData *data, int cols, int rows)
{
    // An alpha array made since the last resize has room for the size it was made at.
    unsigned char *alpha = ColorMapCells::alpha(data);
    if (alpha != m_cellBlock.alpha) {
        m_cellBlock.alpha = alpha;
        m_cellBlock.alphaCapacity = CellCount(data);
    }
    // Only a size close to that of the arrays held (a grid's raster has one cell less
    // each way) reuses them, so that a small grid never keeps a large one's block.
    const size_t wanted = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    const size_t capacity = m_cellBlock.capacity;
    return ColorMapCells::cells(data) == m_cellBlock.cells &&
           wanted >= capacity - capacity / 16 &&
           ColorMapCells::resizeWithin(data, cols, rows, capacity, m_cellBlock.alphaCapacity);
}

void MyColorMap::removeColorMap()
{
    clearPlottables();
    forgetCells();
}

bool MyColorMap::cellsHold(const CellSource &source) const
{
    // Ranges compare as bits would: a NaN range never matches.
    return m_cells.grid && m_cells.grid == source.grid && m_cells.lo == source.lo &&
           m_cells.hi == source.hi && m_cells.blank == source.blank;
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
    if (!m_pGrid) {
        removeColorMap();
        replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    setupFrame();
    // Each cell takes the mean of the two nodes on its right edge; a blank node pushes
    // the mean above the transparency limit.
    QCPColorMap *map = layoutColorMap();
    const CSurfaceGrid &grid = *m_pGrid;
    const bool filled = FillCells(map->data(), [&grid](int c, int r) {
        return (grid.GetValue(c + 1, r) + grid.GetValue(c + 1, r + 1)) / 2;
    });
    m_cellsAllocated = m_cellsAllocated && filled;
    forgetCells();
    map->setVisible(true);
    attachColorScale(map);
    map->setGradient(QCPColorGradient::gpSpectrum);
    map->rescaleDataRange(false);
    setupMarginGroup();
    rescaleAxes(false);
    replot(QCustomPlot::rpQueuedReplot);
}
