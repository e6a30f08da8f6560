/*
 * Checks the colour map plot at three levels: the frame of axes, labels and colour scale, the
 * cells written from the grid nodes, and what is kept or dropped when the grid changes. A typical
 * test builds a small grid, hands it over with setGrid and reads the resulting QCPColorMap back
 * through colorMapOf. The plot holds a plain pointer to the grid, so the grid must outlive the
 * drawing. Tests of the shared layout run on MyColorMap and on ViewWidget, which builds on it.
 */
#include "view/mycolormap.h"
#include "view/viewwidget.h"

#include "tests/view/viewtesting.h"
#include "view/outlineitem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// QObject::receivers is protected; a member pointer named through a subclass reaches it.
struct ReceiverCount : QObject {
    using QObject::receivers;
};
int receiversOf(const QObject *sender, const char *signal)
{
    // The pointer has the type of a QObject member although it is named through the subclass, so
    // it can be called on a plain QObject. The signal must be the string made by SIGNAL(), and the
    // result is the number of connections to it.
    int (QObject::*count)(const char *) const = &ReceiverCount::receivers;
    return (sender->*count)(signal);
}

// 3 × 3 nodes, row 0 first.
//   row 2:  7  8  9
//   row 1:  4  5  6
//   row 0:  1  2  3
std::unique_ptr<CSurfaceGrid> grid3x3()
{
    return makeGrid(3, 3, 100.0, 200.0, 10.0, 5.0, {1, 2, 3, 4, 5, 6, 7, 8, 9});
}

// The base plot and the view drawn on it must keep the same layout: each test of
// this fixture runs on both.
class EitherPlot : public testing::TestWithParam<bool> {
protected:
    // The parameter picks the class: true makes a ViewWidget, false the base plot. Neither has a
    // parent, so the unique_ptr is the sole owner.
    EitherPlot()
        : plot(GetParam() ? new ViewWidget(nullptr) : new MyColorMap(nullptr))
    {
    }
    std::unique_ptr<MyColorMap> plot;
};

std::string plotName(const testing::TestParamInfo<bool> &info)
{
    return info.param ? "ViewWidget" : "MyColorMap";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(MyColorMap, EitherPlot, testing::Bool(), plotName);

TEST(MyColorMap, NewWidgetHoldsNothing)
{
    MyColorMap plot(nullptr);
    EXPECT_EQ(plot.grid(), nullptr);
    EXPECT_EQ(plot.colorScale(), nullptr);
    EXPECT_EQ(plot.zRange().lower, 0.0);
    EXPECT_EQ(plot.zRange().upper, 0.0);
    EXPECT_EQ(plot.plottableCount(), 0);
    EXPECT_EQ(plot.plotLayout()->elementCount(), 1);
}

// The plot starts with one layout element, the axis rect, and the first drawing adds the scale as
// the second. A new grid and a plain redraw must reuse that scale, so the count stays at 2. The
// shared margin group on top and bottom keeps the scale level with the axis rect.
TEST_P(EitherPlot, ColourScaleIsMadeOnceAtRowZeroColumnOne)
{
    auto first = grid3x3();
    auto second = makeGrid(2, 2, 0.0, 0.0, 1.0, 1.0, {0, 1, 2, 3});
    plot->setGrid(first.get(), true);
    QCPColorScale *scale = plot->colorScale();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(plot->plotLayout()->element(0, 1), scale);
    EXPECT_EQ(scale->type(), QCPAxis::atRight);
    plot->setGrid(second.get(), true);
    plot->updateDraw();
    EXPECT_EQ(plot->colorScale(), scale);
    EXPECT_EQ(plot->plotLayout()->elementCount(), 2);
    ASSERT_NE(colorMapOf(*plot), nullptr);
    EXPECT_EQ(colorMapOf(*plot)->colorScale(), scale);
    EXPECT_EQ(plot->axisRect(0)->marginGroup(QCP::msTop), scale->marginGroup(QCP::msTop));
    EXPECT_EQ(plot->axisRect(0)->marginGroup(QCP::msBottom), scale->marginGroup(QCP::msBottom));
    EXPECT_EQ(plot->xAxis->label(), "x");
    EXPECT_EQ(plot->yAxis->label(), "y");
}

// For cell (0, 0) the nodes are V(1, 0) = 2 and V(1, 1) = 5, which gives 3.5. Node column 0 is not
// used, and 3 x 3 nodes give 2 x 2 cells.
TEST(MyColorMap, BaseDrawingTakesTheMeanOfEachCellsRightEdge)
{
    auto grid = grid3x3();
    MyColorMap plot(nullptr);
    plot.setGrid(grid.get(), true);
    QCPColorMap *map = colorMapOf(plot);
    ASSERT_NE(map, nullptr);
    QCPColorMapData *data = map->data();
    ASSERT_EQ(data->keySize(), 2);
    ASSERT_EQ(data->valueSize(), 2);
    // Cell (c, r) = (V(c + 1, r) + V(c + 1, r + 1)) / 2.
    EXPECT_DOUBLE_EQ(data->cell(0, 0), 3.5);
    EXPECT_DOUBLE_EQ(data->cell(1, 0), 4.5);
    EXPECT_DOUBLE_EQ(data->cell(0, 1), 6.5);
    EXPECT_DOUBLE_EQ(data->cell(1, 1), 7.5);
    // The ranges span the nodes, not the cells.
    EXPECT_DOUBLE_EQ(data->keyRange().lower, 100.0);
    EXPECT_DOUBLE_EQ(data->keyRange().upper, 120.0);
    EXPECT_DOUBLE_EQ(data->valueRange().lower, 200.0);
    EXPECT_DOUBLE_EQ(data->valueRange().upper, 210.0);
    // The data range follows the cells (QCustomPlot's bounds also keep its initial 0).
    EXPECT_DOUBLE_EQ(map->dataRange().upper, 7.5);
    EXPECT_EQ(map->gradient(), QCPColorGradient(QCPColorGradient::gpSpectrum));
}

TEST(MyColorMap, CellsAboveTenToTheNineteenAreTransparent)
{
    // Column 1 and column 2 of the nodes decide cells 0 and 1 of the base drawing.
    struct Case { const char *name; double right; unsigned char alpha; };
    for (const Case &c : {Case{"ordinary value", 5.0, 255},
                          Case{"exactly 1e19", 1e19, 255},
                          Case{"just above 1e19", std::nextafter(1e19, 1e300), 0},
                          Case{"blank node", kBlank, 0}}) {
        SCOPED_TRACE(c.name);
        // Both rows are alike, so cell 1 is (right + right) / 2 = right and the limit is met
        // exactly; cell 0 is the mean of two ones and stays opaque.
        auto grid = makeGrid(3, 2, 0.0, 0.0, 1.0, 1.0, {0, 1, c.right, 0, 1, c.right});
        MyColorMap plot(nullptr);
        plot.setGrid(grid.get(), true);
        QCPColorMapData *data = colorMapOf(plot)->data();
        EXPECT_EQ(data->alpha(0, 0), 255);
        EXPECT_EQ(data->alpha(1, 0), c.alpha);
    }
}

TEST(MyColorMap, SetGridWithoutRedrawRemovesItemsAndDrawsNothing)
{
    auto grid = grid3x3();
    ViewWidget view(nullptr);
    view.setViewMode(ViewWidget::ModeContours);
    view.setGrid(grid.get(), false);
    view.setContours({{{100, 200}, {110, 205}, {120, 200}}});
    view.updateDraw();
    ASSERT_NE(view.outlineItem(), nullptr);
    // Three points make three segments, as the outline is closed from the last point back to the
    // first.
    ASSERT_EQ(view.outlineItem()->segmentCount(), 3u);
    QCPAbstractPlottable *before = view.plottable(0);

    auto other = makeGrid(2, 2, 0.0, 0.0, 1.0, 1.0, {0, 1, 2, 3});
    // With false as the second argument the grid pointer changes and the items go at once, but the
    // map already drawn stays in place.
    view.setGrid(other.get(), false);
    EXPECT_EQ(view.grid(), other.get());
    EXPECT_EQ(view.itemCount(), 0);
    EXPECT_EQ(view.outlineItem(), nullptr);
    ASSERT_EQ(view.plottableCount(), 1);
    EXPECT_EQ(view.plottable(0), before);
}

TEST_P(EitherPlot, DrawingWithoutGridRemovesTheMapAndKeepsTheScale)
{
    auto grid = grid3x3();
    plot->setGrid(grid.get(), true);
    QCPColorScale *scale = plot->colorScale();
    plot->setGrid(nullptr, true);
    EXPECT_EQ(plot->plottableCount(), 0);
    EXPECT_EQ(plot->colorScale(), scale);
    EXPECT_EQ(plot->plotLayout()->element(0, 1), scale);
}

TEST(MyColorMap, GridsWithFewerThanTwoNodesAlongAnAxisGiveNoCells)
{
    struct Case { int nx, ny; };
    for (const Case &c : {Case{0, 0}, Case{0, 4}, Case{4, 0}, Case{1, 1}, Case{1, 4}, Case{4, 1}}) {
        SCOPED_TRACE(testing::Message() << c.nx << " x " << c.ny);
        CSurfaceGrid grid;
        ASSERT_TRUE(grid.Create(c.nx, c.ny, 10.0, 20.0, 1.0, 1.0));
        for (int mode : {ViewWidget::ModeColorful, ViewWidget::ModeBlackWhite,
                         ViewWidget::ModeContours}) {
            ViewWidget view(nullptr);
            view.resize(300, 200);
            view.setViewMode(mode);
            view.setContours({{{10, 20}, {11, 21}}});
            view.setGrid(&grid, true);
            QCPColorMap *map = colorMapOf(view);
            ASSERT_NE(map, nullptr);
            // n nodes give n - 1 cells, held at 0 or above: 4 x 1 nodes give a map of 3 x 0, and 0
            // nodes must not give -1. grab() then paints the empty map to show that drawing copes
            // with it.
            EXPECT_EQ(map->data()->keySize(), std::max(0, c.nx - 1));
            EXPECT_EQ(map->data()->valueSize(), std::max(0, c.ny - 1));
            EXPECT_TRUE(map->data()->isEmpty());
            EXPECT_FALSE(view.grab().isNull());
        }
        MyColorMap plot(nullptr);
        plot.setGrid(&grid, true);
        ASSERT_NE(colorMapOf(plot), nullptr);
        EXPECT_TRUE(colorMapOf(plot)->data()->isEmpty());
        EXPECT_FALSE(plot.grab().isNull());
    }
}

// setAxisLabels stores the texts without touching the axes; the next updateDraw puts them there.
TEST(MyColorMap, AxisLabelsShowFromTheNextDrawing)
{
    auto grid = grid3x3();
    ViewWidget view(nullptr);
    view.setGrid(grid.get(), true);
    view.setAxisLabels("east", "north");
    EXPECT_EQ(view.xAxis->label(), "x");
    view.updateDraw();
    EXPECT_EQ(view.xAxis->label(), "east");
    EXPECT_EQ(view.yAxis->label(), "north");
}

// Each drawing used to add one more margin group and one more range link between the
// main and the box axes.
TEST_P(EitherPlot, RepeatedDrawingsKeepOneMarginGroupAndOneAxisLink)
{
    auto grid = grid3x3();
    plot->setGrid(grid.get(), true);
    // Counted after the first drawing, so the link that drawing makes is part of the baseline and
    // a further link would raise the number.
    const int xLinks = receiversOf(plot->xAxis, SIGNAL(rangeChanged(QCPRange)));
    const int yLinks = receiversOf(plot->yAxis, SIGNAL(rangeChanged(QCPRange)));
    for (int i = 0; i < 4; ++i)
        plot->setGrid(grid.get(), true);
    EXPECT_EQ(plot->findChildren<QCPMarginGroup *>().size(), 1);
    EXPECT_EQ(receiversOf(plot->xAxis, SIGNAL(rangeChanged(QCPRange))), xLinks);
    EXPECT_EQ(receiversOf(plot->yAxis, SIGNAL(rangeChanged(QCPRange))), yLinks);
    // The top axis must still follow the bottom one: one link is kept, not none.
    plot->xAxis->setRange(101.0, 107.0);
    EXPECT_DOUBLE_EQ(plot->xAxis2->range().lower, 101.0);
    EXPECT_DOUBLE_EQ(plot->xAxis2->range().upper, 107.0);
}
