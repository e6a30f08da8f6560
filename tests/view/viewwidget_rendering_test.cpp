/*
 * Shows a ViewWidget, hands it small synthetic grids and checks the painted picture at chosen
 * pixels. Helpers build grids and outlines, let the axis fit come to rest, grab the widget as an
 * image and sort pixels into black, coloured or near an expected colour. The order matters: map
 * coordinates are turned into pixels with the current axes, so the drawing must have settled
 * before a position is computed and the image is sampled. The last test also saves one picture per
 * view mode to a directory named by a macro.
 */
#include "view/viewwidget.h"

#include "facies/faciesraster.h"
#include "tests/view/viewtesting.h"
#include "view/outlineitem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

// Draws until the fit no longer moves the axes: a new range can change the tick labels
// and with them the size of the axis rect.
void drawSettled(ViewWidget &view)
{
    // Five rounds are the limit; if the ranges still move after that, the helper returns without
    // reporting it and the caller works with the last ranges.
    for (int i = 0; i < 5; ++i) {
        const QCPRange x = view.xAxis->range();
        const QCPRange y = view.yAxis->range();
        view.updateDraw();
        settle();
        if (view.xAxis->range() == x && view.yAxis->range() == y)
            return;
    }
}

// RGB32 pixels read back with full alpha, so a sampled pixel can be compared directly with a
// qRgb() value. The immediate replot makes sure the grab shows the current state and not a queued
// one.
QImage render(ViewWidget &view)
{
    view.replot(QCustomPlot::rpImmediateRefresh);
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QPoint pixelOf(const ViewWidget &view, double x, double y)
{
    return QPoint(qRound(view.xAxis->coordToPixel(x)), qRound(view.yAxis->coordToPixel(y)));
}

// Compares channel by channel with an inclusive limit and ignores alpha.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool isBlack(QRgb c)
{
    return qRed(c) <= 40 && qGreen(c) <= 40 && qBlue(c) <= 40;
}

// A surface of two hills on a gentle slope, blank in its upper-left corner.
std::unique_ptr<CSurfaceGrid> sampleGrid()
{
    // Nodes run from x = 2000 to 2600 and y = 1000 to 1450, stored row by row from the lowest y
    // with x running fastest.
    const int nx = 121, ny = 91;
    const double x0 = 2000.0, y0 = 1000.0, step = 5.0;
    std::vector<double> values;
    for (int r = 0; r < ny; ++r) {
        for (int c = 0; c < nx; ++c) {
            const double x = x0 + c * step, y = y0 + r * step;
            // In steps of 5 this means c + (90 - r) < 28: the top row, r = 90, is blank in columns
            // 0 to 27, row 63 only in column 0, and row 62 nowhere.
            if ((x - x0) + (y0 + (ny - 1) * step - y) < 140.0) {
                values.push_back(kBlank);
                continue;
            }
            const double hill1 = 40.0 * std::exp(-(std::pow(x - 2200, 2) + std::pow(y - 1200, 2)) / 7200.0);
            const double hill2 = 30.0 * std::exp(-(std::pow(x - 2430, 2) + std::pow(y - 1300, 2)) / 4050.0);
            // The slope adds up to 12 across the width. At the first hill's centre the value is
            // about 100 + 40 + 4 = 144, at the second's about 100 + 30 + 8.6 = 138.6.
            values.push_back(100.0 + hill1 + hill2 + 0.02 * (x - x0));
        }
    }
    return makeGrid(nx, ny, x0, y0, step, step, values);
}

// Outlines of the raster's marked regions in map coordinates, as the engine hands
// them to the view.
OutlineSet outlinesOf(const cv::Mat &mask, const CSurfaceGrid &grid)
{
    std::vector<std::vector<cv::Point>> traced;
    // A cv::Mat shares its pixels even through a const reference, so the trace gets a copy. Only
    // outer borders are traced, a hole inside a region yields no outline, and straight runs are
    // reduced to their end points.
    cv::findContours(mask.clone(), traced, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    OutlineSet outlines;
    for (const auto &ring : traced) {
        Outline outline;
        // A mask column and row serve directly as node indices, so the mask must have the grid's
        // size and row order. The first point is not repeated at the end; closing the ring is left
        // to the drawing.
        for (const cv::Point &p : ring)
            outline.emplace_back(static_cast<float>(grid.GetX(p.x)), static_cast<float>(grid.GetY(p.y)));
        outlines.push_back(outline);
    }
    return outlines;
}

int countPixels(const QImage &image, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Greys, black and white have three equal channels and do not count, so axes, grid lines and a
// greyscale map pass as uncoloured.
bool isColoured(QRgb c)
{
    return qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
}

} // namespace

TEST(ViewRendering, BlankCellsShowTheBackgroundValidCellsTheGradientOutlinesBlack)
{
    // 9 × 9 nodes over [0, 8] × [0, 8]; cells of columns 0 to 3 hold values, the
    // nodes from column 4 on are blank, so cells 4 to 7 show the background.
    std::vector<double> values;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            values.push_back(c < 4 ? 10.0 + c + 0.5 * r : kBlank);
    auto grid = makeGrid(9, 9, 0.0, 0.0, 1.0, 1.0, values);

    QWidget window;
    ViewWidget *view = showView(window, QSize(520, 420), QSize(500, 400));
    view->resetViewRect();  // as every grid load does
    view->setViewMode(ViewWidget::ModeContours);
    view->setGrid(grid.get(), false);
    drawSettled(*view);

    // An outline whose corners sit on whole pixels, inside the blank cells.
    QCPColorMapData *data = colorMapOf(*view)->data();
    // The outline spans cells 5 to 7 and rows 2 to 6, clear of the valid columns and of cell (6,
    // 1), which is sampled below as a plain blank cell.
    double left, bottom, right, top;
    data->cellToCoord(5, 2, &left, &bottom);
    data->cellToCoord(7, 6, &right, &top);
    const QPoint lowerLeft = pixelOf(*view, left, bottom);
    const QPoint upperRight = pixelOf(*view, right, top);
    // Going back from the rounded pixels to coordinates puts the corners exactly on those pixels,
    // so the samples further down hit the lines and not a neighbouring row or column.
    const double x0 = view->xAxis->pixelToCoord(lowerLeft.x());
    const double x1 = view->xAxis->pixelToCoord(upperRight.x());
    const double y0 = view->yAxis->pixelToCoord(lowerLeft.y());
    const double y1 = view->yAxis->pixelToCoord(upperRight.y());
    view->setContours({{cv::Point2f(x0, y0), cv::Point2f(x1, y0), cv::Point2f(x1, y1),
                        cv::Point2f(x0, y1)}});
    const QCPRange xBefore = view->xAxis->range();
    view->updateDraw();
    // If this redraw had moved the axes, the pixel positions computed above would no longer match
    // the picture, so the test stops here.
    ASSERT_EQ(view->xAxis->range(), xBefore);
    ASSERT_NE(view->outlineItem(), nullptr);
    ASSERT_EQ(view->outlineItem()->segmentCount(), 4u);
    const QImage image = render(*view);

    const QRgb background = image.pixel(2, 2);
    EXPECT_EQ(background, qRgb(255, 255, 255));

    double kx, ky;
    // Looked up again because updateDraw has run since; the test does not count on the earlier
    // data object surviving a redraw.
    data = colorMapOf(*view)->data();
    data->cellToCoord(6, 1, &kx, &ky);
    EXPECT_EQ(image.pixel(pixelOf(*view, kx, ky)), background) << "blank cell";

    QCPColorMap *map = colorMapOf(*view);
    QCPColorGradient gradient(QCPColorGradient::gpSpectrum);
    // Cells (1, 4) and (2, 4) hold 13 and 14. Column 3 is left out because it borders the blank
    // cells.
    for (int c : {1, 2}) {
        const int r = 4;
        SCOPED_TRACE(testing::Message() << "cell " << c << ", " << r);
        data->cellToCoord(c, r, &kx, &ky);
        const QRgb expected = gradient.color(data->cell(c, r), map->dataRange());
        const QRgb shown = image.pixel(pixelOf(*view, kx, ky));
        EXPECT_TRUE(near(shown, expected, 12))
            << std::hex << "shown " << shown << ", expected " << expected;
        EXPECT_NE(shown, background);
    }

    const int midX = (lowerLeft.x() + upperRight.x()) / 2;
    const int midY = (lowerLeft.y() + upperRight.y()) / 2;
    EXPECT_TRUE(isBlack(image.pixel(midX, lowerLeft.y()))) << "bottom segment";
    EXPECT_TRUE(isBlack(image.pixel(midX, upperRight.y()))) << "top segment";
    // The corners run lower left, lower right, upper right, upper left, so the left side exists
    // only if the last point is joined back to the first.
    EXPECT_TRUE(isBlack(image.pixel(lowerLeft.x(), midY))) << "closing segment";
    EXPECT_TRUE(isBlack(image.pixel(upperRight.x(), midY))) << "right segment";
    EXPECT_EQ(image.pixel(midX, midY), background) << "outlines are not filled";
}

TEST(ViewRendering, BlankDataShowsOnlyTheFrame)
{
    auto grid = sampleGrid();
    QWidget window;
    ViewWidget *view = showView(window, QSize(500, 400), QSize(500, 400));
    view->resetViewRect();  // as every grid load does
    view->m_blankData = true;
    view->setGrid(grid.get(), true);
    settle();
    const QImage image = render(*view);
    // Inside the axis rect nothing but the background (the grid lines are grey).
    const QRect inner = view->axisRect(0)->rect().adjusted(2, 2, -2, -2);
    // The rect was shrunk by two pixels on each side to keep the frame out of the count.
    EXPECT_EQ(countPixels(image.copy(inner), isColoured), 0);
    // The colour scale still shows its gradient.
    const QRect bar = view->colorScale()->axis()->axisRect()->rect();
    EXPECT_TRUE(isColoured(image.pixel(bar.center())));
}

// One picture per view mode of the sample grid, for anyone to look at.
TEST(ViewRendering, SavesAPictureOfEachMode)
{
    auto grid = sampleGrid();
    const double *z = grid->GetZRange();
    // The band runs from the middle of the grid's Z range to its upper end, so the mask is aimed
    // at the hills.
    const float zMin = static_cast<float>((z[0] + z[1]) / 2);
    const float zMax = static_cast<float>(z[1]);
    cv::Mat mask;
    MakeRangeMask(grid.get(), zMin, zMax, mask);
    CSurfaceGrid raster;
    // The raster takes over the origin and steps of the source grid, so the black and white
    // picture covers the same map area as the others.
    ASSERT_TRUE(MatToGrid(mask, static_cast<float>(grid->GetX(0)), static_cast<float>(grid->GetY(0)),
                          static_cast<float>(grid->GetDx()), static_cast<float>(grid->GetDy()), &raster));
    const OutlineSet outlines = outlinesOf(mask, *grid);
    ASSERT_FALSE(outlines.empty());

    const QString dir = PENDROVA_PICTURE_DIR;
    ASSERT_TRUE(QDir().mkpath(dir));
    QWidget window;
    ViewWidget *view = showView(window, QSize(640, 480), QSize(640, 480));
    view->resetViewRect();  // as every grid load does

    struct Shot { const char *file; int mode; CSurfaceGrid *grid; };
    QImage images[3];
    int i = 0;
    for (const Shot &s : {Shot{"view-colorful.png", ViewWidget::ModeColorful, grid.get()},
                          Shot{"view-blackwhite.png", ViewWidget::ModeBlackWhite, &raster},
                          Shot{"view-contours.png", ViewWidget::ModeContours, grid.get()}}) {
        SCOPED_TRACE(s.file);
        // The first shot starts from the reset view rect; later ones carry over the range shown by
        // the shot before.
        if (i > 0)
            view->saveViewRect();  // as the callers do when they switch views
        view->setViewMode(s.mode);
        view->setGrid(s.grid, false);
        view->setContours(outlines);
        drawSettled(*view);
        images[i] = render(*view);
        EXPECT_TRUE(images[i].save(dir + "/" + s.file));
        ++i;
    }
    // Cropping to the axis rect keeps the colour scale, coloured in two of the modes, out of the
    // counts.
    const QRect inner = view->axisRect(0)->rect();
    const QImage colorful = images[0].copy(inner), blackWhite = images[1].copy(inner),
                 contours = images[2].copy(inner);
    EXPECT_GT(countPixels(colorful, isColoured), inner.width() * inner.height() / 2);
    EXPECT_EQ(countPixels(blackWhite, isColoured), 0);
    // Both pictures show the same grid, so the surplus of black pixels is put down to the
    // outlines.
    EXPECT_GT(countPixels(contours, isBlack), countPixels(colorful, isBlack) + 100);
}
