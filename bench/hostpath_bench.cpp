// What a host's user waits for: the exported functions called in the order of the
// sample host on the speed-test grids, each timed until its drawing has painted
// (offscreen), beside the engine's part of each call and the view floor, measured in
// the same program on the same data. Also the many-regions grid, the parameter
// window's reruns and the whole sequence's peak memory. Ends with a summary table.

#include "bench/allocationcounter.h"
#include "bench/benchmain.h"
#include "bench/engineside.h"
#include "bench/hostgrids.h"
#include "bench/hostsession.h"
#include "bench/hosttable.h"
#include "bench/manyregions.h"
#include "bench/medianreporter.h"
#include "bench/viewfloor.h"
#include "bench/windowrerun.h"

#include "grid/surfacegrid.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

// The steps of the sequence, by the name of their counters.
const char *const kSteps[] = {"load", "first", "to_band", "to_load", "black_white", "colorful"};

// The engine side and the view floor of each grid, kept and warmed like the view
// across the repetitions; released before Qt shuts down.
struct CSidePieces
{
    std::unique_ptr<CEngineSide> pEngine;
    std::unique_ptr<CViewFloor> pFloor;
};
std::map<int, CSidePieces> g_sides;

CSidePieces &Sides(int n)
{
    CSidePieces &p = g_sides[n];
    if (!p.pEngine) {
        p.pEngine = std::make_unique<CEngineSide>(n);
        p.pFloor = std::make_unique<CViewFloor>(BenchGrid(n), CHostSession::Get().View()->size());
        p.pEngine->LoadFile();
        p.pEngine->Lines(LoadWindow(BenchGrid(n)));
        p.pEngine->BlackWhite(LoadWindow(BenchGrid(n)));
        p.pFloor->Time();
    }
    return p;
}

double Shutdown()
{
    g_sides.clear();
    return CHostSession::Get().Shutdown();
}

// The sample host's calls, then the reruns a host's user starts, each until drawn;
// with `sides`, each call's engine part (counter name + "_engine") right after it,
// and the view floor. Milliseconds by counter name.
std::map<std::string, double> RunSequence(int n, CSidePieces *sides)
{
    CHostSession &host = CHostSession::Get();
    const CSurfaceGrid &grid = BenchGrid(n);
    const CZWindow load = LoadWindow(grid);
    CEngineSide *engine = sides ? sides->pEngine.get() : nullptr;
    std::map<std::string, double> ms;
    const auto step = [&](const char *name, double until, const std::function<double()> &part) {
        ms[name] = until;
        if (engine)
            ms[std::string(name) + "_engine"] = part ? part() : 0.0;
    };
    step("load", host.LoadGridFile(BenchGridPath(n), ValueCell(grid)),
         [engine] { return engine->LoadFile(); });
    step("first", host.CreateLines(true), [engine, load] { return engine->Lines(load); });
    step("to_band", host.SetWindowAndCreateLines(BandWindow(n)),
         [engine, n] { return engine->Lines(BandWindow(n)); });
    step("to_load", host.SetWindowAndCreateLines(load),
         [engine, load] { return engine->Lines(load); });
    step("black_white", host.ViewBlackWhite(), [engine, load] { return engine->BlackWhite(load); });
    step("colorful", host.ViewColorful(), {});
    if (sides)
        ms["view_floor"] = sides->pFloor->Time();
    return ms;
}

void BM_Sequence(benchmark::State &state, int n)
{
    BenchGrid(n);
    BandWindow(n);
    CSidePieces &sides = Sides(n);
    for (auto _ : state) {
        double total = 0.0;
        for (const auto &m : RunSequence(n, &sides)) {
            if (m.second < 0)
                state.SkipWithError((m.first + ": the drawing never came").c_str());
            state.counters[m.first] = m.second;
        }
        for (const char *name : kSteps)
            total += state.counters[name];
        state.SetIterationTime(total * 1e-3);
    }
}

// ShutdownQtApplication after a load and the outlines; it draws nothing. Qt and the
// view start again afterwards, untimed.
void BM_Shutdown(benchmark::State &state, int n)
{
    CHostSession &host = CHostSession::Get();
    for (auto _ : state) {
        host.LoadGridFile(BenchGridPath(n), ValueCell(BenchGrid(n)));
        host.CreateLines(true);
        const double ms = Shutdown();
        state.counters["shutdown"] = ms;
        state.SetIterationTime(ms * 1e-3);
    }
}

// Bytes held at the sequence's peak beyond what a fresh view holds.
void BM_SequenceMemory(benchmark::State &state, int n)
{
    if (!AllocationCountingWorks()) {
        state.SkipWithError("allocations are not counted in this build");
        return;
    }
    BenchGrid(n);
    BandWindow(n);
    for (auto _ : state) {
        Shutdown();  // a new controller: the earlier grid is gone
        const std::size_t before = AllocatedBytes();
        ResetAllocationPeak();
        RunSequence(n, nullptr);
        state.counters["peak_MB"] = static_cast<double>(AllocationPeak() - before) / 1e6;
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
    const std::vector<int> sizes = HostSizes();
    for (int n : sizes) {
        const std::string s = std::to_string(n);
        for (const auto &b : {std::make_pair("Host.Sequence/", BM_Sequence),
                              std::make_pair("Host.Shutdown/", BM_Shutdown)})
            benchmark::RegisterBenchmark((b.first + s).c_str(),
                                         [n, fn = b.second](benchmark::State &st) { fn(st, n); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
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
    return RunBenchmarks(
        argc, argv,
        [] {
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            qInstallMessageHandler(QuietDebug);
            CHostSession::Get().Start();
            RegisterAll();
        },
        [](const CMedianReporter &reporter) {
            g_sides.clear();
            PrintHostTable(reporter);
        });
}
