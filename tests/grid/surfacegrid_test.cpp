/*
 * Pins down how CSurfaceGrid behaves in memory: creation, filling, clearing, the Z range and
 * bilinear interpolation. The grids come from Create, which leaves blank nodes and a range of 0 to
 * 0, or from SetData, which copies in values and derives the range from a window. That stored
 * range then decides through IsValidZ which nodes Interpolate accepts, and SetValue does not
 * update it. Many tests are tables of named cases, with SCOPED_TRACE putting the case name into a
 * failure message.
 */
#include "grid/surfacegrid.h"

#include "tests/grid/gridtesting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// NaN is unequal even to itself, so results that may be NaN cannot be checked with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SurfaceGrid, NewGridIsEmpty)
{
    CSurfaceGrid g;
    ExpectEmpty(g);
}

TEST(SurfaceGrid, CreateFillsBlankWithoutZRange)
{
    CSurfaceGrid g;
    ASSERT_TRUE(g.Create(3, 2, 10.0, 20.0, 0.5, 2.0));
    EXPECT_EQ(g.GetNx(), 3);
    EXPECT_EQ(g.GetNy(), 2);
    // Coordinates are origin plus index times step: 10 + 2 · 0.5 = 11 and 20 + 1 · 2 = 22. They
    // are not limited to existing nodes, so column -2 gives 9.
    EXPECT_EQ(g.GetX(2), 11.0);
    EXPECT_EQ(g.GetY(1), 22.0);
    EXPECT_EQ(g.GetX(-2), 9.0);  // any column is accepted
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.GetValue(c, r), kGridBlank);
    EXPECT_EQ(g.GetZRange()[0], 0.0);
    EXPECT_EQ(g.GetZRange()[1], 0.0);
}

TEST(SurfaceGrid, ValuesAreStoredRowByRowColumnFastest)
{
    const double values[] = {1, 2, 3, 4, 5, 6};  // 3 columns, 2 rows
    CSurfaceGrid g;
    ASSERT_TRUE(g.SetData(3, 2, 0, 0, 1, 1, values, -1e300, 1e300));
    // The index is row · nx + column: (2, 0) is element 2, and (0, 1) is element 3. With rows and
    // columns swapped, (0, 1) would give 2 instead of 4.
    EXPECT_EQ(g.GetValue(2, 0), 3.0);
    EXPECT_EQ(g.GetValue(0, 1), 4.0);
    g.SetValue(1, 1, 50.0);
    EXPECT_EQ(g.GetValue(1, 1), 50.0);
    EXPECT_EQ(g.GetValue(1, 0), 2.0);
}

TEST(SurfaceGrid, RefusesBadCountsAndLeavesTheGridCleared)
{
    struct Case { const char *name; int nx, ny; };
    // The products are chosen to fool 32-bit arithmetic: -2 x -3 is a plausible 6, and INT_MAX x
    // INT_MAX wraps to 1. The counts must therefore be checked one by one and multiplied in a
    // wider type.
    const Case cases[] = {
        {"negative nx", -1, 2},
        {"negative ny", 2, -1},
        {"both negative (positive product)", -2, -3},
        {"product 2^31", 65536, 32768},
        {"product of INT_MAX and 2", INT_MAX, 2},
        {"product far beyond", INT_MAX, INT_MAX},
    };
    // Only four values exist, so SetData has to refuse the counts before it reads any of them.
    const double values[4] = {1, 2, 3, 4};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CSurfaceGrid g;
        ASSERT_TRUE(g.SetData(2, 2, 5, 6, 7, 8, values, -1e300, 1e300));
        EXPECT_FALSE(g.Create(c.nx, c.ny, 1, 2, 3, 4));
        ExpectEmpty(g);
        // The failed Create has emptied the grid, so it is filled again to show that SetData
        // clears it as well.
        ASSERT_TRUE(g.SetData(2, 2, 5, 6, 7, 8, values, -1e300, 1e300));
        EXPECT_FALSE(g.SetData(c.nx, c.ny, 1, 2, 3, 4, values, -1e300, 1e300));
        ExpectEmpty(g);
    }
}

TEST(SurfaceGrid, AcceptsZeroCounts)
{
    CSurfaceGrid g;
    EXPECT_TRUE(g.Create(0, 7, 1, 2, 3, 4));
    EXPECT_EQ(g.GetNx(), 0);
    EXPECT_EQ(g.GetNy(), 7);
    // With zero nodes a null pointer is acceptable, as nothing is read from it. No value narrows
    // the range, so it keeps its inverted start of 1e300 to -1e300, unlike the 0 to 0 after
    // Create.
    EXPECT_TRUE(g.SetData(0, 0, 1, 2, 3, 4, nullptr, -1e300, 1e300));
    EXPECT_EQ(g.GetZRange()[0], 1e300);
    EXPECT_EQ(g.GetZRange()[1], -1e300);
}

// A null pointer is refused once there are nodes to fill, and the grid ends up empty.
TEST(SurfaceGrid, SetDataRefusesMissingValues)
{
    CSurfaceGrid g;
    EXPECT_FALSE(g.SetData(2, 2, 1, 2, 3, 4, nullptr, -1e300, 1e300));
    ExpectEmpty(g);
}

TEST(SurfaceGrid, RepopulatingForgetsTheOldHeader)
{
    // Fewer nodes, and as many nodes in the same or another shape.
    const struct { int nx, ny; } shapes[] = {{1, 3}, {2, 2}, {4, 1}};
    // The old values all differ from the blank value, so any that survive in a reused array of the
    // same size show up in the loop below.
    const double values[] = {5, 1, 7, 3};
    for (const auto &shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.nx) + " x " + std::to_string(shape.ny));
        CSurfaceGrid g;
        ASSERT_TRUE(g.SetData(2, 2, 9, 9, 2, 2, values, -1e300, 1e300));
        ASSERT_TRUE(g.Create(shape.nx, shape.ny, 1, 2, 3, 4));
        EXPECT_EQ(g.GetNx(), shape.nx);
        EXPECT_EQ(g.GetNy(), shape.ny);
        // The new origin and step must apply: 1 + 1 · 3 = 4 and 2 + 1 · 4 = 6, where the old
        // header would give 11 for both.
        EXPECT_EQ(g.GetX(1), 4.0);
        EXPECT_EQ(g.GetY(1), 6.0);
        EXPECT_EQ(g.GetZRange()[0], 0.0);
        EXPECT_EQ(g.GetZRange()[1], 0.0);
        for (int i = 0; i < shape.nx * shape.ny; ++i)
            EXPECT_EQ(g.GetValues()[i], kGridBlank) << i;
        g.Clear();
        ExpectEmpty(g);
    }
}

TEST(SurfaceGrid, ComputeZRange)
{
    struct Case {
        const char *name;
        std::vector<double> values;  // 2 x 2
        double zLow, zHigh;
        double zMin, zMax;
    };
    // A value counts if it lies in the window, bounds included, and within a fixed limit that
    // admits 1e20 but not 2e20. When none counts, the range stays inverted at 1e300 to -1e300.
    // Window 3 to 5 over 5, 1, 7, 3 therefore keeps only 5 and 3.
    const Case cases[] = {
        {"all values", {5, 1, 7, 3}, -1e300, 1e300, 1, 7},
        {"element 0 counts like any other", {0.5, 1, 7, 3}, -1e300, 1e300, 0.5, 7},
        {"all blank", {kGridBlank, kGridBlank, kGridBlank, kGridBlank}, -1e300, 1e300, 1e300, -1e300},
        {"no value meets the window", {5, 1, 7, 3}, 10, 20, 1e300, -1e300},
        {"both bounds count as inside", {5, 1, 7, 3}, 3, 5, 3, 5},
        {"2e20 never counts", {2e20, 1, -2e20, 3}, -1e300, 1e300, 1, 3},
        {"2e20 not even with a wider window", {2e20, 1, 1e20, 3}, -1e30, 1e30, 1, 1e20},
        {"values that are not numbers are skipped", {kNaN, 4, kNaN, 2}, -1e300, 1e300, 2, 4},
        {"only values that are not numbers", {kNaN, kNaN, kNaN, kNaN}, -1e300, 1e300, 1e300,
         -1e300},
        {"bounds that are not numbers become the limits", {2e20, 4, -1e20, 2}, kNaN, kNaN,
         -1e20, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CSurfaceGrid g;
        ASSERT_TRUE(g.SetData(2, 2, 0, 0, 1, 1, c.values.data(), c.zLow, c.zHigh));
        EXPECT_EQ(g.GetZRange()[0], c.zMin);
        EXPECT_EQ(g.GetZRange()[1], c.zMax);
    }
}

TEST(SurfaceGrid, IsValidZHasAnAbsoluteTolerance)
{
    const double values[] = {10, 20, 10, 20};
    CSurfaceGrid g;
    ASSERT_TRUE(g.SetData(2, 2, 0, 0, 1, 1, values, -1e300, 1e300));
    // The range is 10 to 20 and the tolerance 1e-6 at either end. nextafter gives the adjacent
    // double, so the edge itself is tested as inside and the very next number as outside.
    const double top = 20 + 1e-6;
    const double bottom = 10 - 1e-6;
    EXPECT_TRUE(g.IsValidZ(15));
    EXPECT_TRUE(g.IsValidZ(top));
    EXPECT_FALSE(g.IsValidZ(std::nextafter(top, 100.0)));
    EXPECT_TRUE(g.IsValidZ(bottom));
    EXPECT_FALSE(g.IsValidZ(std::nextafter(bottom, 0.0)));
    EXPECT_FALSE(g.IsValidZ(kGridBlank));
    // A NaN passes as valid, so IsValidZ cannot be used to filter such values out.
    EXPECT_TRUE(g.IsValidZ(kNaN));
}

// 3 x 3 nodes at x = 100, 110, 120 and y = 200, 205, 210; value 1 + col + 10·row,
// a plane, so the bilinear value is known everywhere:
//   row 2 (y 210):  21 22 23
//   row 1 (y 205):  11 12 13
//   row 0 (y 200):   1  2  3
class Interpolation : public ::testing::Test
{
protected:
    // Each TEST_F gets a fresh fixture and runs this first, so nodes changed by one test do not
    // reach the next. The stored range becomes 1 to 23.
    void SetUp() override
    {
        const double values[] = {1, 2, 3, 11, 12, 13, 21, 22, 23};
        ASSERT_TRUE(m_grid.SetData(3, 3, 100, 200, 10, 5, values, -1e300, 1e300));
    }
    // Bilinear interpolation reproduces a plane exactly apart from rounding. At (105, 202.5) it
    // gives 1 + 0.5 + 5 = 6.5.
    static double Plane(double x, double y) { return 1 + (x - 100) / 10 + 10 * (y - 200) / 5; }
    CSurfaceGrid m_grid;
};

TEST_F(Interpolation, InsideAndAroundTheGrid)
{
    struct Case { const char *name; double x, y, z; };
    // Nodes on the last row and column are blank because no cell begins there. Less than one step
    // before the origin, the first cell is extended: (95, 200) gives 1 - 0.5 = 0.5 and (91, 196)
    // gives 1 - 0.9 - 8 = -7.9. From a full step outwards the result is blank. Coordinates such as
    // 1e300 must be rejected before any conversion to int, which would be undefined.
    const Case cases[] = {
        {"node (0, 0)", 100, 200, 1},
        {"node (1, 1)", 110, 205, 12},
        {"inside the first cell", 105, 202.5, Plane(105, 202.5)},
        {"inside the last cell", 117.5, 208.75, Plane(117.5, 208.75)},
        {"just before the last column", 119.99, 201, Plane(119.99, 201)},
        {"just below the last row", 101, 209.99, Plane(101, 209.99)},
        {"on the last column", 120, 202, kGridBlank},
        {"on the last row", 105, 210, kGridBlank},
        {"beyond the last column", 125, 202, kGridBlank},
        {"beyond the last row", 105, 215, kGridBlank},
        {"half a step left of the origin", 95, 200, 1 - 0.5 * (2 - 1)},
        {"half a step below the origin", 100, 197.5, 1 - 0.5 * (11 - 1)},
        {"less than one step before both", 91, 196, Plane(91, 196)},
        {"one step left of the origin", 90, 200, kGridBlank},
        {"one and a half steps left", 85, 200, kGridBlank},
        {"one step below the origin", 100, 195, kGridBlank},
        {"far outside the int range", 1e300, 200, kGridBlank},
        {"far outside the int range, negative", 100, -1e300, kGridBlank},
        {"x that is not a number", kNaN, 200, kGridBlank},
        {"y that is not a number", 100, kNaN, kGridBlank},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected value and the interpolated one round along different paths, so the
        // comparison allows a few units in the last place.
        EXPECT_DOUBLE_EQ(m_grid.Interpolate(c.x, c.y), c.z);
    }
}

TEST_F(Interpolation, NextToANodeGivesTheNodeUnchanged)
{
    // tx and ty below 1e-6: the node's value, not the bilinear one.
    EXPECT_EQ(m_grid.Interpolate(110 + 5e-6, 205), 12.0);
    // The step is 10, so 2e-5 is a fraction of 2e-6, above the limit, and the result is about
    // 12.000002. The 5e-6 of the line before is a fraction of only 5e-7.
    EXPECT_NE(m_grid.Interpolate(110 + 2e-5, 205), 12.0);
}

TEST_F(Interpolation, ACellWithAnInvalidCornerIsBlank)
{
    m_grid.SetValue(1, 1, kGridBlank);  // beyond the stored Z range (1, 23)
    // All four cells touch node (1, 1).
    for (double x : {101.0, 111.0})
        for (double y : {201.0, 206.0})
            EXPECT_EQ(m_grid.Interpolate(x, y), kGridBlank) << x << ", " << y;
}

TEST_F(Interpolation, ValidityFollowsTheStoredZRange)
{
    // Node (2, 0) is a corner of cell (1, 0) only, which holds the point (115, 201). The point
    // (105, 201) lies in cell (0, 0) and so stays valid when this node goes out of range.
    m_grid.SetValue(2, 0, 23 + 1e-6);  // within the tolerance
    EXPECT_NE(m_grid.Interpolate(115, 201), kGridBlank);
    m_grid.SetValue(2, 0, 23.01);
    EXPECT_EQ(m_grid.Interpolate(115, 201), kGridBlank);
    EXPECT_NE(m_grid.Interpolate(105, 201), kGridBlank);
}

TEST(SurfaceGrid, InterpolateIsBlankWithoutCells)
{
    struct Case { const char *name; int nx, ny; double dx, dy; };
    // One row or column has nodes but no cell to interpolate in, and a zero step gives no way to
    // turn a coordinate into a cell.
    const Case cases[] = {
        {"one column", 1, 4, 1, 1},
        {"one row", 4, 1, 1, 1},
        {"zero dx", 3, 3, 0, 1},
        {"zero dy", 3, 3, 1, 0},
    };
    // Sixteen values cover the largest shape here, 3 x 3. They are all valid, so a blank result
    // can only come from the shape or the step.
    const std::vector<double> values(16, 5.0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CSurfaceGrid g;
        ASSERT_TRUE(g.SetData(c.nx, c.ny, 0, 0, c.dx, c.dy, values.data(), -1e300, 1e300));
        // -0.5 is included because points just before the origin are extrapolated in a grid that
        // has cells; here they must be blank too.
        for (double x : {-0.5, 0.0, 0.5, 1.5, 3.5})
            for (double y : {-0.5, 0.0, 0.5, 1.5, 3.5})
                EXPECT_EQ(g.Interpolate(x, y), kGridBlank) << x << ", " << y;
    }
    CSurfaceGrid empty;
    EXPECT_EQ(empty.Interpolate(0, 0), kGridBlank);
}

}  // namespace
