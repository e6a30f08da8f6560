#include "api/contourtext.h"
#include "facies/faciesextractor.h"
#include "grid/surfacegrid.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string dataPath(const char *name)
{
    return std::string(PENDROVA_TEST_DATA_DIR) + "/" + name;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// facies_small.kzw: 11 x 6 nodes from (1000, 2000), steps 25 and 50, header Z range
// (12.5, 40). The first node of each cell, row 0 (y = 2000) on top:
//
//     x: 0 1 2 3 4 5 6 7 8 9
//   y 0  . . . . . . . . . .      F  12.5, inside the window (10, 15)
//     1  . F F . . . F F . .      .  40
//     2  . F F B . . . . . .      B  blank (1e31)
//     3  . . . . . . . . . .
//     4  . . . . . . . . . F      the last column and row of nodes hold 40
//
// One pass of the cross grows the three blocks into an octagon on x 0..3, y 0..3 less
// the blank cell (3, 2), a hexagon on x 5..8, y 0..2, and a corner triangle (9, 3),
// (8, 4), (9, 4); OpenCV lists them in reverse: triangle, hexagon, octagon. The data
// area is the whole raster but for the hole at (3, 2), so the border is the raster's
// outer ring. The triangle (half a cell, 625 square units) falls below the minimum
// area of 1000; the other two are smoothed where they leave the border (one pass):
// - hexagon (6,0) (5,1) (6,2) (7,2) (8,1) (7,0): only (6,0) and (7,0) lie on the
//   border, so the run (5,1) ... (8,1), widened, takes in all six points: x 6 5 6 7 8 7
//   becomes 418/70 179/35 204/35 251/35 276/35 492/70, y 0 1 2 2 1 0 becomes
//   -1/70 37/35 67/35 67/35 37/35 -1/70;
// - octagon (1,0) (0,1) (0,2) (1,3) (2,3) (2,2) (3,1) (2,0): the run (1,3) ... (3,1)
//   widened by (0,2) and (2,0) gives x 0 1 2 2 3 2 and y 2 3 3 2 1 0, which become
//   x -3/70 41/35 61/35 85/35 95/35 145/70 and y 139/70 107/35 102/35 73/35 33/35 1/70;
//   (1,0) and (0,1) stay.
// Each is rounded to float, then x = 1000 + 25·x and y = 2000 + 50·y in float: -3/70
// gives 998.928589 and 139/70 gives 2099.285645.
TEST(GridToText, SmallGridEndToEnd)
{
    CSurfaceGrid grid;
    ASSERT_TRUE(grid.LoadFile(dataPath("facies_small.kzw").c_str()));
    ASSERT_EQ(grid.GetNx(), 11);
    ASSERT_EQ(grid.GetNy(), 6);

    CFaciesExtractor engine;
    engine.SetParameters(&grid, 10.0f, 15.0f, 1);
    engine.SetAreaMin(1000.0f);
    engine.SetSmoothTimes(1);
    ASSERT_TRUE(engine.Extract());
    ASSERT_EQ(engine.GetContours().size(), 3u);
    ASSERT_EQ(engine.CreatePolygonTree(), 2);

    const std::shared_ptr<OutlineSet> outlines = engine.GetResultContours();
    ASSERT_EQ(outlines->size(), 2u);
    std::unique_ptr<char[]> text(ContoursToText(*outlines));
    const std::string expected = readFile(dataPath("facies_small_pline.txt"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::string(text.get()), expected);
}

}  // namespace
