#include "view/viewwidget.h"

#include "grid/surfacegrid.h"
#include "view/colormapcells.h"
#include "view/outlineitem.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QPen>

#include <algorithm>

// The Z range is widened by this much on each side before cells are judged.
static const double kRangeMargin = 0.0001;

ViewWidget::ViewWidget(QWidget *parent)
    : MyColorMap(parent),
      m_blankData(false),
      m_viewMode(ModeColorful),
      m_contours(),
      m_viewRect()
{
}

ViewWidget::~ViewWidget() = default;

void ViewWidget::setViewMode(int mode)
{
    m_viewMode = mode;
    m_valuesDrawnOf = nullptr;
}

void ViewWidget::setContours(const OutlineSet &contours)
{
    m_contours = contours;
    m_valuesDrawnOf = nullptr;
}

void ViewWidget::clearContours()
{
    m_contours.clear();
    m_valuesDrawnOf = nullptr;
}

void ViewWidget::saveViewRect()
{
    const QCPRange x = xAxis->range();
    const QCPRange y = yAxis->range();
    m_viewRect.setLeft(x.lower);
    m_viewRect.setRight(x.upper);
    m_viewRect.setBottom(y.lower);
    m_viewRect.setTop(y.upper);
}

void ViewWidget::resetViewRect()
{
    m_viewRect.setCoords(0, 0, 0, 0);
}

void ViewWidget::setEqualScale()
{
    if (!m_pGrid)
        return;
    const QRect inner = axisRect(0)->rect();
    const double w = inner.width();
    const double h = inner.height();
    const int nx = m_pGrid->GetNx();
    const int ny = m_pGrid->GetNy();
    double x0 = m_pGrid->GetX(0);
    double y0 = m_pGrid->GetY(0);
    double x1 = m_pGrid->GetX(nx - 1);
    double y1 = m_pGrid->GetY(ny - 1);
    // A saved range counts only when it spans more than one map unit both ways.
    if (m_viewRect.width() > 1.0 && m_viewRect.height() < -1.0) {
        x0 = std::max(m_viewRect.left(), m_pGrid->GetX(0));
        y0 = std::max(m_viewRect.bottom(), m_pGrid->GetY(0));
        x1 = std::min(m_viewRect.right(), m_pGrid->GetX(nx - 1));
        y1 = std::min(m_viewRect.top(), m_pGrid->GetY(ny - 1));
    }
    const double sx = x1 - x0;
    const double sy = y1 - y0;
    const double pa = h / w;
    const double da = sy / sx;
    // Grow the range to the right or upwards only, so the lower-left corner stays.
    // An empty or non-finite result is refused by setRange and the axis keeps its range.
    if (da > pa)
        x1 += sy / pa - sx;
    else
        y1 += sx * pa - sy;
    xAxis->setRange(x0, x1);
    yAxis->setRange(y0, y1);
    replot(QCustomPlot::rpQueuedReplot);
}

void ViewWidget::updateDraw()
{
    clearGraphs();
    if (!m_pGrid) {
        removeColorMap();
        m_valuesDrawnOf = nullptr;
        replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    // The range changes this drawing makes are not the user's.
    if (m_pColorScale)
        disconnect(m_pColorScale, &QCPColorScale::dataRangeChanged, this,
                   &ViewWidget::slotScaleRangeChanged);
    setupFrame();
    // Cells outside the widened Z range, and every cell while m_blankData is set,
    // become blank. The last column and row of nodes start no cell.
    const double *zRange = m_pGrid->GetZRange();
    const double lo = zRange[0] - kRangeMargin;
    const double hi = zRange[1] + kRangeMargin;
    QCPColorMap *map = layoutColorMap();
    const CellSource source{m_pGrid, lo, hi, m_blankData};
    const bool keepCells = cellsHold(source);
    if (!keepCells) {
        const CSurfaceGrid &grid = *m_pGrid;
        const bool blank = m_blankData;
        const bool filled = FillCells(map->data(), [&grid, lo, hi, blank](int c, int r) {
            const double z = grid.GetValue(c, r);
            return (lo > z || z > hi || blank) ? kBlankCell : z;
        });
        m_cellsAllocated = m_cellsAllocated && filled;
        if (m_cellsAllocated)
            m_cells = source;
    }
    // A blank frame has nothing to colour.
    map->setVisible(!m_blankData);

    // With the cells kept, the image stays valid when the gradient and the data
    // range end up where they were.
    const bool imageWasInvalid = ColorMapImage::invalidated(map);
    const QCPColorGradient gradientBefore = map->gradient();
    const QCPRange rangeBefore = map->dataRange();
    attachColorScale(map);
    map->setGradient(m_viewMode == ModeBlackWhite ? QCPColorGradient::gpGrayscale
                                                  : QCPColorGradient::gpSpectrum);
    map->rescaleDataRange(false);
    map->setDataRange(QCPRange(lo + kRangeMargin, hi - kRangeMargin));
    if (m_viewMode != ModeBlackWhite && m_zRange.upper - m_zRange.lower > 1.0)
        map->colorScale()->setDataRange(m_zRange);
    if (keepCells && !imageWasInvalid && map->gradient() == gradientBefore &&
        map->dataRange() == rangeBefore)
        ColorMapImage::invalidated(map) = false;

    xAxis->setNumberFormat("g");
    xAxis->setNumberPrecision(8);
    yAxis->setNumberFormat("g");
    yAxis->setNumberPrecision(8);
    setupMarginGroup();
    if (m_viewMode == ModeContours && !m_contours.empty()) {
        QElapsedTimer timer;
        timer.start();
        drawContours();
        qDebug() << "drawcontours time elapsed: " << static_cast<int>(timer.elapsed()) << " ms";
    }
    rescaleAxes(false);
    setEqualScale();
    connect(m_pColorScale, &QCPColorScale::dataRangeChanged, this,
            &ViewWidget::slotScaleRangeChanged);
    m_valuesDrawnOf = m_blankData ? nullptr : m_pGrid;
}

void ViewWidget::drawContours()
{
    clearItems();
    const bool anyPoint = std::any_of(m_contours.begin(), m_contours.end(),
                                      [](const Outline &outline) { return !outline.empty(); });
    if (!anyPoint)
        return;
    OutlineItem *item = new OutlineItem(this, m_contours);
    item->setPen(QPen{QColor{Qt::black}});
}

const OutlineItem *ViewWidget::outlineItem() const
{
    for (int i = 0; i < itemCount(); ++i)
        if (const OutlineItem *outlines = qobject_cast<const OutlineItem *>(item(i)))
            return outlines;
    return nullptr;
}

void ViewWidget::showLoadedGrid(CSurfaceGrid *grid)
{
    resetZRange();
    m_blankData = true;
    setViewMode(ModeColorful);
    setGrid(grid, true);
    m_blankData = false;
}

void ViewWidget::redrawValues(CSurfaceGrid *grid)
{
    if (!grid)
        return;
    // Whatever drew this grid's values since its blank frame drew what this would.
    if (grid == m_pGrid && grid == m_valuesDrawnOf)
        return;
    setGrid(grid, true);
}

void ViewWidget::showBlackWhite(CSurfaceGrid *raster)
{
    setViewMode(ModeBlackWhite);
    setGrid(raster, true);
}

void ViewWidget::showOutlines(CSurfaceGrid *grid, const OutlineSet &outlines)
{
    setViewMode(ModeContours);
    setGrid(grid, false);
    setContours(outlines);
    updateDraw();
}

void ViewWidget::resizeEvent(QResizeEvent *event)
{
    saveViewRect();
    QCustomPlot::resizeEvent(event);
    if (m_pGrid)
        setEqualScale();
}

void ViewWidget::slotScaleRangeChanged(QCPRange newRange)
{
    if (m_viewMode != ModeBlackWhite)
        m_zRange = newRange;
}
