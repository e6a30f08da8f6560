#include "view/viewwidget.h"

#include "grid/surfacegrid.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QPen>

#include <algorithm>

// Written into every cell that is not drawn; above the transparency limit of the map.
static const double kBlankCell = 1e20;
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
}

void ViewWidget::setContours(const OutlineSet &contours)
{
    m_contours = contours;
}

void ViewWidget::clearContours()
{
    m_contours.clear();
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
    // 1. to 2.
    clearPlottables();
    clearGraphs();
    if (!m_pGrid) {
        replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    // 3. The range changes this drawing makes are not the user's.
    if (m_pColorScale)
        disconnect(m_pColorScale, &QCPColorScale::dataRangeChanged, this,
                   &ViewWidget::slotScaleRangeChanged);
    // 4. Frame.
    setupFrame();
    // 5. Cells outside the widened Z range, and every cell while m_blankData is set,
    //    become blank. The last column and row of nodes start no cell.
    const double *zRange = m_pGrid->GetZRange();
    const double lo = zRange[0] - kRangeMargin;
    const double hi = zRange[1] + kRangeMargin;
    QCPColorMap *map = layoutColorMap();
    const int cols = m_pGrid->GetNx() - 1;
    const int rows = m_pGrid->GetNy() - 1;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            double z = m_pGrid->GetValue(c, r);
            if (lo > z || z > hi || m_blankData)
                z = kBlankCell;
            setCellValue(map->data(), c, r, z);
        }
    }
    // 6. to 9.
    attachColorScale(map);
    map->setGradient(m_viewMode == ModeBlackWhite ? QCPColorGradient::gpGrayscale
                                                  : QCPColorGradient::gpSpectrum);
    map->rescaleDataRange(false);
    map->setDataRange(QCPRange(lo + kRangeMargin, hi - kRangeMargin));
    if (m_viewMode != ModeBlackWhite && m_zRange.upper - m_zRange.lower > 1.0)
        map->colorScale()->setDataRange(m_zRange);
    // 10. to 11.
    xAxis->setNumberFormat("g");
    xAxis->setNumberPrecision(8);
    yAxis->setNumberFormat("g");
    yAxis->setNumberPrecision(8);
    setupMarginGroup();
    // 12.
    if (m_viewMode == ModeContours && !m_contours.empty()) {
        QElapsedTimer timer;
        timer.start();
        drawContours();
        qDebug() << "drawcontours time elapsed: " << static_cast<int>(timer.elapsed()) << " ms";
    }
    // 13. to 14.
    rescaleAxes(false);
    setEqualScale();
    connect(m_pColorScale, &QCPColorScale::dataRangeChanged, this,
            &ViewWidget::slotScaleRangeChanged);
}

void ViewWidget::drawContours()
{
    clearItems();
    const QPen pen{QColor(Qt::black)};
    for (const Outline &outline : m_contours) {
        if (outline.empty())
            continue;
        const size_t n = outline.size();
        // Segments i -> i + 1, then the closing one n − 1 -> 0.
        for (size_t i = 0; i < n; ++i) {
            const cv::Point2f &a = outline[i];
            const cv::Point2f &b = outline[(i + 1) % n];
            QCPItemLine *line = new QCPItemLine(this);
            line->start->setCoords(a.x, a.y);
            line->end->setCoords(b.x, b.y);
            line->setPen(pen);
        }
    }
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
