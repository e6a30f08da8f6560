/*
 * Turns the collected medians into the printed tables. PrintHostTable takes the sizes from
 * HostSizes and looks results up by benchmark and counter name, so these strings must match the
 * registered ones. HostActions gathers a grid's rows once for both the action table and the growth
 * table. A negative number stands for a missing measurement throughout and is carried along, so
 * that a partial run still prints its other rows.
 */
#include "bench/hosttable.h"

#include "bench/hostgrids.h"
#include "bench/manyregions.h"
#include "bench/medianreporter.h"
#include "bench/tablecells.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Subtracted from the two dilation rows, so that the wait for the timer does not count as work.
const double kDilateTimerMs = 100.0;

// One missing part makes the whole sum missing, since a partial sum would look like a real,
// smaller time.
double Sum(std::initializer_list<double> parts)
{
    double sum = 0.0;
    for (double p : parts) {
        if (p < 0)
            return -1.0;
        sum += p;
    }
    return sum;
}

// Prints the last two cells and ends the row. The verdict uses the unrounded ratio: 2.004 against
// 2.0 prints as 2.00 but is missed. A negative ratio gets no verdict.
void Target(double ratio, double target)
{
    PrintCell(ratio, " | %.2f");
    std::printf(" | <= %.2f %s |\n", target,
                ratio < 0 ? "" : ratio <= target ? "met" : "missed");
}

struct CAction
{
    const char *label;
    // Negative: not measured; an action without engine work has 0. The ratio is
    // against the floor when there is one.
    double until, engine, floor, target;
};

void PrintAction(int n, const CAction &a)
{
    std::printf("| %d | %s", n, a.label);
    PrintCell(a.until);
    PrintCell(a.engine);
    // Both times must be there; otherwise the difference could pass for a real view time.
    PrintCell(a.until < 0 || a.engine < 0 ? -1.0 : a.until - a.engine);
    PrintCell(a.floor);
    // The shutdown has target 0 and ends here with dashes.
    if (a.target <= 0) {
        std::printf(" | - | - |\n");
        return;
    }
    // Without a floor the engine part is the reference, as for the CreateLines rows.
    Target(Ratio(a.until, a.floor >= 0 ? a.floor : a.engine), a.target);
}

// The host sequence's actions on grid n, the shutdown last.
std::vector<CAction> HostActions(const CMedianReporter &r, int n)
{
    const std::string name = "Host.Sequence/" + std::to_string(n);
    const auto ms = [&r, &name](const std::string &counter) { return r.Counter(name, counter); };
    const auto engine = [&ms](const std::string &step) { return ms(step + "_engine"); };
    const double viewFloor = ms("view_floor");
    // A load must read the file and paint, so its floor is the sum of both: with 20 ms for the
    // engine and 10 ms for the view, 36 ms is held against 30, a ratio of 1.20 that meets 1.3.
    // PrintGrowth relies on the shutdown being the last entry.
    return {
        {"LoadGridFile", ms("load"), engine("load"), Sum({engine("load"), viewFloor}), 1.3},
        {"first CreateLines", ms("first"), engine("first"), -1.0, 2.5},
        {"rerun CreateLines, load -> band", ms("to_band"), engine("to_band"), -1.0, 2.0},
        {"rerun CreateLines, band -> load", ms("to_load"), engine("to_load"), -1.0, 2.0},
        {"ViewBlackWhite", ms("black_white"), engine("black_white"), viewFloor, 1.3},
        {"ViewColorful", ms("colorful"), engine("colorful"), viewFloor, 1.3},
        {"ShutdownQtApplication", r.Counter("Host.Shutdown/" + std::to_string(n), "shutdown"), 0.0,
         -1.0, 0.0},
    };
}

void PrintWindow(const CMedianReporter &r, int n)
{
    const std::string name = "Window.Rerun/" + std::to_string(n);
    const struct {
        const char *label, *counter;
        double timer;
    } steps[] = {
        {"ZMin edited, load -> band", "edit_band", 0.0},
        {"ZMin edited, band -> load", "edit_load", 0.0},
        {"ZMin slider released, load -> band", "slider_band", 0.0},
        {"ZMin slider released, band -> load", "slider_load", 0.0},
        {"dilation up (100 ms timer excluded)", "dilate_up", kDilateTimerMs},
        {"dilation down (100 ms timer excluded)", "dilate_down", kDilateTimerMs},
    };
    for (const auto &step : steps) {
        const double until = r.Counter(name, step.counter);
        const double engine = r.Counter(name, std::string(step.counter) + "_engine");
        // For a dilation drawn after 180 ms, 80 ms is held against the engine part. A missing time
        // stays -1 whatever the timer.
        PrintAction(n, {step.label, until < 0 ? -1.0 : until - step.timer, engine, -1.0, 2.0});
    }
}

void PrintRegions(const CMedianReporter &r)
{
    std::printf("\nMany small regions, until drawn (ms)\n\n"
                "| segments | CreateLines | ViewBlackWhite | ViewColorful | CreateLines again "
                "| ns per segment | against the fewest | target |\n"
                "|---:|---:|---:|---:|---:|---:|---:|---|\n");
    double first = -1.0;
    for (int target : RegionSegmentTargets()) {
        const std::string name = "Host.Regions/" + std::to_string(target);
        const double perSegment = r.Counter(name, "ns_per_segment");
        // The first target with a result becomes the baseline, so its own row compares with
        // itself; targets that did not run are passed over.
        if (first < 0)
            first = perSegment;
        const double segments = r.Counter(name, "segments");
        // A target without a segment count keeps its row, labelled with the number aimed at.
        if (segments < 0)
            std::printf("| about %d (not run)", target);
        else
            std::printf("| %.0f", segments);
        for (const char *counter : {"lines", "black_white", "colorful", "lines_again"})
            PrintCell(r.Counter(name, counter));
        PrintCell(perSegment);
        Target(Ratio(perSegment, first), 1.5);
    }
}

// The whole sequence until drawn (and its engine part) per node, largest grid
// against 2000 x 2000 (or the smallest above it).
void PrintGrowth(const CMedianReporter &r, const std::vector<int> &sizes)
{
    // Relies on ascending sizes. "1000 2000 4000" compares 4000 with 2000; "500 1000" or 2000
    // alone leaves nothing to compare, and no table is printed.
    const auto from = std::find_if(sizes.begin(), sizes.end(), [](int n) { return n >= 2000; });
    if (from == sizes.end() || *from == sizes.back())
        return;
    // Up to the shutdown, which grows with nothing.
    const auto perNode = [&r](int n, bool engine) {
        const std::vector<CAction> actions = HostActions(r, n);
        double total = 0.0;
        // Stops before the last entry, the shutdown. A new action has to be placed ahead of it to
        // be counted.
        for (auto a = actions.begin(); a + 1 != actions.end(); ++a) {
            const double part = engine ? a->engine : a->until;
            // One missing step would make the total too small, so the whole cost counts as
            // missing.
            if (part < 0)
                return -1.0;
            total += part;
        }
        // The cast comes before the product, which for large n would overflow an int. For example,
        // 1600 ms at 4000 is 0.0001 ms per node and 320 ms at 2000 is 0.00008, a ratio of 1.25.
        return total / (static_cast<double>(n) * n);
    };
    const int a = *from, b = sizes.back();
    std::printf("\n| cost per node, %d against %d | ratio | target |\n|---|---:|---|\n", b, a);
    std::printf("| the sequence until drawn");
    Target(Ratio(perNode(b, false), perNode(a, false)), 1.3);
    std::printf("| its engine part");
    Target(Ratio(perNode(b, true), perNode(a, true)), 1.3);
}

void PrintMemory(const CMedianReporter &r, const std::vector<int> &sizes)
{
    const int a = sizes.front(), b = sizes.back();
    const double small = r.Counter("Host.Memory/" + std::to_string(a), "peak_MB");
    const double large = r.Counter("Host.Memory/" + std::to_string(b), "peak_MB");
    // With a single size there is no difference in nodes to divide by.
    if (a == b || small < 0 || large < 0)
        return;
    // Subtracting the smaller run cancels memory that does not depend on the grid. From 1000 to
    // 4000 there are 15 million more nodes, so 75 MB growing to 1200 MB is 75 bytes per node.
    const double perCell = (large - small) * 1e6 / (static_cast<double>(b) * b -
                                                    static_cast<double>(a) * a);
    std::printf("\nWhole-sequence peak: %.0f MB at %d, %.0f MB at %d; beyond the smaller "
                "grid's: %.1f bytes per node\n",
                large, b, small, a, perCell);
}

} // namespace

void PrintHostTable(const CMedianReporter &r)
{
    // Read from the environment again, so the variable must be the same as when the benchmarks
    // were registered for the names to match.
    const std::vector<int> sizes = HostSizes();
    std::printf("\nHost-perceived path, medians, offscreen. Until drawn: the call plus the "
                "event processing until its replot has painted. View: until drawn less the "
                "engine part. Floor: LoadFile + view floor for a load, the view floor for "
                "the view switches; targets hold at 4000 x 4000.\n\n"
                "| grid | action | until drawn ms | engine ms | view ms | floor ms | ratio "
                "| target |\n|---:|---|---:|---:|---:|---:|---:|---|\n");
    for (int n : sizes)
        for (const CAction &a : HostActions(r, n))
            PrintAction(n, a);
    std::printf("\nParameter window (ratio: until drawn against its engine part)\n\n"
                "| grid | action | until drawn ms | engine ms | view ms | floor ms | ratio "
                "| target |\n|---:|---|---:|---:|---:|---:|---:|---|\n");
    for (int n : sizes)
        PrintWindow(r, n);
    PrintRegions(r);
    PrintGrowth(r, sizes);
    PrintMemory(r, sizes);
}
