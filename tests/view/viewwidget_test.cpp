/*
 * Checks the state a ViewWidget holds after its calls, without looking at pixels: the cells and
 * range of its colour map, the gradient, the axis ranges, the saved view rect and the outline
 * item. The tests follow one path, in which a mode and a grid are set, a drawing fills the colour
 * map, and a user's colour range or a saved view rect then alters later drawings. Small grids with
 * known node values make the expected cells easy to work out. Some tests also count the timing
 * messages the widget writes, which shows how many times the outlines were drawn.
 */
#include "view/viewwidget.h"

#include "tests/view/viewtesting.h"
#include "view/outlineitem.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Global because a Qt message handler is a plain function and cannot carry an object to write to.
QStringList g_messages;
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}

// Collects what the widget writes to Qt's message streams while it lives.
struct MessageCapture {
    // The handler is swapped in before the list is cleared, and the one it replaced is kept for
    // the destructor. Tests declare the capture ahead of the view, so it is still in place while
    // the view is destroyed.
    MessageCapture() : previous(qInstallMessageHandler(collectMessage)) { g_messages.clear(); }
    ~MessageCapture() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

// 4 × 3 nodes with the valid window [0, 10]; the last column and row start no cell.
//   row 2:  1      1                1                   1e31
//   row 1:  hi     nextafter(lo,-)  nextafter(hi,+)     1e31
//   row 0:  0      10               lo                  1e31
// where lo = 0 − 0.0001 and hi = 10 + 0.0001.
const double kLo = 0.0 - 0.0001;
const double kHi = 10.0 + 0.0001;
std::unique_ptr<CSurfaceGrid> edgeGrid()
{
    // The nearest doubles beyond the two limits. Together with the limits themselves they pin down
    // that the comparison includes its ends.
    const double below = std::nextafter(kLo, -1e300);
    const double above = std::nextafter(kHi, 1e300);
    const std::vector<double> values = {0, 10, kLo, kBlank,
                                        kHi, below, above, kBlank,
                                        1, 1, 1, kBlank};
    auto grid = std::make_unique<CSurfaceGrid>();
    // The Z range is passed in as 0 to 10 and not derived from the values, which deliberately lie
    // a little outside it.
    grid->SetData(4, 3, 0.0, 0.0, 1.0, 1.0, values.data(), 0.0, 10.0);
    return grid;
}

// A smooth 5 × 5 grid with the Z range [0, 8].
std::unique_ptr<CSurfaceGrid> rampGrid()
{
    // Each node holds c + r, so a cell's expected value can be read off its indices: cell (1, 1)
    // is 2 and cell (3, 2) is 5.
    std::vector<double> values;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            values.push_back(c + r);
    return makeGrid(5, 5, 0.0, 0.0, 1.0, 1.0, values);
}

} // namespace

TEST(ViewWidget, NewViewStartsColourfulWithNothingSaved)
{
    ViewWidget view(nullptr);
    EXPECT_FALSE(view.m_blankData);
    EXPECT_EQ(view.viewMode(), ViewWidget::ModeColorful);
    EXPECT_TRUE(view.contours().empty());
    // A null rect stands for no saved range.
    EXPECT_EQ(view.viewRect(), QRectF(0, 0, 0, 0));
}

TEST(ViewWidget, CellsOutsideTheWidenedZRangeAreBlank)
{
    auto grid = edgeGrid();
    ASSERT_DOUBLE_EQ(grid->GetZRange()[0], 0.0);
    ASSERT_DOUBLE_EQ(grid->GetZRange()[1], 10.0);
    ViewWidget view(nullptr);
    view.setGrid(grid.get(), true);
    QCPColorMap *map = colorMapOf(view);
    ASSERT_NE(map, nullptr);
    QCPColorMapData *data = map->data();
    // A grid of 4 × 3 nodes gives 3 × 2 cells, since each cell takes the value of its lower-left
    // node. The ones in the top row therefore never reach the map.
    ASSERT_EQ(data->keySize(), 3);
    ASSERT_EQ(data->valueSize(), 2);

    struct Case { int c, r; double cell; unsigned char alpha; };
    // The limits kLo and kHi are still shown, while the next double beyond either is replaced by
    // 1e20 and made fully transparent. Values that are kept must arrive unrounded, hence the exact
    // comparison.
    for (const Case &k : {Case{0, 0, 0.0, 255}, Case{1, 0, 10.0, 255}, Case{2, 0, kLo, 255},
                          Case{0, 1, kHi, 255}, Case{1, 1, 1e20, 0}, Case{2, 1, 1e20, 0}}) {
        SCOPED_TRACE(testing::Message() << "cell " << k.c << ", " << k.r);
        EXPECT_EQ(data->cell(k.c, k.r), k.cell);
        EXPECT_EQ(data->alpha(k.c, k.r), k.alpha);
    }
    // The map's data range is the grid's own Z range, not that of the cells.
    EXPECT_DOUBLE_EQ(map->dataRange().lower, 0.0);
    EXPECT_DOUBLE_EQ(map->dataRange().upper, 10.0);
    // The ranges span the nodes, not the cell count less one: three cells over 0 to 3 have their
    // centres at 0, 1.5 and 3.
    EXPECT_EQ(data->keyRange(), QCPRange(0.0, 3.0));
    EXPECT_EQ(data->valueRange(), QCPRange(0.0, 2.0));
}

// NaN compares false with both limits, so it is neither inside nor outside the window and needs a
// case of its own. It is checked with isnan because NaN does not equal itself.
TEST(ViewWidget, NotANumberPassesToTheMapUnchanged)
{
    auto grid = edgeGrid();
    grid->SetValue(1, 0, std::numeric_limits<double>::quiet_NaN());
    ViewWidget view(nullptr);
    view.setGrid(grid.get(), true);
    EXPECT_TRUE(std::isnan(colorMapOf(view)->data()->cell(1, 0)));
}

TEST(ViewWidget, BlankDataLeavesEveryCellBlank)
{
    auto grid = rampGrid();
    ViewWidget view(nullptr);
    view.m_blankData = true;
    view.setGrid(grid.get(), true);
    QCPColorMapData *data = colorMapOf(view)->data();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(data->cell(c, r), 1e20);
            EXPECT_EQ(data->alpha(c, r), 0);
        }
    }
    // Blanking affects the cells only; the data range still comes from the grid, so the colour
    // scale keeps its meaning.
    EXPECT_DOUBLE_EQ(colorMapOf(view)->dataRange().upper, 8.0);
    // The flag takes effect at the next drawing. The view still holds the grid, so updateDraw is
    // enough and setGrid need not be called again.
    view.m_blankData = false;
    view.updateDraw();
    EXPECT_EQ(colorMapOf(view)->data()->cell(3, 2), 5.0);
}

// A mode outside the three known ones, here 7, is stored as given and drawn with the spectrum. A
// new view per case keeps one mode's gradient from hiding a failure in the next.
TEST(ViewWidget, GradientFollowsTheMode)
{
    auto grid = rampGrid();
    struct Case { int mode; QCPColorGradient::GradientPreset gradient; };
    for (const Case &c : {Case{ViewWidget::ModeColorful, QCPColorGradient::gpSpectrum},
                          Case{ViewWidget::ModeBlackWhite, QCPColorGradient::gpGrayscale},
                          Case{ViewWidget::ModeContours, QCPColorGradient::gpSpectrum},
                          Case{7, QCPColorGradient::gpSpectrum}}) {
        SCOPED_TRACE(c.mode);
        ViewWidget view(nullptr);
        view.setViewMode(c.mode);
        EXPECT_EQ(view.viewMode(), c.mode);
        view.setGrid(grid.get(), true);
        EXPECT_EQ(colorMapOf(view)->gradient(), QCPColorGradient(c.gradient));
        EXPECT_EQ(view.colorScale()->gradient(), QCPColorGradient(c.gradient));
    }
}

TEST(ViewWidget, UserColourRangeIsKeptAcrossRedrawsExceptInBlackWhite)
{
    auto grid = rampGrid();
    ViewWidget view(nullptr);
    view.setGrid(grid.get(), true);
    // The drawing's own range changes are not the user's.
    EXPECT_EQ(view.zRange(), QCPRange(0, 0));
    // Drawing sets the scale's range itself, which must not be taken for a user's choice. The
    // second call repeats the check on a view that already has a map. A range of 0 to 0 means that
    // the user has chosen none.
    view.setGrid(grid.get(), true);
    EXPECT_EQ(view.zRange(), QCPRange(0, 0));

    view.colorScale()->setDataRange(QCPRange(2, 6));  // as a drag on the scale does
    EXPECT_EQ(view.zRange(), QCPRange(2, 6));
    view.setGrid(grid.get(), true);
    EXPECT_EQ(colorMapOf(view)->dataRange(), QCPRange(2, 6));
    EXPECT_EQ(view.zRange(), QCPRange(2, 6));

    // Black and white ignores the stored 2 to 6 and shows the grid's full range of 0 to 8, yet
    // does not forget it.
    view.setViewMode(ViewWidget::ModeBlackWhite);
    view.setGrid(grid.get(), true);
    EXPECT_DOUBLE_EQ(colorMapOf(view)->dataRange().lower, 0.0);
    EXPECT_DOUBLE_EQ(colorMapOf(view)->dataRange().upper, 8.0);
    // A change made in this mode is not recorded either, so the colour modes get back the range
    // chosen in one of them.
    view.colorScale()->setDataRange(QCPRange(1, 3));
    EXPECT_EQ(view.zRange(), QCPRange(2, 6));

    view.setViewMode(ViewWidget::ModeContours);
    view.setGrid(grid.get(), true);
    EXPECT_EQ(colorMapOf(view)->dataRange(), QCPRange(2, 6));

    // The reset clears the stored range; the following updateDraw brings the grid's own range back
    // to the map.
    view.resetZRange();
    EXPECT_EQ(view.zRange(), QCPRange(0, 0));
    view.updateDraw();
    EXPECT_DOUBLE_EQ(colorMapOf(view)->dataRange().lower, 0.0);
    EXPECT_DOUBLE_EQ(colorMapOf(view)->dataRange().upper, 8.0);
}

TEST(ViewWidget, OnlyAUserRangeWiderThanOneIsApplied)
{
    auto grid = rampGrid();
    struct Case { double lower, upper; bool applied; };
    // The width must exceed 1: 4 to 5 is exactly 1 and is not applied, 4 to 5.5 is. The view
    // records the range in both cases, so the limit acts on drawing and not on storing.
    for (const Case &c : {Case{4.0, 5.0, false}, Case{4.0, 4.5, false}, Case{4.0, 5.5, true}}) {
        SCOPED_TRACE(testing::Message() << c.lower << " .. " << c.upper);
        ViewWidget view(nullptr);
        view.setGrid(grid.get(), true);
        view.colorScale()->setDataRange(QCPRange(c.lower, c.upper));
        EXPECT_EQ(view.zRange(), QCPRange(c.lower, c.upper));
        view.updateDraw();
        const QCPRange shown = colorMapOf(view)->dataRange();
        if (c.applied) {
            EXPECT_EQ(shown, QCPRange(c.lower, c.upper));
        } else {
            EXPECT_DOUBLE_EQ(shown.lower, 0.0);
            EXPECT_DOUBLE_EQ(shown.upper, 8.0);
        }
    }
}

TEST(ViewWidget, SaveAndResetViewRect)
{
    ViewWidget view(nullptr);
    view.xAxis->setRange(10.0, 30.0);
    view.yAxis->setRange(-5.0, 7.0);
    view.saveViewRect();
    const QRectF saved = view.viewRect();
    // The rect holds the y range upside down for Qt: top is the upper end and bottom the lower.
    // Here the height is -5 - 7 = -12, so normalising the rect would swap the two ends.
    EXPECT_EQ(saved.left(), 10.0);
    EXPECT_EQ(saved.right(), 30.0);
    EXPECT_EQ(saved.bottom(), -5.0);
    EXPECT_EQ(saved.top(), 7.0);
    EXPECT_LT(saved.height(), 0.0);
    view.resetViewRect();
    EXPECT_EQ(view.viewRect(), QRectF(0, 0, 0, 0));
}

TEST(ViewWidget, EqualScaleKeepsTheLowerLeftCornerOfTheClippedRange)
{
    // Tall grid: 11 × 41 nodes over [100, 110] × [50, 90]; wide: 41 × 11 over [100, 140] × [50, 60].
    auto tall = makeGrid(11, 41, 100.0, 50.0, 1.0, 1.0, std::vector<double>(11 * 41, 1.0));
    auto wide = makeGrid(41, 11, 100.0, 50.0, 1.0, 1.0, std::vector<double>(41 * 11, 1.0));
    // One differing node keeps each surface from being constant.
    tall->SetValue(0, 0, 2.0);
    wide->SetValue(0, 0, 2.0);
    struct Case {
        const char *name;
        CSurfaceGrid *grid;
        QRectF saved;  // x range left .. right, y range bottom .. top; null for none
        double x0, y0, x1, y1;  // the range the fit must contain, lower-left kept
    };
    // Saved ranges are cut to the grid first: x 90 to 160 becomes 100 to 140 and y 40 to 75
    // becomes 50 to 60. A saved range only one unit wide or tall is dropped and the whole grid is
    // fitted. The first QPointF is left and upper y, the second right and lower y.
    const Case cases[] = {
        {"whole tall grid", tall.get(), QRectF(), 100, 50, 110, 90},
        {"whole wide grid", wide.get(), QRectF(), 100, 50, 140, 60},
        {"saved inside", wide.get(), QRectF(QPointF(105, 58), QPointF(125, 52)), 105, 52, 125, 58},
        {"saved beyond the grid", wide.get(), QRectF(QPointF(90, 75), QPointF(160, 40)), 100, 50, 140, 60},
        {"saved beyond, tall", tall.get(), QRectF(QPointF(103, 95), QPointF(120, 40)), 103, 50, 110, 90},
        {"saved one unit wide", wide.get(), QRectF(QPointF(105, 58), QPointF(106, 52)), 100, 50, 140, 60},
        {"saved one unit tall", wide.get(), QRectF(QPointF(105, 53), QPointF(125, 52)), 100, 50, 140, 60},
    };
    QWidget window;
    ViewWidget *view = showView(window, QSize(700, 500), QSize(600, 400));
    // One view serves the whole table, so each case has to save or reset the view rect; otherwise
    // it would inherit the one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view->setGrid(c.grid, true);
        settle();
        if (c.saved.isNull()) {
            view->resetViewRect();
        } else {
            view->xAxis->setRange(c.saved.left(), c.saved.right());
            view->yAxis->setRange(c.saved.bottom(), c.saved.top());
            view->saveViewRect();
        }
        view->setEqualScale();
        const QRect inner = view->axisRect(0)->rect();
        const QCPRange x = view->xAxis->range();
        const QCPRange y = view->yAxis->range();
        EXPECT_DOUBLE_EQ(x.lower, c.x0);
        EXPECT_DOUBLE_EQ(y.lower, c.y0);
        // The upper ends may lie beyond the requested range, because the fit grows a side instead
        // of cutting one off. The margin of 1e-9 absorbs rounding.
        EXPECT_GE(x.upper, c.x1 - 1e-9);
        EXPECT_GE(y.upper, c.y1 - 1e-9);
        // Only one of the two sides grows.
        EXPECT_TRUE(std::abs(x.upper - c.x1) < 1e-9 || std::abs(y.upper - c.y1) < 1e-9);
        // Equal scale means equal map units per pixel. On an axis rect of, say, 500 × 300 pixels
        // the wide grid needs 40 / 500 = 0.08 units per pixel across, so y covers 300 × 0.08 = 24
        // units and runs from 50 to 74.
        const double perPixelX = x.size() / inner.width();
        const double perPixelY = y.size() / inner.height();
        EXPECT_NEAR(perPixelX, perPixelY, 1e-12 * perPixelX);
        // The box axes follow the main ones.
        EXPECT_EQ(view->xAxis2->range(), x);
        EXPECT_EQ(view->yAxis2->range(), y);
    }
}

TEST(ViewWidget, ResizeSavesTheRangeAndFitsAgain)
{
    auto grid = makeGrid(41, 11, 100.0, 50.0, 1.0, 1.0, std::vector<double>(41 * 11, 1.0));
    grid->SetValue(3, 3, 4.0);
    QWidget window;
    ViewWidget *view = showView(window, QSize(800, 800), QSize(600, 400));
    view->resetViewRect();
    view->setGrid(grid.get(), true);
    settle();
    // Set on the axes without saving, as if the user had zoomed. The resize has to pick this range
    // up by itself.
    view->xAxis->setRange(110.0, 130.0);
    view->yAxis->setRange(52.0, 58.0);

    view->resize(300, 600);
    const QRect inner = view->axisRect(0)->rect();
    EXPECT_EQ(view->viewRect().left(), 110.0);
    EXPECT_EQ(view->viewRect().right(), 130.0);
    EXPECT_EQ(view->viewRect().bottom(), 52.0);
    EXPECT_EQ(view->viewRect().top(), 58.0);
    const QCPRange x = view->xAxis->range();
    const QCPRange y = view->yAxis->range();
    EXPECT_DOUBLE_EQ(x.lower, 110.0);
    EXPECT_DOUBLE_EQ(y.lower, 52.0);
    EXPECT_DOUBLE_EQ(x.upper, 130.0);  // a tall widget heightens the y range
    // The x range fixes the scale here. With an axis rect of 200 × 500 pixels, for example, 20
    // units across give 0.1 per pixel, and y would run from 52 to 102.
    EXPECT_GT(y.upper, 58.0);
    EXPECT_NEAR(x.size() / inner.width(), y.size() / inner.height(), 1e-12);
}

// With no grid there is nothing to fit: setEqualScale and the resize leave the axes alone, though
// the resize still saves their range.
TEST(ViewWidget, WithoutGridResizeOnlySavesTheRange)
{
    QWidget window;
    ViewWidget *view = showView(window, QSize(800, 800), QSize(600, 400));
    view->xAxis->setRange(1.0, 2.0);
    view->yAxis->setRange(3.0, 9.0);
    view->setEqualScale();
    view->resize(300, 600);
    EXPECT_EQ(view->viewRect().left(), 1.0);
    EXPECT_EQ(view->viewRect().top(), 9.0);
    EXPECT_EQ(view->xAxis->range(), QCPRange(1.0, 2.0));
    EXPECT_EQ(view->yAxis->range(), QCPRange(3.0, 9.0));
}

TEST(ViewWidget, DrawContoursDrawsEachOutlineClosedInBlack)
{
    using P = cv::Point2f;
    struct Case { const char *name; OutlineSet outlines; OutlineSet drawn; std::size_t segments; };
    const P a(100.1f, 50.2f), b(103.5f, 51.0f), c(101.0f, 54.25f);
    // An outline with n points gives n segments, the last one leading back to the start. So {a, b}
    // counts two, there and back, and {c} one, which makes three in the last case.
    const Case cases[] = {
        {"no outlines", {}, {}, 0},
        {"an empty outline is skipped", {{}}, {}, 0},
        {"one point gives one zero-length segment", {{a}}, {{a}}, 1},
        {"three points close back to the first", {{a, b, c}}, {{a, b, c}}, 3},
        {"outlines in order", {{}, {a, b}, {c}}, {{a, b}, {c}}, 3},
    };
    // The view is shared, so the later cases also check that a new set replaces the item of the
    // one before: the item count stays at one.
    ViewWidget view(nullptr);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        view.setContours(k.outlines);
        view.drawContours();
        view.drawContours();  // replaces, never adds to, the segments
        const OutlineItem *item = view.outlineItem();
        if (k.segments == 0) {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(view.itemCount(), 0);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(view.itemCount(), 1);
        EXPECT_EQ(item->outlines(), k.drawn);
        EXPECT_EQ(item->segmentCount(), k.segments);
        EXPECT_EQ(item->pen(), QPen(QColor(Qt::black)));
    }
}

TEST(ViewWidget, OutlinesAreDrawnAndTimedOnlyInContourMode)
{
    auto grid = rampGrid();
    const OutlineSet square = {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}};
    // Created before the view so that anything its construction writes is collected too.
    MessageCapture capture;
    ViewWidget view(nullptr);
    view.setContours(square);
    EXPECT_EQ(view.outlineItem(), nullptr);  // setContours draws nothing

    view.setGrid(grid.get(), true);
    EXPECT_EQ(view.outlineItem(), nullptr);
    EXPECT_TRUE(g_messages.isEmpty());

    view.setViewMode(ViewWidget::ModeContours);
    view.setGrid(grid.get(), false);
    view.updateDraw();
    ASSERT_NE(view.outlineItem(), nullptr);
    EXPECT_EQ(view.outlineItem()->segmentCount(), 4u);
    // One message after both calls means one timed drawing: setGrid with false has not drawn the
    // outlines itself.
    ASSERT_EQ(g_messages.size(), 1);
    // The elapsed time varies, so any digits are accepted; the anchors and the double blanks fix
    // the rest of the text.
    EXPECT_TRUE(QRegularExpression("^drawcontours time elapsed:  \\d+  ms$")
                    .match(g_messages.front()).hasMatch())
        << g_messages.front().toStdString();

    // No outlines: nothing drawn, nothing timed, the segments on the plot stay.
    view.clearContours();
    EXPECT_TRUE(view.contours().empty());
    view.updateDraw();
    ASSERT_NE(view.outlineItem(), nullptr);
    EXPECT_EQ(view.outlineItem()->segmentCount(), 4u);
    EXPECT_EQ(g_messages.size(), 1);
}

// The load's delayed redraw draws the values once; after a drawing that has shown them
// already (the outlines of a run right after the load) it would only repeat it.
TEST(ViewWidget, DelayedRedrawDrawsTheValuesUnlessAlreadyShown)
{
    auto grid = rampGrid();
    const OutlineSet square = {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}};
    MessageCapture capture;
    ViewWidget view(nullptr);

    view.showLoadedGrid(grid.get());
    // Until the delayed redraw the map is hidden and its cells are blank, so cell (1, 1) reads
    // 1e20 and only later its value of 2.
    EXPECT_FALSE(colorMapOf(view)->visible());
    EXPECT_EQ(colorMapOf(view)->data()->cell(1, 1), 1e20);
    view.redrawValues(grid.get());
    EXPECT_TRUE(colorMapOf(view)->visible());
    EXPECT_EQ(colorMapOf(view)->data()->cell(1, 1), 2.0);

    view.showLoadedGrid(grid.get());
    view.showOutlines(grid.get(), square);
    ASSERT_EQ(g_messages.size(), 1);
    // Kept to compare with the item after redrawValues. An unchanged pointer and message count
    // together show that the second drawing was skipped.
    const OutlineItem *outlines = view.outlineItem();
    ASSERT_NE(outlines, nullptr);
    view.redrawValues(grid.get());
    EXPECT_EQ(g_messages.size(), 1) << "the outlines were drawn again";
    EXPECT_EQ(view.outlineItem(), outlines);
    EXPECT_EQ(view.viewMode(), ViewWidget::ModeContours);

    // Another grid shown since: the redraw draws the loaded one, in the current mode.
    auto other = makeGrid(2, 2, 0.0, 0.0, 1.0, 1.0, {0, 1, 2, 3});
    // The other grid has 2 × 2 nodes and thus a single cell, so cell (1, 1) can read 2 below only
    // if the loaded grid is back on the map.
    view.setViewMode(ViewWidget::ModeBlackWhite);
    view.setGrid(other.get(), true);
    view.redrawValues(grid.get());
    EXPECT_EQ(view.grid(), grid.get());
    EXPECT_EQ(colorMapOf(view)->gradient(), QCPColorGradient(QCPColorGradient::gpGrayscale));
    EXPECT_EQ(colorMapOf(view)->data()->cell(1, 1), 2.0);

    view.redrawValues(nullptr);  // no grid held any more: nothing happens
    EXPECT_EQ(view.grid(), grid.get());
}
