/*
 * Times the host's four drawing steps on grids of small squares at growing segment counts. A
 * target's grid is built on first use, sized from a small probe, and its real segment count is
 * measured with the same window and zero dilation as the timed run. A completed run leaves its
 * seconds in a map shared by the sizes, from which a larger size predicts its own time and skips
 * itself when over budget. The targets therefore have to run in ascending order.
 */
#include "bench/manyregions.h"

#include "bench/hostsession.h"

#include "api/exports.h"
#include "facies/faciesextractor.h"
#include "facies/viewoutlines.h"
#include "grid/surfacegrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// The Z range lies wide of both node values, 0 and 1, so no node falls outside it; the window
// below then takes in only the ones.
const double kZLow = -1.0, kZHigh = 2.0;
const CZWindow kRegions = {0.5f, 1.5f};
const unsigned kSmooth = 5;

std::vector<double> RegionValues(int n)
{
    std::vector<double> v(static_cast<std::size_t>(n) * n);
    // One square per block of 4 x 4 nodes: 200 x 200 nodes hold 2500 squares.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            v[static_cast<std::size_t>(r) * n + c] = (c % 4 < 2 && r % 4 < 2) ? 1.0 : 0.0;
    return v;
}

// The segments the view draws: one per outline point, the closing one included.
std::size_t Segments(int n, const std::vector<double> &values)
{
    CSurfaceGrid grid;
    grid.SetData(n, n, 0.0, 0.0, 1.0, 1.0, values.data(), kZLow, kZHigh);
    CFaciesExtractor e;
    e.SetParameters(&grid, kRegions.fZMin, kRegions.fZMax, 0);
    e.SetSmoothTimes(kSmooth);
    e.Extract();
    std::size_t segments = 0;
    for (const Outline &o : ViewOutlines(e, 0.0f))
        segments += o.size();
    return segments;
}

struct CRegionGrid
{
    int n = 0;
    std::vector<double> values;
    std::size_t segments = 0;
};

const CRegionGrid &RegionGrid(int target)
{
    static std::map<int, CRegionGrid> grids;
    // A missing entry is created with n at 0, which marks a grid still to be built. References to
    // map entries stay valid as others are added.
    CRegionGrid &g = grids[target];
    if (g.n == 0) {
        const int probe = 200;
        const double perNode =
            static_cast<double>(Segments(probe, RegionValues(probe))) / (probe * probe);
        // Rounded up to whole 4-node periods. At 0.5 segments per node, a target of 10000 needs
        // 20000 nodes, a side of 141.4, which becomes 144.
        g.n = 4 * static_cast<int>(std::ceil(std::sqrt(target / perNode) / 4));
        g.values = RegionValues(g.n);
        g.segments = Segments(g.n, g.values);
    }
    return g;
}

double Budget()
{
    const char *text = std::getenv("PENDROVA_BENCH_REGION_BUDGET_S");
    return text ? std::atof(text) : 60.0;
}

// The longest run measured, in seconds, by segments.
std::map<double, double> g_measured;

void BM_Regions(benchmark::State &state, int target)
{
    const CRegionGrid &g = RegionGrid(target);
    const double segments = static_cast<double>(g.segments);
    // Scales from the nearest smaller size measured: 1 s at 10000 segments predicts 100 s at
    // 100000, over a budget of 60. With nothing smaller measured the prediction is 0 and the size
    // runs.
    auto below = g_measured.lower_bound(segments);
    const double predicted = below == g_measured.begin()
                                 ? 0.0
                                 : std::prev(below)->second *
                                       std::pow(segments / std::prev(below)->first, 2.0);
    if (predicted > Budget()) {
        char note[160];
        std::snprintf(note, sizeof note,
                      "skipped: about %.0f s a run at worst, beyond the budget of %.0f s",
                      predicted, Budget());
        state.SkipWithError(note);
        return;
    }
    CHostSession &host = CHostSession::Get();
    for (auto _ : state) {
        host.LoadGrid(g.n, g.n, g.values.data(), kZLow, kZHigh);
        SetFaciesZMin(static_cast<double>(kRegions.fZMin));
        SetFaciesZMax(static_cast<double>(kRegions.fZMax));
        SetDilate(0);
        const double lines = host.CreateLines(false);
        const double blackWhite = host.ViewBlackWhite();
        const double colorful = host.ViewColorful();
        const double again = host.CreateLines(false);
        if (lines < 0 || blackWhite < 0 || colorful < 0 || again < 0) {
            state.SkipWithError("a drawing never came");
            // The benchmark library requires leaving the loop after SkipWithError.
            break;
        }
        // The steps report milliseconds; loading the grid and setting the window stay out of the
        // total.
        const double total = lines + blackWhite + colorful + again;
        state.counters["segments"] = segments;
        state.counters["lines"] = lines;
        state.counters["black_white"] = blackWhite;
        state.counters["colorful"] = colorful;
        state.counters["lines_again"] = again;
        state.counters["ns_per_segment"] = total * 1e6 / segments;
        state.SetIterationTime(total * 1e-3);
        double &longest = g_measured[segments];
        longest = std::max(longest, total * 1e-3);
    }
}

} // namespace

std::vector<int> RegionSegmentTargets()
{
    return {10000, 100000, 1000000};
}

void RegisterManyRegions()
{
    // The target is captured by value because the benchmark runs after this loop has ended.
    for (int target : RegionSegmentTargets())
        benchmark::RegisterBenchmark(("Host.Regions/" + std::to_string(target)).c_str(),
                                     [target](benchmark::State &st) { BM_Regions(st, target); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
}
