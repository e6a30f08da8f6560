#include "facies/faciesextractor.h"

#include "facies/contoursmooth.h"
#include "grid/surfacegrid.h"
#include "tests/facies/extractorfixtures.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <vector>

namespace {

using Picture = std::vector<std::string>;

// Facies cells beside cells outside the data area ('o': in the window but outside the
// Z range; '.': blank).
const Picture kMixed = {"3113o",
                        "3133o",
                        "333..",
                        "133.."};

// Extracts kMixed with the window (0.5, 1.5) and one dilation pass; the extractor
// keeps pointing at grid.
void extractMixed(CSurfaceGrid &grid, CFaciesExtractor &e)
{
    drawGrid(grid, kMixed);
    e.SetParameters(&grid, 0.5f, 1.5f, 1);
    ASSERT_TRUE(e.Extract());
}

TEST(FaciesExtractor, NewExtractorHasNoGrid)
{
    CFaciesExtractor e;
    EXPECT_FALSE(e.Extract());
    EXPECT_TRUE(e.GetContours().empty());
    EXPECT_TRUE(e.GetDilatedMask().empty());
    EXPECT_EQ(e.GetAreaMin(), 0.0);
    EXPECT_EQ(e.CreatePolygonTree(), 0);
    EXPECT_TRUE(e.GetResultContours()->empty());
}

TEST(FaciesExtractor, AreaMinIsNeverNegative)
{
    CFaciesExtractor e;
    for (float area : {-5.0f, -0.0f, 0.0f, 2.5f}) {
        SCOPED_TRACE(area);
        e.SetAreaMin(area);
        EXPECT_EQ(e.GetAreaMin(), area < 0.0f ? 0.0 : static_cast<double>(area));
    }
}

TEST(FaciesExtractor, RastersStepByStep)
{
    CSurfaceGrid grid;
    drawGrid(grid, kMixed);
    const Picture facies = {".XX.X",
                            ".X..X",
                            ".....",
                            "X...."};
    const Picture valid = {"XXXX.",
                           "XXXX.",
                           "XXX..",
                           "XXX.."};
    struct Case { const char *name; unsigned dilate; Picture dilated; };
    const Case cases[] = {
        {"0 passes: the facies raster clipped", 0, {".XX..",
                                                    ".X...",
                                                    ".....",
                                                    "X...."}},
        // One pass also reaches the blank cell (2, 4) and grows from the 'o' cells; the
        // clipping takes those cells away again, not what grew from them.
        {"1 pass", 1, {"XXXX.",
                       "XXXX.",
                       "XX...",
                       "XX..."}},
        {"2 passes fill the data area", 2, valid},
        {"the largest count", 4294967295u, valid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CFaciesExtractor e;
        e.SetParameters(&grid, 0.5f, 1.5f, c.dilate);
        ASSERT_TRUE(e.Extract());
        EXPECT_EQ(rasterText(e.GetMask()), facies);
        EXPECT_EQ(rasterText(e.GetValidMask()), valid);
        EXPECT_EQ(rasterText(e.GetDilatedMask()), c.dilated);
        EXPECT_EQ(e.GetMask().type(), CV_8UC1);
        EXPECT_EQ(e.GetDilatedMask().type(), CV_8UC1);
    }
}

TEST(FaciesExtractor, OutlinesHierarchyAndBorder)
{
    CSurfaceGrid grid;
    drawGrid(grid, kMixed);
    // OpenCV lists the region found last first, and starts a simplified ring where
    // approxPolyDP's split starts it.
    struct Case { const char *name; unsigned dilate; OutlineSet outlines; OutlineHierarchy hierarchy; };
    const Case cases[] = {
        {"0 passes: a single cell and an L of three", 0,
         {ring({{0, 3}}), ring({{2, 0}, {1, 0}, {1, 1}})},
         {{1, -1, -1, -1}, {-1, 0, -1, -1}}},
        // The inner corner of the L is cut diagonally through the cell centres.
        {"1 pass", 1, {ring({{3, 0}, {0, 0}, {0, 3}, {1, 3}, {1, 2}, {2, 1}, {3, 1}})},
         {{-1, -1, -1, -1}}},
        {"2 passes: the data area", 2, {ring({{0, 0}, {0, 3}, {2, 3}, {2, 2}, {3, 1}, {3, 0}})},
         {{-1, -1, -1, -1}}},
    };
    const Outline border = ring({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {2, 2}, {3, 1},
                                 {3, 0}, {2, 0}, {1, 0}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CFaciesExtractor e;
        e.SetParameters(&grid, 0.5f, 1.5f, c.dilate);
        ASSERT_TRUE(e.Extract());
        EXPECT_EQ(e.GetContours(), c.outlines);
        EXPECT_EQ(e.GetHierarchy(), c.hierarchy);
        EXPECT_EQ(e.GetBorderPoints(), border);
    }
}

TEST(FaciesExtractor, WindowWithoutCellsGivesNothing)
{
    CSurfaceGrid grid;
    drawGrid(grid, kMixed);
    CFaciesExtractor e;
    struct Case { const char *name; float zMin, zMax; };
    for (const Case &c : {Case{"above the data", 100.0f, 200.0f},
                          Case{"bounds swapped", 1.5f, 0.5f}}) {
        SCOPED_TRACE(c.name);
        e.SetParameters(&grid, c.zMin, c.zMax, 2);
        ASSERT_TRUE(e.Extract());
        EXPECT_TRUE(e.GetContours().empty());
        EXPECT_TRUE(e.GetHierarchy().empty());
        EXPECT_EQ(cv::countNonZero(e.GetDilatedMask()), 0);
        EXPECT_EQ(e.GetBorderPoints().size(), 11u);
    }
}

TEST(FaciesExtractor, GridWithoutCellsEndsWithNothing)
{
    struct Case { const char *name; int nx, ny; };
    for (const Case &c : {Case{"one column", 1, 5}, Case{"one row", 5, 1},
                          Case{"cleared grid", 0, 0}}) {
        SCOPED_TRACE(c.name);
        CSurfaceGrid full;
        CFaciesExtractor e;
        ASSERT_NO_FATAL_FAILURE(extractMixed(full, e));
        ASSERT_GT(e.CreatePolygonTree(), 0);

        CSurfaceGrid thin;
        if (c.nx > 0) {
            const std::vector<double> ones(static_cast<std::size_t>(c.nx * c.ny), 1.0);
            thin.SetData(c.nx, c.ny, 0.0, 0.0, 1.0, 1.0, ones.data(), -1e300, 1e300);
        }
        e.SetParameters(&thin, 0.5f, 1.5f, 1);
        EXPECT_TRUE(e.Extract());
        EXPECT_TRUE(e.GetMask().empty());
        EXPECT_TRUE(e.GetValidMask().empty());
        EXPECT_TRUE(e.GetDilatedMask().empty());
        EXPECT_TRUE(e.GetBorderPoints().empty());
        EXPECT_TRUE(e.GetContours().empty());
        EXPECT_TRUE(e.GetHierarchy().empty());
        EXPECT_TRUE(e.GetPolygonTree()->GetResultPolygons().empty());
    }
}

TEST(FaciesExtractor, NoSmoothingLeavesTheSimplifiedOutline)
{
    // An L off the border of an all-valid 8 x 8 raster.
    CSurfaceGrid grid;
    drawGrid(grid, {"33333333",
                    "33333333",
                    "33111133",
                    "33111133",
                    "33113333",
                    "33113333",
                    "33333333",
                    "33333333"});
    const Outline traced = ring({{5, 2}, {2, 2}, {2, 5}, {3, 5}, {3, 4}, {4, 3}, {5, 3}});
    struct Case { const char *name; unsigned times; bool smoothed; };
    for (const Case &c : {Case{"0", 0, false}, Case{"negative as a signed count", 0x80000000u, false},
                          Case{"all bits", 0xFFFFFFFFu, false}, Case{"1", 1, true}}) {
        SCOPED_TRACE(c.name);
        CFaciesExtractor e;
        e.SetParameters(&grid, 0.5f, 1.5f, 0);
        e.SetSmoothTimes(c.times);
        ASSERT_TRUE(e.Extract());
        ASSERT_EQ(e.GetContours().size(), 1u);
        if (c.smoothed)
            EXPECT_NE(e.GetContours()[0], traced);
        else
            EXPECT_EQ(e.GetContours()[0], traced);
    }
}

TEST(FaciesExtractor, OnlyTheFirstDataRegionGivesTheBorder)
{
    // Two data regions split by a blank column; every cell lies in the window.
    CSurfaceGrid grid;
    drawGrid(grid, {"111.111",
                    "111.111",
                    "11...11",
                    "11...11"});
    CFaciesExtractor e;
    e.SetParameters(&grid, 0.5f, 1.5f, 1);
    e.SetSmoothTimes(1);
    ASSERT_TRUE(e.Extract());

    // The right region is found last, so OpenCV lists it first: its boundary is the
    // border, and its outline, lying on it, stays as traced.
    EXPECT_EQ(e.GetBorderPoints(), ring({{4, 0}, {4, 1}, {5, 2}, {5, 3}, {6, 3}, {6, 2},
                                         {6, 1}, {6, 0}, {5, 0}}));
    ASSERT_EQ(e.GetContours().size(), 2u);
    EXPECT_EQ(e.GetContours()[0], ring({{4, 0}, {4, 1}, {5, 2}, {5, 3}, {6, 3}, {6, 0}}));
    // The left outline runs along its own region's edge, which is no border: it is
    // smoothed as a whole like an outline in open country.
    Outline left = ring({{2, 0}, {0, 0}, {0, 3}, {1, 3}, {1, 2}, {2, 1}});
    const Outline traced = left;
    SmoothContour(left, 1);
    ASSERT_NE(left, traced);
    EXPECT_EQ(e.GetContours()[1], left);
}

TEST(FaciesExtractor, ClearResultsKeepsTheRestOfTheRun)
{
    CSurfaceGrid grid;
    CFaciesExtractor e;
    ASSERT_NO_FATAL_FAILURE(extractMixed(grid, e));
    ASSERT_EQ(e.CreatePolygonTree(), 1);

    e.ClearResults();
    EXPECT_TRUE(e.GetContours().empty());
    EXPECT_TRUE(e.GetDilatedMask().empty());
    EXPECT_EQ(e.GetHierarchy().size(), 1u);
    EXPECT_FALSE(e.GetMask().empty());
    EXPECT_FALSE(e.GetValidMask().empty());
    EXPECT_EQ(e.GetBorderPoints().size(), 11u);
    EXPECT_EQ(e.GetPolygonTree()->GetResultPolygons().size(), 1u);

    // A build now has hierarchy rows without outlines; none of them is read.
    EXPECT_EQ(e.CreatePolygonTree(), 0);
    EXPECT_TRUE(e.GetResultContours()->empty());
}

TEST(FaciesExtractor, ExtractWithoutGridChangesNothing)
{
    CSurfaceGrid grid;
    CFaciesExtractor e;
    ASSERT_NO_FATAL_FAILURE(extractMixed(grid, e));
    const OutlineSet before = e.GetContours();
    e.SetParameters(nullptr, 0.5f, 1.5f, 1);
    EXPECT_FALSE(e.Extract());
    EXPECT_EQ(e.GetContours(), before);
}

}  // namespace
