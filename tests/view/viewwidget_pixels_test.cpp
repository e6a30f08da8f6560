// The view's pictures against a plain renderer that rebuilds the whole plot on every
// drawing: a fresh QCPColorMap written cell by cell with setCell and setAlpha, and one
// QCPItemLine per outline segment. Both run the callers' sequences side by side in
// the same process, so fonts and layout are the same, and must agree in every pixel.
#include "view/viewwidget.h"

#include "facies/faciesextractor.h"
#include "facies/faciesraster.h"
#include "facies/viewoutlines.h"
#include "tests/view/viewtesting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The renderer that ViewWidget is measured against. It inherits the state and mode handling and
// replaces just updateDraw, so a difference in the pictures points to how the drawing is made.
class ReferenceView : public ViewWidget
{
public:
    explicit ReferenceView(QWidget *parent) : ViewWidget(parent) {}

    void updateDraw() override
    {
        clearPlottables();
        clearGraphs();
        if (!m_pGrid) {
            replot(QCustomPlot::rpQueuedReplot);
            return;
        }
        // Setting the scale's range further down would otherwise run slotScaleRangeChanged in the
        // middle of the drawing. The link is cut here and made again as the last step.
        if (m_pColorScale)
            disconnect(m_pColorScale, &QCPColorScale::dataRangeChanged, this,
                       &ReferenceView::slotScaleRangeChanged);
        setupFrame();
        // The limits are widened by 0.0001 so that nodes at the very ends of the Z range pass the
        // test below. The same amount is taken off again for the data range of the map.
        const double lo = m_pGrid->GetZRange()[0] - 0.0001;
        const double hi = m_pGrid->GetZRange()[1] + 0.0001;
        const int nx = m_pGrid->GetNx();
        const int ny = m_pGrid->GetNy();
        QCPColorMap *map = new QCPColorMap(xAxis, yAxis);
        map->data()->setSize(std::max(0, nx - 1), std::max(0, ny - 1));
        map->data()->setRange(QCPRange(m_pGrid->GetX(0), m_pGrid->GetX(nx - 1)),
                              QCPRange(m_pGrid->GetY(0), m_pGrid->GetY(ny - 1)));
        // Cell (c, r) shows the node at its lower left corner, not a mean as in the base plot.
        // Nodes of the last row and column therefore fill no cell, though the map's range reaches
        // to them.
        for (int c = 0; c < nx - 1; ++c) {
            for (int r = 0; r < ny - 1; ++r) {
                double z = m_pGrid->GetValue(c, r);
                // Values outside the Z range, blank nodes among them, become 1e20. That is above
                // 1e19, so the cell gets alpha 0 and is not painted; with m_blankData set this
                // happens to the whole map.
                if (lo > z || z > hi || m_blankData)
                    z = 1e20;
                map->data()->setCell(c, r, z);
                map->data()->setAlpha(c, r, z > 1e19 ? 0 : 255);
            }
        }
        // The scale is attached before the gradient and data range are set, as map->colorScale()
        // below needs it and QCustomPlot passes both on between map and scale.
        attachColorScale(map);
        const bool blackWhite = viewMode() == ModeBlackWhite;
        map->setGradient(blackWhite ? QCPColorGradient::gpGrayscale : QCPColorGradient::gpSpectrum);
        map->rescaleDataRange(false);
        map->setDataRange(QCPRange(lo + 0.0001, hi - 0.0001));
        // A stored range no wider than 1.0 is ignored, such as 0 to 0. In black and white the map
        // keeps the Z range of its grid.
        if (!blackWhite && m_zRange.upper - m_zRange.lower > 1.0)
            map->colorScale()->setDataRange(m_zRange);
        xAxis->setNumberFormat("g");
        xAxis->setNumberPrecision(8);
        yAxis->setNumberFormat("g");
        yAxis->setNumberPrecision(8);
        setupMarginGroup();
        if (viewMode() == ModeContours && !contours().empty()) {
            clearItems();
            for (const Outline &outline : contours()) {
                for (std::size_t i = 0; i < outline.size(); ++i) {
                    const cv::Point2f &a = outline[i];
                    // The index wraps round, so the last point joins the first: an outline of 4
                    // points gives 4 lines.
                    const cv::Point2f &b = outline[(i + 1) % outline.size()];
                    QCPItemLine *line = new QCPItemLine(this);
                    line->start->setCoords(a.x, a.y);
                    line->end->setCoords(b.x, b.y);
                    line->setPen(QPen(QColor(Qt::black)));
                }
            }
        }
        rescaleAxes(false);
        setEqualScale();
        connect(m_pColorScale, &QCPColorScale::dataRangeChanged, this,
                &ReferenceView::slotScaleRangeChanged);
    }
};

QImage picture(ViewWidget &view)
{
    view.replot(QCustomPlot::rpImmediateRefresh);
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

int differingPixels(const QImage &a, const QImage &b, QPoint *first)
{
    // Pictures of unlike size count as one more than the pixels of a, so the result is not 0 even
    // when a is empty. In that case first is left as it was.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0)
                *first = QPoint(x, y);
    return n;
}

struct PixelCase { const char *name; const char *path; };

class ViewPixels : public testing::TestWithParam<PixelCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(grid.LoadFile(GetParam().path));
        window.resize(2 * 520, 400);
        fresh = new ReferenceView(&window);
        fresh->setGeometry(0, 0, 520, 400);
        kept = new ViewWidget(&window);
        kept->setGeometry(520, 0, 520, 400);
        window.show();
        settle();
        const double *z = grid.GetZRange();
        zMin = static_cast<float>((z[0] + z[1]) / 2);
        zMax = static_cast<float>(z[1]);
    }

    // Runs step on both views, lets the queued replots run and compares the pictures.
    template <class Step>
    void both(const char *what, Step step)
    {
        SCOPED_TRACE(what);
        step(*fresh, rasterOfFresh);
        step(*kept, rasterOfKept);
        settle();
        const QImage a = picture(*fresh);
        const QImage b = picture(*kept);
        QPoint first;
        const int n = differingPixels(a, b, &first);
        EXPECT_EQ(n, 0) << "first at " << first.x() << ", " << first.y();
    }

    void blackWhite(ViewWidget &view, CSurfaceGrid &raster, float lo, float hi)
    {
        view.saveViewRect();
        cv::Mat mask;
        MakeRangeMask(&grid, lo, hi, mask);
        ASSERT_TRUE(MatToGrid(mask, static_cast<float>(grid.GetX(0)), static_cast<float>(grid.GetY(0)),
                              static_cast<float>(grid.GetDx()), static_cast<float>(grid.GetDy()),
                              &raster));
        view.showBlackWhite(&raster);
    }

    void outlines(ViewWidget &view, float lo, float hi, unsigned dilate)
    {
        view.saveViewRect();
        // The extractor is shared, so its parameters are set anew on each call and the outlines
        // are taken over before the other view runs it.
        extractor.SetParameters(&grid, lo, hi, dilate);
        extractor.Extract();
        view.showOutlines(&grid, ViewOutlines(extractor, 0.0f));
    }

    // Members are destroyed in reverse order, so the window and its two views go before the grids
    // declared here.
    CSurfaceGrid grid;
    CSurfaceGrid rasterOfFresh;
    CSurfaceGrid rasterOfKept;
    CFaciesExtractor extractor;
    QWidget window;
    ViewWidget *fresh = nullptr;
    ViewWidget *kept = nullptr;
    float zMin = 0.0f;
    float zMax = 0.0f;
};

// The steps build on each other: each later one starts from the mode, range and zoom left by the
// one before, so moving a step changes what the later ones cover.
TEST_P(ViewPixels, EveryModeAndRedrawMatchesAFreshDrawing)
{
    both("blank first frame", [&](ViewWidget &v, CSurfaceGrid &) {
        v.resetViewRect();
        v.showLoadedGrid(&grid);
    });
    both("values", [&](ViewWidget &v, CSurfaceGrid &) { v.setGrid(&grid, true); });
    both("outlines", [&](ViewWidget &v, CSurfaceGrid &) { outlines(v, zMin, zMax, 2); });
    // The lower quarter of the upper half of the Z range: for 0 to 8, zMin is 4, zMax 8 and band
    // 5.
    const float band = zMin + (zMax - zMin) / 4;
    both("outlines again, narrow band", [&](ViewWidget &v, CSurfaceGrid &) {
        outlines(v, zMin, band, 0);
    });
    both("user colour range", [&](ViewWidget &v, CSurfaceGrid &) {
        // A range of 0 to 80 becomes 20 to 70. The change goes through the scale itself, as a
        // user's would.
        const QCPRange r = v.colorScale()->dataRange();
        v.colorScale()->setDataRange(QCPRange(r.lower + r.size() / 4, r.upper - r.size() / 8));
    });
    both("outlines with the user range", [&](ViewWidget &v, CSurfaceGrid &) {
        outlines(v, zMin, zMax, 1);
    });
    both("zoomed in", [&](ViewWidget &v, CSurfaceGrid &) {
        const QCPRange x = v.xAxis->range();
        const QCPRange y = v.yAxis->range();
        v.xAxis->setRange(x.lower + x.size() / 5, x.upper - x.size() / 3);
        v.yAxis->setRange(y.lower + y.size() / 4, y.upper - y.size() / 5);
        outlines(v, zMin, band, 2);
    });
    both("black and white", [&](ViewWidget &v, CSurfaceGrid &raster) {
        blackWhite(v, raster, zMin, zMax);
    });
    both("black and white, other window", [&](ViewWidget &v, CSurfaceGrid &raster) {
        blackWhite(v, raster, zMin, band);
    });
    both("colourful", [&](ViewWidget &v, CSurfaceGrid &) {
        v.saveViewRect();
        v.setViewMode(ViewWidget::ModeColorful);
        v.setGrid(&grid, true);
    });
    both("outlines after the colour map", [&](ViewWidget &v, CSurfaceGrid &) {
        outlines(v, zMin, zMax, 2);
    });
    both("resized", [&](ViewWidget &v, CSurfaceGrid &) { v.resize(430, 380); });
}

// Grids one node apart in size, so that the kept map's arrays are resized in place,
// with blank nodes first missing, then at a smaller size, then at the larger one.
TEST_P(ViewPixels, GridsOfNeighbouringSizesMatchFreshDrawings)
{
    // Node i holds i % 97 + i / n, with whole-number division: for n = 60 node 100 gives 3 + 1 =
    // 4. A blankAt below 0 means no blank.
    const auto ramp = [](int n, int blankAt) {
        std::vector<double> z(static_cast<std::size_t>(n) * n);
        for (std::size_t i = 0; i < z.size(); ++i)
            z[i] = static_cast<double>(i % 97) + static_cast<double>(i / n);
        if (blankAt >= 0)
            z[static_cast<std::size_t>(blankAt)] = kBlank;
        return makeGrid(n, n, 0.0, 0.0, 1.0, 1.0, z);
    };
    // Node 3 * 59 + 5 is column 5 of row 3. Node 60 * 60 - 62 = 3538 is column 58 of row 58, the
    // last that fills a cell, and node 0 is the first. The blanks move and are gone in the fourth
    // grid, so a transparent cell left over from an earlier grid would show.
    const std::unique_ptr<CSurfaceGrid> grids[] = {
        ramp(60, -1), ramp(59, 3 * 59 + 5), ramp(60, 60 * 60 - 62), ramp(59, -1), ramp(60, 0)};
    for (const std::unique_ptr<CSurfaceGrid> &g : grids) {
        both(("grid " + std::to_string(g->GetNx())).c_str(), [&](ViewWidget &v, CSurfaceGrid &) {
            v.resetViewRect();
            v.setViewMode(ViewWidget::ModeColorful);
            v.setGrid(g.get(), true);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, ViewPixels,
    testing::Values(PixelCase{"sample", PENDROVA_SAMPLE_GRID},
                    PixelCase{"jacksboro", PENDROVA_TEST_DATA_DIR "/jacksboro_fault_dem.kzw"}),
    [](const testing::TestParamInfo<PixelCase> &info) { return std::string(info.param.name); });

} // namespace
