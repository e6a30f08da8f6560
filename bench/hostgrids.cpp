#include "bench/hostgrids.h"

#include "grid/surfacegrid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

std::vector<int> HostSizes()
{
    const char *text = std::getenv("PENDROVA_BENCH_HOST_SIZES");
    std::istringstream in(text ? text : "1000 2000 4000");
    std::vector<int> sizes;
    for (int n; in >> n;)
        sizes.push_back(n);
    return sizes;
}

std::string HostGridPath(int n)
{
    const char *dir = std::getenv("PENDROVA_BENCH_GRIDS");
    return std::string(dir ? dir : PENDROVA_BENCH_GRID_DIR) + "/grid" + std::to_string(n) +
           ".kzw";
}

CSurfaceGrid &HostGrid(int n)
{
    static std::map<int, std::unique_ptr<CSurfaceGrid>> grids;
    std::unique_ptr<CSurfaceGrid> &g = grids[n];
    if (!g) {
        g = std::make_unique<CSurfaceGrid>();
        if (!g->LoadFile(HostGridPath(n).c_str())) {
            std::fprintf(stderr, "cannot read %s\n", HostGridPath(n).c_str());
            std::exit(1);
        }
    }
    return *g;
}

CZWindow LoadWindow(const CSurfaceGrid &grid)
{
    const float zMin = static_cast<float>(grid.GetZRange()[0]);
    const float zMax = static_cast<float>(grid.GetZRange()[1]);
    return {(zMin + zMax) / 2.0f, zMax};
}

CZWindow BandWindow(int n)
{
    static std::map<int, CZWindow> windows;
    if (windows.count(n))
        return windows[n];
    const CSurfaceGrid &grid = HostGrid(n);
    const double *values = grid.GetValues();
    const std::size_t cells = static_cast<std::size_t>(grid.GetNx()) * grid.GetNy();
    std::vector<double> valid;
    std::copy_if(values, values + cells, std::back_inserter(valid),
                 [](double z) { return z <= 1e20; });
    const auto at = [&valid](std::size_t percent) {
        const auto it = valid.begin() + static_cast<std::ptrdiff_t>(valid.size() * percent / 100);
        std::nth_element(valid.begin(), it, valid.end());
        return static_cast<float>(*it);
    };
    const float lo = at(45);
    return windows[n] = {lo, at(55)};
}

CCell ValueCell(const CSurfaceGrid &grid)
{
    const double lo = grid.GetZRange()[0];
    const double hi = grid.GetZRange()[1];
    const auto inRange = [lo, hi](double z) { return z >= lo && z <= hi; };
    for (int r = 0; r + 1 < grid.GetNy(); ++r)
        for (int c = 0; c + 1 < grid.GetNx(); ++c)
            if (inRange(grid.GetValue(c, r)) && inRange(grid.GetValue(c + 1, r)) &&
                inRange(grid.GetValue(c + 1, r + 1)))
                return {c, r};
    return {0, 0};
}
