/*
 * Chooses the grid sizes and windows to benchmark, and afterwards prints the results as Markdown
 * tables. The sizes and window names form part of the benchmark names, so registration and
 * printing both take them from here, and the table rebuilds each name to look up its figure in the
 * reporter. A name that differs from the registered one yields a missing value. Stage times come
 * first, window by window, then the random blanks, and last the ratios against their targets at
 * the largest size.
 */
#include "bench/pipelinetable.h"

#include "bench/tablecells.h"

#include <cstdio>

#include <unistd.h>

// 8000² when the machine has 16 GiB or more: the grids and the rasters of every size
// stay loaded side by side.
std::vector<int> PipelineSizes()
{
    // Multiplied as doubles, so the byte count cannot overflow an integer type.
    const double bytes = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                         static_cast<double>(sysconf(_SC_PAGESIZE));
    if (bytes >= 16.0 * (1u << 30))
        return {1000, 2000, 4000, 8000};
    // Both lists must be ascending and contain 2000: the growth figures take the last entry as the
    // largest size and 2000 as their base.
    return {1000, 2000, 4000};
}

std::vector<std::string> PipelineWindows()
{
    return {"load", "band"};
}

namespace {

struct CRow
{
    const char *label;
    std::string name;  // benchmark name without the size and window
    bool bWindowed;
};

std::string Key(const CRow &row, int n, const std::string &window)
{
    // "Extract" at 2000 in window "band" gives "Extract/2000/band", while "LoadFile" gives
    // "LoadFile/2000".
    return row.name + "/" + std::to_string(n) + (row.bWindowed ? "/" + window : "");
}

// Time per node at the largest size over that at 2000².
const int kGrowthBase = 2000;

double Growth(const CMedianReporter &r, const std::string &name, const std::string &suffix)
{
    const int largest = PipelineSizes().back();
    const double small = r.Milliseconds(name + "/" + std::to_string(kGrowthBase) + suffix);
    const double large = r.Milliseconds(name + "/" + std::to_string(largest) + suffix);
    // The small time is scaled to the node count of the large grid. From 2000 to 4000 the nodes
    // grow by 4, so 10 ms and 52 ms give 52 / 40 = 1.3; equal time per node gives 1.
    const double nodesRatio = static_cast<double>(largest) * largest /
                              (static_cast<double>(kGrowthBase) * kGrowthBase);
    return Ratio(large, small * nodesRatio);
}

// The head of a table with one column per grid size.
void PrintSizesHeader(const std::vector<int> &sizes)
{
    std::printf("| stage");
    for (int n : sizes)
        std::printf(" | %d²", n);
    std::printf(" |\n|---");
    for (std::size_t i = 0; i < sizes.size(); ++i)
        std::printf("|---:");
    std::printf("|\n");
}

void PrintTarget(const char *label, double v, double target)
{
    std::printf("| %s", label);
    PrintCell(v, " | %.2f");
    // The verdict uses the unrounded value and the limit itself counts as met: 1.304 against 1.3
    // is missed although two decimals show 1.30. A negative value means no result and gets a dash.
    std::printf(" | <= %.2f | %s |\n", target, v < 0 ? "-" : v <= target ? "met" : "missed");
}

} // namespace

void PrintPipelineTable(const CMedianReporter &r)
{
    const std::vector<int> sizes = PipelineSizes();
    // The second column must match the names used at registration. Rows without a window show the
    // same figure in both window tables.
    const std::vector<CRow> rows = {
        {"`LoadFile`", "LoadFile", false},
        {"floor (a): one `fread` into touched pages", "FloorRead", false},
        {"`Extract`", "Extract", true},
        {"- both range masks", "Extract.masks", true},
        {"- border tracing (outer only)", "Extract.border", true},
        {"- dilation and clip", "Extract.dilate", true},
        {"- tracing and simplifying", "Extract.trace", true},
        {"- smoothing", "Extract.smooth", true},
        {"`CreateLines` + `GetContourData`, engine side", "Lines", true},
        {"- view outlines (map coordinates, area filter)", "Lines.world", true},
        {"- `CreatePolygonTree`", "Lines.tree", true},
        {"- `GetResultContours`", "Lines.results", true},
        {"- `ContoursToText`", "Lines.text", true},
        {"floor (b): both masks in one pass, dilate, and, 2 x trace in place", "FloorOpenCv", true},
    };

    for (const std::string &w : PipelineWindows()) {
        std::printf("\nWindow \"%s\", median milliseconds:\n\n", w.c_str());
        PrintSizesHeader(sizes);
        for (const CRow &row : rows) {
            std::printf("| %s", row.label);
            for (int n : sizes)
                PrintCell(r.Milliseconds(Key(row, n, w)), " | %.2f");
            std::printf(" |\n");
        }
        std::printf("| outlines traced");
        // A count, not a time: it comes from the counter that the `Extract` benchmark sets after
        // its last iteration.
        for (int n : sizes)
            PrintCell(r.Counter("Extract/" + std::to_string(n) + "/" + w, "outlines"), " | %.0f");
        const struct { const char *label, *counter, *format; } memory[] = {
            {"peak while extracting beyond the grid, bytes per cell", "peak_B_per_cell", " | %.3f"},
            {"- of it beyond 4 bytes per cell, MB", "beyond_4B_MB", " | %.2f"},
            {"outlines held after extracting, MB", "outline_MB", " | %.2f"},
        };
        for (const auto &m : memory) {
            // Each pass first closes the row before it, beginning with the outlines row, so the
            // last memory row is closed after the loop.
            std::printf(" |\n| %s", m.label);
            for (int n : sizes)
                PrintCell(r.Counter("Memory/" + std::to_string(n) + "/" + w, m.counter), m.format);
        }
        std::printf(" |\n");
    }

    // This string is itself the format, hence the doubled percent sign; the labels handed to
    // PrintTarget are printed as arguments and carry a single one.
    std::printf("\nSmooth hills with 5 %% of the nodes blank at random, window \"load\", "
                "median milliseconds:\n\n");
    PrintSizesHeader(sizes);
    std::printf("| `Extract`");
    for (int n : sizes)
        PrintCell(r.Milliseconds("Holes.extract/" + std::to_string(n)), " | %.2f");
    std::printf(" |\n");

    const std::string big = std::to_string(sizes.back());
    const std::string per = big + "² / " + std::to_string(kGrowthBase) + "²";
    std::printf("\nTargets at %s²:\n\n| measure | value | target | |\n|---|---:|---:|---|\n",
                big.c_str());
    PrintTarget("`LoadFile` / floor (a)",
                Ratio(r.Milliseconds("LoadFile/" + big), r.Milliseconds("FloorRead/" + big)), 1.5);
    for (const std::string &w : PipelineWindows()) {
        const std::string k = big + "/" + w;
        // Both time ratios of a window divide by the floor measured in that same window, since the
        // tracing work depends on the outlines it yields.
        const double floorB = r.Milliseconds("FloorOpenCv/" + k);
        std::printf("| **window \"%s\"** | | | |\n", w.c_str());
        PrintTarget("`Extract` / floor (b)", Ratio(r.Milliseconds("Extract/" + k), floorB), 1.3);
        PrintTarget("engine side of `CreateLines` + `GetContourData` / floor (b)",
                    Ratio(r.Milliseconds("Lines/" + k), floorB), 1.5);
        PrintTarget(("`Extract` time per node, " + per).c_str(), Growth(r, "Extract", "/" + w), 1.3);
        PrintTarget(("engine side time per node, " + per).c_str(), Growth(r, "Lines", "/" + w), 1.3);
        // At most 1.0 means that the peak, after allowing 4 bytes per cell, exceeds the grid by no
        // more than the outlines that remain afterwards.
        PrintTarget("peak beyond grid and 4 bytes per cell / outlines held",
                    Ratio(r.Counter("Memory/" + k, "beyond_4B_MB"),
                          r.Counter("Memory/" + k, "outline_MB")), 1.0);
    }
    // File loading and the random-blank grid have no window in their names, so the suffix is
    // empty.
    PrintTarget(("`LoadFile` time per node, " + per).c_str(), Growth(r, "LoadFile", ""), 1.3);
    PrintTarget(("`Extract` on 5 % random blanks, time per node, " + per).c_str(),
                Growth(r, "Holes.extract", ""), 1.3);
    // Has no target: it shows how far plain reading itself slows per node on the larger grid, to
    // set against the `LoadFile` growth.
    std::printf("| floor (a) time per node, %s, for comparison | %.2f | | |\n", per.c_str(),
                Growth(r, "FloorRead", ""));
}
