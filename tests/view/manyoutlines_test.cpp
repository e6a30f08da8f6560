// A grid of many small facies regions: every outline reaches the view, through every
// switch of the view, and a second run replaces them.
#include "view/viewwidget.h"

#include "facies/faciesextractor.h"
#include "facies/faciesraster.h"
#include "facies/viewoutlines.h"
#include "tests/view/viewtesting.h"
#include "view/outlineitem.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// n × n nodes in 2 × 2 blocks: 1 where both block indices are even, 2 where both are
// odd, 0 elsewhere, so that the blocks of either value touch no other one.
std::unique_ptr<CSurfaceGrid> blocks(int n)
{
    std::vector<double> values;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int bc = (c / 2) % 2;
            const int br = (r / 2) % 2;
            values.push_back(bc == 0 && br == 0 ? 1.0 : bc == 1 && br == 1 ? 2.0 : 0.0);
        }
    }
    return makeGrid(n, n, 0.0, 0.0, 1.0, 1.0, values);
}

std::size_t segmentsOf(const OutlineSet &outlines)
{
    std::size_t n = 0;
    for (const Outline &outline : outlines)
        n += outline.size();
    return n;
}

} // namespace

TEST(ManyOutlines, EverySegmentIsDrawnAcrossViewSwitchesAndReruns)
{
    auto grid = blocks(400);
    CFaciesExtractor extractor;
    QWidget window;
    ViewWidget *view = showView(window, QSize(600, 500), QSize(600, 500));
    view->resetViewRect();
    view->showLoadedGrid(grid.get());
    view->redrawValues(grid.get());

    auto run = [&](float zMin, float zMax) {
        view->saveViewRect();
        extractor.SetParameters(grid.get(), zMin, zMax, 0);
        extractor.SetSmoothTimes(0);
        extractor.Extract();
        const OutlineSet outlines = ViewOutlines(extractor, 0.0f);
        view->showOutlines(grid.get(), outlines);
        settle();
        return outlines;
    };
    const OutlineSet first = run(0.5f, 1.5f);
    // Every block of ones is a region of its own.
    ASSERT_GT(first.size(), 9000u);
    ASSERT_NE(view->outlineItem(), nullptr);
    EXPECT_EQ(view->outlineItem()->segmentCount(), segmentsOf(first));
    EXPECT_EQ(view->outlineItem()->outlines(), first);

    CSurfaceGrid raster;
    cv::Mat mask;
    MakeRangeMask(grid.get(), 0.5f, 1.5f, mask);
    ASSERT_TRUE(MatToGrid(mask, 0.0f, 0.0f, 1.0f, 1.0f, &raster));
    view->saveViewRect();
    view->showBlackWhite(&raster);
    settle();
    EXPECT_EQ(view->outlineItem(), nullptr);
    EXPECT_EQ(view->itemCount(), 0);

    view->saveViewRect();
    view->setViewMode(ViewWidget::ModeColorful);
    view->setGrid(grid.get(), true);
    settle();
    EXPECT_EQ(view->outlineItem(), nullptr);

    // The blocks of twos this time: as many regions again, in other places.
    const OutlineSet second = run(1.5f, 2.5f);
    ASSERT_GT(second.size(), 9000u);
    ASSERT_NE(view->outlineItem(), nullptr);
    EXPECT_EQ(view->itemCount(), 1);
    EXPECT_EQ(view->outlineItem()->segmentCount(), segmentsOf(second));
    EXPECT_EQ(view->outlineItem()->outlines(), second);
    EXPECT_NE(second, first);
}
