// What a host's user waits for: the exported functions called in the order of the
// sample host on the speed-test grids, each timed until its drawing has painted
// (offscreen), beside the engine's part of each call and the view floor, measured in
// the same program on the same data. Also the many-regions grid, the parameter
// window's reruns and the whole sequence's peak memory. Ends with a summary table.

#include "bench/allocationcounter.h"
#include "bench/hostgrids.h"
#include "bench/hostsession.h"
#include "bench/hosttable.h"
#include "bench/manyregions.h"
#include "bench/medianreporter.h"
#include "bench/untildrawn.h"
#include "bench/windowrerun.h"

#include "api/contourtext.h"
#include "facies/faciesextractor.h"
#include "facies/faciesraster.h"
#include "facies/viewoutlines.h"
#include "grid/surfacegrid.h"

#include <QCoreApplication>
#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

const unsigned kDilate = 2;  // what a load sets
const unsigned kSmooth = 5;  // the controller's first value

void SetMs(benchmark::State &state, const char *name, double ms)
{
    if (ms < 0)
        state.SkipWithError((std::string(name) + ": the drawing never came").c_str());
    state.counters[name] = ms;
}

struct CSequence
{
    double dLoad, dFirst, dToBand, dToLoad, dBlackWhite, dColorful, dShutdown;
};

// The sample host's calls, then the reruns a host's user starts.
CSequence RunSequence(int n)
{
    CHostSession &host = CHostSession::Get();
    const CSurfaceGrid &grid = HostGrid(n);
    CSequence s;
    s.dLoad = host.LoadGridFile(HostGridPath(n), ValueCell(grid));
    s.dFirst = host.CreateLines(true);
    s.dToBand = host.SetWindowAndCreateLines(BandWindow(n));
    s.dToLoad = host.SetWindowAndCreateLines(LoadWindow(grid));
    s.dBlackWhite = host.ViewBlackWhite();
    s.dColorful = host.ViewColorful();
    s.dShutdown = host.Shutdown();
    return s;
}

void BM_Sequence(benchmark::State &state, int n)
{
    HostGrid(n);
    BandWindow(n);
    for (auto _ : state) {
        const CSequence s = RunSequence(n);
        SetMs(state, "load", s.dLoad);
        SetMs(state, "first", s.dFirst);
        SetMs(state, "to_band", s.dToBand);
        SetMs(state, "to_load", s.dToLoad);
        SetMs(state, "black_white", s.dBlackWhite);
        SetMs(state, "colorful", s.dColorful);
        SetMs(state, "shutdown", s.dShutdown);
        state.SetIterationTime((s.dLoad + s.dFirst + s.dToBand + s.dToLoad + s.dBlackWhite +
                                s.dColorful + s.dShutdown) * 1e-3);
    }
}

// Bytes held at the sequence's peak beyond what a fresh view holds.
void BM_SequenceMemory(benchmark::State &state, int n)
{
    if (!AllocationCountingWorks()) {
        state.SkipWithError("allocations are not counted in this build");
        return;
    }
    HostGrid(n);
    BandWindow(n);
    for (auto _ : state) {
        CHostSession::Get().Shutdown();  // a new controller: the earlier grid is gone
        const std::size_t before = AllocatedBytes();
        ResetAllocationPeak();
        RunSequence(n);
        state.counters["peak_MB"] = static_cast<double>(AllocationPeak() - before) / 1e6;
    }
}

// ---- the engine's part ------------------------------------------------------------

void BM_LoadFile(benchmark::State &state, int n)
{
    const std::string path = HostGridPath(n);
    for (auto _ : state) {
        auto grid = std::make_unique<CSurfaceGrid>();
        if (!grid->LoadFile(path.c_str()))
            state.SkipWithError("load failed");
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

// CreateLines and GetContourData without the view: the outlines, those the view
// gets, the polygon tree and its text. One extractor throughout, as a rerun has; or,
// for the first run after a start, a new one each time, as the sequence's new
// controller has.
void BM_Lines(benchmark::State &state, int n, CZWindow window, bool fresh)
{
    auto e = std::make_unique<CFaciesExtractor>();
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            e = std::make_unique<CFaciesExtractor>();
            state.ResumeTiming();
        }
        e->SetParameters(&HostGrid(n), window.fZMin, window.fZMax, kDilate);
        e->SetAreaMin(0.0f);
        e->SetSmoothTimes(kSmooth);
        e->Extract();
        const OutlineSet shown = ViewOutlines(*e, 0.0f);
        e->CreatePolygonTree();
        char *text = ContoursToText(*e->GetResultContours());
        delete[] text;
        benchmark::DoNotOptimize(shown.data());
    }
}

void BM_BlackWhiteRaster(benchmark::State &state, int n)
{
    CSurfaceGrid &grid = HostGrid(n);
    const CZWindow window = LoadWindow(grid);
    CSurfaceGrid raster;
    cv::Mat mask;
    for (auto _ : state) {
        MakeRangeMask(&grid, window.fZMin, window.fZMax, mask);
        MatToGrid(mask, static_cast<float>(grid.GetX(0)), static_cast<float>(grid.GetY(0)),
                  static_cast<float>(grid.GetDx()), static_cast<float>(grid.GetDy()), &raster);
    }
}

// ---- the view floor ----------------------------------------------------------------

// QCustomPlot's least work for the grid: one colour-map data block of its cells (a
// cell shows its lower-left node) filled in its own row-major order, alpha only where
// a cell is blank, and one replot of a plot holding just that colour map, at the size
// of the host's view.
void BM_ViewFloor(benchmark::State &state, int n)
{
    const CSurfaceGrid &grid = HostGrid(n);
    const int nx = grid.GetNx();
    const int cols = nx - 1;
    const int rows = grid.GetNy() - 1;
    const double *v = grid.GetValues();
    const double lo = grid.GetZRange()[0];
    const double hi = grid.GetZRange()[1];
    const QCPRange keys(grid.GetX(0), grid.GetX(cols));
    const QCPRange values(grid.GetY(0), grid.GetY(rows));

    QCustomPlot plot;
    plot.resize(CHostSession::Get().View()->size());
    QCPColorMap *map = new QCPColorMap(plot.xAxis, plot.yAxis);
    map->setGradient(QCPColorGradient::gpSpectrum);
    map->setDataRange(QCPRange(lo, hi));
    plot.xAxis->setRange(keys);
    plot.yAxis->setRange(values);
    plot.show();
    CUntilDrawn drawn(&plot);
    drawn.Time([&plot] { plot.replot(QCustomPlot::rpQueuedReplot); });  // first layout

    for (auto _ : state) {
        const double ms = drawn.Time([&] {
            auto *data = new QCPColorMapData(cols, rows, keys, values);
            for (int r = 0; r < rows; ++r) {
                const double *row = v + static_cast<std::size_t>(r) * nx;
                for (int c = 0; c < cols; ++c) {
                    const bool blank = !(row[c] >= lo && row[c] <= hi);
                    data->setCell(c, r, blank ? 1e20 : row[c]);
                    if (blank)
                        data->setAlpha(c, r, 0);
                }
            }
            map->setData(data, false);
            plot.replot(QCustomPlot::rpQueuedReplot);
        });
        if (ms < 0)
            state.SkipWithError("the floor's drawing never came");
        state.SetIterationTime(ms * 1e-3);
    }
}

// The timing line of each outline drawing, and the offscreen platform's note on
// every new window, would flood the report.
void QuietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && !message.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void RegisterAll()
{
    const auto manual = [](const std::string &name, auto fn) {
        return benchmark::RegisterBenchmark(name.c_str(), fn)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    };
    const auto timed = [](const std::string &name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    const std::vector<int> sizes = HostSizes();
    for (int n : sizes) {
        const std::string s = std::to_string(n);
        manual("Host.Sequence/" + s, [n](benchmark::State &st) { BM_Sequence(st, n); });
        timed("Engine.LoadFile/" + s, [n](benchmark::State &st) { BM_LoadFile(st, n); });
        timed("Engine.Lines.first/" + s,
              [n](benchmark::State &st) { BM_Lines(st, n, LoadWindow(HostGrid(n)), true); });
        timed("Engine.Lines/" + s + "/load",
              [n](benchmark::State &st) { BM_Lines(st, n, LoadWindow(HostGrid(n)), false); });
        timed("Engine.Lines/" + s + "/band",
              [n](benchmark::State &st) { BM_Lines(st, n, BandWindow(n), false); });
        timed("Engine.BlackWhite/" + s, [n](benchmark::State &st) { BM_BlackWhiteRaster(st, n); });
        manual("View.Floor/" + s, [n](benchmark::State &st) { BM_ViewFloor(st, n); });
        RegisterWindowRerun(n);
    }
    RegisterManyRegions();
    // The smallest grid gives the baseline of the largest.
    for (int n : std::set<int>{sizes.front(), sizes.back()})
        benchmark::RegisterBenchmark(("Host.Memory/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State &st) { BM_SequenceMemory(st, n); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(1);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(QuietDebug);
    CHostSession::Get().Start();
    RegisterAll();
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintHostTable(reporter);
    benchmark::Shutdown();
    return 0;
}
