/*
 * Checks the step from grid nodes to an 8-bit raster of cells and the step from a raster back to a
 * grid. In the first direction a grid is filled, MakeRangeMask writes 255 or 0 for each cell, and
 * the pixels are compared with values worked out by hand or by a direct count. A cell is judged by
 * its first node alone, so the raster has one row and one column fewer than the grid has nodes. In
 * the other direction MatToGrid turns each pixel into a node, so the size carries over unchanged
 * and the two steps are not inverses.
 */
#include "facies/faciesraster.h"

#include "grid/surfacegrid.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const double kBlank = 1e31;

// A 2 x 2 grid: one cell whose first node holds z; the other nodes can never
// decide its pixel, so they hold a value inside every window tried.
bool MarksCell(double z, float zMin, float zMax)
{
    const double values[] = {z, 2500, 2500, 2500};
    CSurfaceGrid g;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
    // in a function returning bool.
    EXPECT_TRUE(g.SetData(2, 2, 0, 0, 1, 1, values, -1e300, 1e300));
    cv::Mat m;
    MakeRangeMask(&g, zMin, zMax, m);
    EXPECT_EQ(m.rows, 1);
    EXPECT_EQ(m.cols, 1);
    return m.at<unsigned char>(0, 0) == 255;
}

TEST(FaciesRaster, OnePixelPerCellRowZeroFirst)
{
    // 5 columns, 4 rows of nodes; only node (2, 1) lies in the window.
    std::vector<double> values(20, 0.0);
    // Nodes are stored row by row, so node (2, 1) is element 1 * 5 + 2 = 7. If rows and columns
    // were swapped, pixel (2, 1) would be marked instead of (1, 2).
    values[1 * 5 + 2] = 7.0;
    CSurfaceGrid g;
    ASSERT_TRUE(g.SetData(5, 4, 0, 0, 1, 1, values.data(), -1e300, 1e300));
    cv::Mat m;
    MakeRangeMask(&g, 6.0f, 8.0f, m);
    ASSERT_EQ(m.type(), CV_8UC1);
    ASSERT_EQ(m.rows, 3);
    ASSERT_EQ(m.cols, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.at<unsigned char>(r, c), (r == 1 && c == 2) ? 255 : 0) << r << ", " << c;
}

TEST(FaciesRaster, FloatBoundsOfTheWindow)
{
    // A comparison with NaN is false, so such a node must stay unmarked however wide the window
    // is.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { const char *name; double z; float zMin, zMax; bool marked; };
    // The bounds are widened by 0.0001 and rounded to float, then compared strictly. Between 1024
    // and 2048 floats lie about 0.000122 apart, so 2000 - 0.0001 becomes 1999.9998779296875 and a
    // node of 2000 passes. From 2048 to 4096 the gap is about 0.000244; 0.0001 is less than half
    // of it, so 3000 - 0.0001 rounds back to 3000 and a node of 3000 fails.
    const Case cases[] = {
        // Below 2048 the widening by 0.0001 survives the float rounding.
        {"2000 on the lower bound", 2000, 2000, 10000, true},
        {"1999.9999 rounds onto lo", 1999.9999, 2000, 10000, false},
        {"lo of 2000 itself", 1999.9998779296875, 2000, 10000, false},
        {"2000 on the upper bound", 2000, 1000, 2000, true},
        {"hi of 2000 itself", 2000.0001220703125, 1000, 2000, false},
        {"10000 on the upper bound", 10000, 2000, 10000, false},
        // At 2048 the widening survives toward zero only.
        {"2048 on the lower bound", 2048, 2048, 3000.5f, true},
        {"lo of 2048 itself", 2047.9998779296875, 2048, 3000.5f, false},
        {"2048 on the upper bound", 2048, 1000, 2048, false},
        {"just below 2048 with the bound 2048", 2047.9998779296875, 1000, 2048, true},
        // Above 2048 it is lost: a node equal to a bound stays outside.
        {"3000 on the lower bound", 3000, 3000, 5000, false},
        {"the float above 3000", 3000.000244140625, 3000, 5000, true},
        {"5000 on the upper bound", 5000, 3000, 5000, false},
        {"the float below 5000", 4999.99951171875, 3000, 5000, true},
        {"negative bound beyond 2048", -3000, -3000, 0, false},
        {"negative bound below 2048", -2000, -2000, 0, true},
        {"zMin above zMax", 7, 10, 5, false},
        {"blank below a hi that equals its float", kBlank, 0, 1e31f, false},
        {"blank below a higher hi", kBlank, 0, 2e31f, true},
        {"not a number", nan, -1e30f, 1e30f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarksCell(c.z, c.zMin, c.zMax), c.marked);
    }
}

// A cell needs two nodes in both directions, so a single row or column of nodes has none.
TEST(FaciesRaster, GridsWithoutCellsGiveAnEmptyRaster)
{
    struct Case { int nx, ny; };
    for (const Case &c : {Case{1, 5}, Case{5, 1}, Case{1, 1}, Case{0, 0}, Case{0, 3}}) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        CSurfaceGrid g;
        ASSERT_TRUE(g.Create(c.nx, c.ny, 0, 0, 1, 1));
        // Starts from a filled raster, to show that old content is dropped and not left standing
        // when there is nothing to draw.
        cv::Mat m = cv::Mat::ones(3, 3, CV_8UC1);
        MakeRangeMask(&g, -1e30f, 1e30f, m);
        EXPECT_TRUE(m.empty());
    }
    CSurfaceGrid empty;
    cv::Mat m;
    MakeRangeMask(&empty, 0, 1, m);
    EXPECT_TRUE(m.empty());
}

// The four first nodes are the zeros at the upper left. Pixel (1, 1) has three corners of value 5
// inside the window and still stays 0.
TEST(FaciesRaster, OnlyTheFirstNodeOfACellDecides)
{
    // 3 x 3 nodes; the window holds only the last column and the last row.
    const double values[] = {0, 0, 5,
                             0, 0, 5,
                             5, 5, 5};
    CSurfaceGrid g;
    ASSERT_TRUE(g.SetData(3, 3, 0, 0, 1, 1, values, -1e300, 1e300));
    cv::Mat m;
    MakeRangeMask(&g, 4, 6, m);
    ASSERT_EQ(m.rows, 2);
    ASSERT_EQ(m.cols, 2);
    EXPECT_EQ(cv::countNonZero(m), 0);
}

TEST(FaciesRaster, JacksboroWindowMatchesACountOfTheNodes)
{
    // Whole metres: many first nodes sit exactly on the bounds 500 and 600.
    const std::string path = std::string(PENDROVA_TEST_DATA_DIR) + "/jacksboro_fault_dem.kzw";
    CSurfaceGrid g;
    ASSERT_TRUE(g.LoadFile(path.c_str()));
    cv::Mat m;
    MakeRangeMask(&g, 500, 600, m);
    ASSERT_EQ(m.rows, g.GetNy() - 1);
    ASSERT_EQ(m.cols, g.GetNx() - 1);
    int inside = 0;
    int onBound = 0;
    for (int r = 0; r + 1 < g.GetNy(); ++r)
        for (int c = 0; c + 1 < g.GetNx(); ++c) {
            const double z = g.GetValue(c, r);
            // Closed bounds match the mask here because 500 and 600 lie below 2048, where the
            // widening survives: 500 passes, while the next whole value, 499, is still far
            // outside.
            inside += (z >= 500 && z <= 600);
            onBound += (z == 500 || z == 600);
        }
    // Without nodes on a bound, the comparison below could not tell closed bounds from open ones.
    EXPECT_GT(onBound, 0);
    EXPECT_EQ(cv::countNonZero(m), inside);
}

// A raster turned back into a grid.
TEST(FaciesRaster, MatToGridTakesPixelsAsNodes)
{
    cv::Mat m = (cv::Mat_<unsigned char>(2, 3) << 0, 255, 0,
                                                  255, 255, 0);
    CSurfaceGrid g;
    // Between 2^24 and 2^25 a float holds only even whole numbers, so 20512345.5 becomes 20512346
    // before the call.
    ASSERT_TRUE(MatToGrid(m, static_cast<float>(20512345.5), 1.5f, 0.1f, -2.0f, &g));
    EXPECT_EQ(g.GetNx(), 3);
    EXPECT_EQ(g.GetNy(), 2);
    EXPECT_EQ(g.GetX(0), 20512346.0);  // the origin arrives as a float
    EXPECT_EQ(g.GetY(0), 1.5);
    EXPECT_EQ(g.GetDx(), static_cast<double>(0.1f));
    EXPECT_EQ(g.GetDy(), -2.0);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.GetValue(c, r), m.at<unsigned char>(r, c)) << c << ", " << r;
    EXPECT_EQ(g.GetZRange()[0], 0.0);
    EXPECT_EQ(g.GetZRange()[1], 255.0);
}

TEST(FaciesRaster, MatToGridZRange)
{
    struct Case { const char *name; cv::Mat m; double zMin, zMax; };
    // The maximum sits in the very first pixel, so a range scan that skipped its starting value
    // would report 0 to 0.
    cv::Mat one = cv::Mat::zeros(3, 3, CV_8UC1);
    one.at<unsigned char>(0, 0) = 255;
    const cv::Mat floats = (cv::Mat_<float>(2, 2) << 1e31f, -1.5f, 2.25f, 1e30f);
    const Case cases[] = {
        {"pixel (0, 0) alone", one, 0, 255},
        {"all zero", cv::Mat::zeros(2, 4, CV_8UC1), 0, 0},
        {"floats beyond 1e20 stay out", floats, -1.5, 2.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CSurfaceGrid g;
        ASSERT_TRUE(MatToGrid(c.m, 0, 0, 1, 1, &g));
        EXPECT_EQ(g.GetZRange()[0], c.zMin);
        EXPECT_EQ(g.GetZRange()[1], c.zMax);
    }
    // Large values are left out of the Z range only; the nodes themselves keep them.
    CSurfaceGrid g;
    ASSERT_TRUE(MatToGrid(floats, 0, 0, 1, 1, &g));
    EXPECT_EQ(g.GetValue(0, 0), static_cast<double>(1e31f));
    EXPECT_EQ(g.GetValue(1, 1), static_cast<double>(1e30f));
}

TEST(FaciesRaster, MatToGridRefusesTooSmallRastersUntouched)
{
    struct Case { const char *name; cv::Mat m; };
    const Case cases[] = {
        {"1 row x 7 columns", cv::Mat::zeros(1, 7, CV_8UC1)},
        {"7 rows x 1 column", cv::Mat::zeros(7, 1, CV_8UC1)},
        {"empty", cv::Mat()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old size, origin and values all differ from what the refused call passes in, so a
        // partial overwrite would show.
        const double values[] = {1, 2, 3, 4};
        CSurfaceGrid g;
        ASSERT_TRUE(g.SetData(2, 2, 5, 6, 7, 8, values, -1e300, 1e300));
        EXPECT_FALSE(MatToGrid(c.m, 0, 0, 1, 1, &g));
        EXPECT_EQ(g.GetNx(), 2);
        EXPECT_EQ(g.GetX(0), 5.0);
        EXPECT_EQ(g.GetValue(1, 1), 4.0);
        EXPECT_EQ(g.GetZRange()[1], 4.0);
    }
}

// Unlike the refusal for size, this one does alter the grid: it takes the raster's size, origin
// and spacing, its nodes turn blank and its Z range reads 0 to 0. Callers cannot count on their
// old data after false.
TEST(FaciesRaster, MatToGridRefusesOtherTypesWithABlankGrid)
{
    struct Case { const char *name; int type; };
    const Case cases[] = {
        {"8-bit, 3 channels", CV_8UC3},
        {"16-bit", CV_16UC1},
        {"signed 8-bit", CV_8SC1},
        {"64-bit float", CV_64FC1},
        {"32-bit float, 2 channels", CV_32FC2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double values[] = {1, 2, 3, 4};
        CSurfaceGrid g;
        ASSERT_TRUE(g.SetData(2, 2, 5, 6, 7, 8, values, -1e300, 1e300));
        const cv::Mat m(3, 4, c.type, cv::Scalar::all(9));
        EXPECT_FALSE(MatToGrid(m, 1.5f, 2.5f, 0.5f, 0.25f, &g));
        EXPECT_EQ(g.GetNx(), 4);
        EXPECT_EQ(g.GetNy(), 3);
        EXPECT_EQ(g.GetX(0), 1.5);
        EXPECT_EQ(g.GetDy(), 0.25);
        EXPECT_EQ(g.GetZRange()[0], 0.0);
        EXPECT_EQ(g.GetZRange()[1], 0.0);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(g.GetValue(col, r), kBlank);
    }
}

}  // namespace
