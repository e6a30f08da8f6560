#include "facies/faciesextractor.h"

#include "grid/surfacegrid.h"
#include "platform/geometry/polygontreeinterface.h"
#include "tests/facies/extractorfixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Picture = std::vector<std::string>;

// Runs the extractor without dilation or smoothing.
void extract(CFaciesExtractor &e, CSurfaceGrid &grid, float areaMin = 0.0f)
{
    e.SetParameters(&grid, 0.5f, 1.5f, 0);
    e.SetAreaMin(areaMin);
    ASSERT_TRUE(e.Extract());
}

std::vector<std::string> resultNames(CFaciesExtractor &e)
{
    std::vector<std::string> names;
    for (CPolyline *p : e.GetPolygonTree()->GetResultPolygons())
        names.emplace_back(p->GetName().GetString());
    return names;
}

// A block of 2 x 2 cells (a ring of area 1 cell through the cell centres) and one of
// 3 x 3 cells (area 4).
const Picture kTwoBlocks = {"1133333",
                            "1133333",
                            "3333111",
                            "3333111",
                            "3333111"};

TEST(FaciesExtractorMap, DisplayPathComputesInDoubleFromFloatFrame)
{
    CSurfaceGrid grid;
    drawGrid(grid, {"33", "33"}, 500000.3, -10.0, 25.0, 0.5);
    CFaciesExtractor e;
    e.SetParameters(&grid, 0.5f, 1.5f, 0);
    Outline out;
    e.ContourToWorld(ring({{1.5f, -2.0f}}), out, 0);
    // xMin arrives as 500000.3125: 500000.3125 + 37.5.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 500037.8125f);
    EXPECT_EQ(out[0].y, -11.0f);
}

TEST(FaciesExtractorMap, TreePathComputesInFloat)
{
    // A block of cells 1 ... 3 along x: its ring runs through columns 1 and 3.
    CSurfaceGrid grid;
    drawGrid(grid, {"33333", "31113", "31113", "33333"}, 500000.3, 0.0, 12.5, 1.0);
    CFaciesExtractor e;
    extract(e, grid);
    ASSERT_EQ(e.CreatePolygonTree(), 1);
    CPolyline *p = e.GetPolygonTree()->GetResultPolygons()[0];
    std::set<double> xs;
    for (int i = 0; i < p->GetSize(); ++i) {
        xs.insert(p->GetPoint(i).x);
        EXPECT_EQ(p->GetPoint(i).z, 0.0);
    }
    // 500000.3125 + 12.5 and 500000.3125 + 37.5, exact in float; not 500037.8.
    EXPECT_EQ(xs, (std::set<double>{500012.8125, 500037.8125}));
}

TEST(FaciesExtractorMap, TheTwoPathsRoundDifferently)
{
    // dx = 0.7 becomes 0.699999988079071; at column 9 the float product is
    // 6.299999713897705 and 3 + that lies exactly halfway between two floats, so the
    // tree rounds to even (9.299999237060547), while the display path, with the
    // exact product 6.2999998927116394, rounds up to 9.300000190734863.
    CSurfaceGrid grid;
    drawGrid(grid, {"33333331113", "33333331113", "33333333333"}, 3.0, 0.0, 0.7, 1.0);
    CFaciesExtractor e;
    extract(e, grid);
    ASSERT_EQ(e.CreatePolygonTree(), 1);
    CPolyline *p = e.GetPolygonTree()->GetResultPolygons()[0];
    std::set<double> xs;
    for (int i = 0; i < p->GetSize(); ++i)
        xs.insert(p->GetPoint(i).x);
    EXPECT_EQ(xs.count(9.299999237060547), 1u);

    Outline out;
    e.ContourToWorld(ring({{9.0f, 0.0f}}), out, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 9.300000190734863f);
    EXPECT_NE(static_cast<double>(out[0].x), 9.299999237060547);
}

TEST(FaciesExtractorMap, SmoothingOnlyFromFivePoints)
{
    CSurfaceGrid grid;
    drawGrid(grid, {"33", "33"});
    CFaciesExtractor e;
    e.SetParameters(&grid, 0.5f, 1.5f, 0);
    // x: 0, 0, 10, 0, 0; y: a straight line, which the cubic filter keeps.
    const Outline five = ring({{0, 0}, {0, 1}, {10, 2}, {0, 3}, {0, 4}});
    const Outline four = ring({{0, 0}, {0, 1}, {10, 2}, {0, 3}});

    OutlineSet out(7, ring({{1, 1}}));  // resized to the input's size
    e.ContoursToWorld({five, four}, out, 1);
    ASSERT_EQ(out.size(), 2u);
    const Outline smoothed = ring({{static_cast<float>(-6.0 / 7), 0}, {static_cast<float>(24.0 / 7), 1},
                                   {static_cast<float>(34.0 / 7), 2}, {static_cast<float>(24.0 / 7), 3},
                                   {static_cast<float>(-6.0 / 7), 4}});
    EXPECT_EQ(out[0], smoothed);
    EXPECT_EQ(out[1], four);

    e.ContoursToWorld({five}, out, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], five);
}

TEST(FaciesExtractorMap, NamesFollowTheOutlinesAndRestartPerBuild)
{
    CSurfaceGrid grid;
    drawGrid(grid, kTwoBlocks, 0.0, 0.0, 25.0, 25.0);
    CFaciesExtractor e;
    extract(e, grid);
    ASSERT_EQ(e.CreatePolygonTree(), 2);
    EXPECT_EQ(resultNames(e), (std::vector<std::string>{"0", "1"}));
    ASSERT_EQ(e.CreatePolygonTree(), 2);
    EXPECT_EQ(resultNames(e), (std::vector<std::string>{"0", "1"}));

    // With the small block below the minimum, the name stays its outline's index.
    e.SetAreaMin(1000.0f);
    ASSERT_EQ(e.CreatePolygonTree(), 1);
    const std::vector<std::string> names = resultNames(e);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(e.GetContours()[std::stoul(names[0])].size(), 4u);
    for (CPolyline *p : e.GetPolygonTree()->GetResultPolygons())
        EXPECT_TRUE(p->IsClosed());
}

TEST(FaciesExtractorMap, MinimumAreaIsInSquareMapUnits)
{
    // Rings of 1 and 4 cells. With 25-unit steps they cover 625 and 2500 square units;
    // with 0.25-degree steps 0.0625 and 0.25.
    struct Case { const char *name; double step; float areaMin; std::size_t kept; };
    const Case cases[] = {
        {"25 units: equal to the small ring", 25.0, 625.0f, 2},
        {"25 units: between the two", 25.0, 1000.0f, 1},
        {"25 units: equal to the large ring", 25.0, 2500.0f, 1},
        {"25 units: above both", 25.0, 2501.0f, 0},
        {"degrees: below the large ring", 0.25, 0.2f, 1},
        {"degrees: above it", 0.25, 0.3f, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CSurfaceGrid grid;
        drawGrid(grid, kTwoBlocks, 1000.0, 2000.0, c.step, c.step);
        CFaciesExtractor e;
        extract(e, grid, c.areaMin);
        EXPECT_EQ(static_cast<std::size_t>(e.CreatePolygonTree()), c.kept);
        EXPECT_EQ(e.GetResultContours()->size(), c.kept);
    }
}

TEST(FaciesExtractorMap, ZeroMinimumAreaBecomesTheFloor)
{
    // One ring of a single point (area 0) and a triangle of half a cell through the
    // centres of three cells: 0.5·dx·dy square units.
    const Picture picture = {"113", "133", "331"};
    struct Case { const char *name; double step; std::size_t kept; };
    for (const Case &c : {Case{"triangle below 0.0001", 0.0141, 0},  // 9.94e-5
                          Case{"triangle above 0.0001", 0.0142, 1}}) {  // 1.008e-4
        SCOPED_TRACE(c.name);
        CSurfaceGrid grid;
        drawGrid(grid, picture, 0.0, 0.0, c.step, c.step);
        CFaciesExtractor e;
        extract(e, grid, 0.0f);
        ASSERT_EQ(e.GetContours().size(), 2u);
        EXPECT_EQ(static_cast<std::size_t>(e.CreatePolygonTree()), c.kept);
    }
}

TEST(FaciesExtractorMap, ResultContoursReadTheTree)
{
    CSurfaceGrid grid;
    drawGrid(grid, kTwoBlocks, 1000.0, 2000.0, 25.0, 25.0);
    CFaciesExtractor e;
    extract(e, grid);
    EXPECT_TRUE(e.GetResultContours()->empty());  // no build yet
    ASSERT_EQ(e.CreatePolygonTree(), 2);

    // Whole-number cells on a grid of exact floats: both paths give the same points.
    OutlineSet world;
    e.ContoursToWorld(e.GetContours(), world, 0);
    EXPECT_EQ(*e.GetResultContours(), world);

    // A new run empties the tree until the next build.
    ASSERT_TRUE(e.Extract());
    EXPECT_TRUE(e.GetResultContours()->empty());
}

TEST(FaciesExtractorMap, WithoutGridNothingIsConverted)
{
    CSurfaceGrid grid;
    drawGrid(grid, kTwoBlocks);
    CFaciesExtractor e;
    extract(e, grid);
    ASSERT_EQ(e.CreatePolygonTree(), 2);

    e.SetParameters(nullptr, 0.5f, 1.5f, 0);
    EXPECT_EQ(e.CreatePolygonTree(), 0);
    EXPECT_TRUE(e.GetPolygonTree()->GetResultPolygons().empty());
    Outline out = ring({{1, 2}});
    e.ContourToWorld(ring({{3, 4}}), out, 0);
    EXPECT_TRUE(out.empty());
    OutlineSet filtered(3);
    e.FilterByArea(0.0f, filtered);
    EXPECT_TRUE(filtered.empty());
}

TEST(FaciesExtractorMap, FilterByAreaHoldsExactlyThePassingOutlines)
{
    // Beside the two blocks a single cell, whose ring is one point.
    CSurfaceGrid grid;
    drawGrid(grid, {"1133333",
                    "1133333",
                    "3333111",
                    "3333111",
                    "3133111"},
             0.0, 0.0, 25.0, 25.0);
    CFaciesExtractor e;
    extract(e, grid);
    ASSERT_EQ(e.GetContours().size(), 3u);
    struct Case { const char *name; float minArea; std::vector<std::size_t> sizes; };
    const Case cases[] = {
        {"0 keeps all, the point included", 0.0f, {}},
        {"below 0.0001 cells keeps all", 0.05f, {}},
        {"one cell", 625.0f, {4, 4}},
        {"between", 1000.0f, {4}},
        {"above all", 1e6f, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OutlineSet out(5, ring({{9, 9}}));  // whatever it held is replaced
        e.FilterByArea(c.minArea, out);
        if (c.minArea < 1.0f) {
            EXPECT_EQ(out, e.GetContours());
            continue;
        }
        std::vector<std::size_t> sizes;
        for (const Outline &o : out)
            sizes.push_back(o.size());
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST(FaciesExtractorMap, PolylineConversions)
{
    CPolyline polyline;
    polyline.AddPoint(7.0, 7.0, 7.0);  // cleared first
    CFaciesExtractor::ContourToPolyline(ring({{0.1f, -2.5f}, {500037.8125f, 3.0f}}), &polyline);
    ASSERT_EQ(polyline.GetSize(), 2);
    EXPECT_EQ(polyline.GetPoint(0).x, static_cast<double>(0.1f));
    EXPECT_EQ(polyline.GetPoint(0).y, -2.5);
    EXPECT_EQ(polyline.GetPoint(0).z, 0.0);
    EXPECT_EQ(polyline.GetPoint(1).x, 500037.8125);

    CPolyline exact;
    exact.AddPoint(0.1, 20000004.3, 1.0);
    Outline out(4);
    CFaciesExtractor::PolylineToContour(&exact, out);
    EXPECT_EQ(out, ring({{0.1f, 20000004.0f}}));
}

}  // namespace
