/*
 * Reads the grid sizes to run and picks the cell whose drawing proves that a grid's values are on
 * screen.
 */
#include "bench/hostgrids.h"

#include "grid/surfacegrid.h"

#include <cstdlib>
#include <sstream>

std::vector<int> HostSizes()
{
    const char *text = std::getenv("PENDROVA_BENCH_HOST_SIZES");
    std::istringstream in(text ? text : "1000 2000 4000");
    std::vector<int> sizes;
    // Reading stops at the first word that is not a number: "500 1500 x 3000" gives 500 and 1500.
    for (int n; in >> n;)
        sizes.push_back(n);
    return sizes;
}

CCell ValueCell(const CSurfaceGrid &grid)
{
    const double lo = grid.GetZRange()[0];
    const double hi = grid.GetZRange()[1];
    // A blank lies outside the Z range and fails here. Three corners of the cell must pass, so
    // both loops stop one short of the last row and column.
    const auto inRange = [lo, hi](double z) { return z >= lo && z <= hi; };
    for (int r = 0; r + 1 < grid.GetNy(); ++r)
        for (int c = 0; c + 1 < grid.GetNx(); ++c)
            if (inRange(grid.GetValue(c, r)) && inRange(grid.GetValue(c + 1, r)) &&
                inRange(grid.GetValue(c + 1, r + 1)))
                return {c, r};
    return {0, 0};
}
