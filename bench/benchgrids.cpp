/*
 * Builds grid paths, loads grids on first use and derives Z windows from them. BandWindow goes
 * through BenchGrid, which goes through BenchGridPath, and both keep their results in
 * function-level statics, so later calls cost only a lookup.
 */
#include "bench/benchgrids.h"

#include "grid/surfacegrid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

std::string BenchGridPath(int n, const char *kind)
{
    const char *dir = std::getenv("PENDROVA_BENCH_GRIDS");
    return std::string(dir ? dir : PENDROVA_BENCH_GRID_DIR) + "/" + kind + std::to_string(n) +
           ".kzw";
}

CSurfaceGrid &BenchGrid(int n, const char *kind)
{
    static std::map<std::string, std::unique_ptr<CSurfaceGrid>> grids;
    const std::string path = BenchGridPath(n, kind);
    // A new key yields a null pointer, which marks the grid as not loaded yet. The path is the
    // key, so the same n with another kind is a separate grid.
    std::unique_ptr<CSurfaceGrid> &g = grids[path];
    if (!g) {
        g = std::make_unique<CSurfaceGrid>();
        if (!g->LoadFile(path.c_str())) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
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
    const CSurfaceGrid &grid = BenchGrid(n);
    const double *values = grid.GetValues();
    const std::size_t cells = static_cast<std::size_t>(grid.GetNx()) * grid.GetNy();
    std::vector<double> valid;
    // The test also drops NaN, which would break the ordering nth_element needs.
    std::copy_if(values, values + cells, std::back_inserter(valid),
                 [](double z) { return z <= 1e20; });
    const auto at = [&valid](std::size_t percent) {
        // With 200 valid values, 45 gives index 90 and 55 gives index 110. Only that element has
        // to be in its sorted place, so a full sort is avoided.
        const auto it = valid.begin() + static_cast<std::ptrdiff_t>(valid.size() * percent / 100);
        std::nth_element(valid.begin(), it, valid.end());
        return static_cast<float>(*it);
    };
    const float lo = at(45);
    return windows[n] = {lo, at(55)};
}
