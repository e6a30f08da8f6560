#include "facies/viewoutlines.h"

#include "facies/faciesextractor.h"
#include "tests/facies/extractorfixtures.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace {

// A 2 x 2 block of marked cells (a square of 1 x 1 cells between its corner points),
// a lone cell, whose outline is a single point, and an L one cell wide, whose
// outline encloses half a cell.
void extractShapes(CSurfaceGrid &grid, CFaciesExtractor &e, double step)
{
    drawGrid(grid, {"..........",
                    ".11...1.1.",
                    ".11.....1.",
                    "......111.",
                    ".........."},
             1000.0, 2000.0, step, step);
    e.SetParameters(&grid, 0.5f, 1.5f, 0);
    e.SetSmoothTimes(0);
    ASSERT_TRUE(e.Extract());
    ASSERT_EQ(e.GetContours().size(), 3u);
}

std::vector<double> areasOf(const OutlineSet &outlines)
{
    std::vector<double> areas;
    for (const Outline &o : outlines)
        areas.push_back(cv::contourArea(o));
    std::sort(areas.begin(), areas.end());
    return areas;
}

TEST(ViewOutlines, FiltersByAreaInSquareMapUnits)
{
    CSurfaceGrid grid;
    CFaciesExtractor e;
    ASSERT_NO_FATAL_FAILURE(extractShapes(grid, e, 10.0));  // a cell is 100 map units

    struct Case { const char *name; float areaMin; std::vector<double> areas; };
    for (const Case &c : {Case{"zero keeps all of three points or more", 0.0f, {50, 100}},
                          Case{"negative likewise", -5.0f, {50, 100}},
                          Case{"exactly the L's area", 50.0f, {50, 100}},
                          Case{"just above it", 50.01f, {100}},
                          Case{"exactly the square's area", 100.0f, {100}},
                          Case{"above everything", 100.01f, {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(areasOf(ViewOutlines(e, c.areaMin)), c.areas);
    }
}

TEST(ViewOutlines, AreaBelowTheFloorIsRaisedToIt)
{
    CSurfaceGrid grid;
    CFaciesExtractor e;
    // Steps of 0.005: the square covers 2.5e-5 square map units, under the floor 0.0001.
    ASSERT_NO_FATAL_FAILURE(extractShapes(grid, e, 0.005));
    EXPECT_TRUE(ViewOutlines(e, 0.0f).empty());
}

TEST(ViewOutlines, OutlinesAreInMapCoordinates)
{
    CSurfaceGrid grid;
    CFaciesExtractor e;
    ASSERT_NO_FATAL_FAILURE(extractShapes(grid, e, 10.0));
    for (const Outline &o : ViewOutlines(e, 100.0f)) {
        ASSERT_EQ(o.size(), 4u);
        const auto [lo, hi] = std::minmax_element(
            o.begin(), o.end(), [](const cv::Point2f &a, const cv::Point2f &b) { return a.x < b.x; });
        EXPECT_FLOAT_EQ(lo->x, 1010.0f);
        EXPECT_FLOAT_EQ(hi->x, 1020.0f);
    }
}

}  // namespace
