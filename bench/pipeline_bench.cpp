// The engine's speed on the speed-test grids (made by pendrova_makebenchgrid), each
// stage on its own, against the floor: the least work that reading the file and the
// OpenCV part of the pipeline cannot avoid, measured in the same program on the same
// data so that the ratios hold on a noisy machine. Ends with a summary table.
//
// The grids are read from PENDROVA_BENCH_GRIDS (a folder holding grid<n>.kzw and
// holes<n>.kzw for each size), by default the folder the build made them in.

#include "bench/allocationcounter.h"
#include "bench/benchgrids.h"
#include "bench/benchmain.h"
#include "bench/medianreporter.h"
#include "bench/pipelinetable.h"

#include "api/contourtext.h"
#include "facies/borderedraster.h"
#include "facies/contoursmooth.h"
#include "facies/faciesextractor.h"
#include "facies/faciesraster.h"
#include "grid/surfacegrid.h"

#include <benchmark/benchmark.h>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kHeaderSize = 99;

// "load": what a load sets; "band": many ragged outlines.
CZWindow PipelineWindow(int n, const std::string &name)
{
    return name == "load" ? LoadWindow(BenchGrid(n)) : BandWindow(n);
}

const unsigned kDilate = 2;
const unsigned kSmooth = 5;

void Prepare(CFaciesExtractor &e, int n, const CZWindow &w)
{
    e.SetParameters(&BenchGrid(n), w.fZMin, w.fZMax, kDilate);
    e.SetAreaMin(0.0f);
    e.SetSmoothTimes(kSmooth);
}

// The starting point of the stages that follow Extract: one run done.
void PrepareAndExtract(CFaciesExtractor &e, int n, const CZWindow &w)
{
    Prepare(e, n, w);
    e.Extract();
}

// The outlines for the view: map coordinates, fewer than 3 points or too small dropped.
OutlineSet ViewOutlines(CFaciesExtractor &e)
{
    OutlineSet world;
    e.ContoursToWorld(e.GetContours(), world, 0);
    OutlineSet kept;
    kept.reserve(world.size());
    for (const Outline &o : world)
        if (o.size() >= 3 && cv::contourArea(o, false) >= 0.0001f)
            kept.push_back(o);
    return kept;
}

// ---- file --------------------------------------------------------------------

void BM_LoadFile(benchmark::State &state, int n)
{
    const std::string path = BenchGridPath(n);
    for (auto _ : state) {
        auto g = std::make_unique<CSurfaceGrid>();
        if (!g->LoadFile(path.c_str()))
            state.SkipWithError("load failed");
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}

// Floor (a): the value block in one fread into a buffer whose pages are touched.
void BM_FloorRead(benchmark::State &state, int n)
{
    const std::string path = BenchGridPath(n);
    std::vector<double> buffer(static_cast<std::size_t>(n) * n, 1.0);
    for (auto _ : state) {
        FILE *f = std::fopen(path.c_str(), "rb");
        if (!f || std::fseek(f, kHeaderSize, SEEK_SET) != 0 ||
            std::fread(buffer.data(), sizeof(double), buffer.size(), f) != buffer.size())
            state.SkipWithError("read failed");
        if (f)
            std::fclose(f);
        benchmark::DoNotOptimize(buffer.data());
    }
}

// ---- floor (b) ------------------------------------------------------------------

// OpenCV's tracer on a framed raster, the outer outlines read out as points: the least
// a trace costs. The raster's pixels are left marked.
std::size_t FloorTrace(cv::Mat &framed, int method)
{
    cv::MemStorage storage(cvCreateMemStorage());
    CvMat m = cvMat(framed);
    CvSeq *first = nullptr;
    cvFindContours(&m, storage, &first, sizeof(CvContour), CV_RETR_EXTERNAL, method,
                   cvPoint(-1, -1));
    std::size_t points = 0;
    std::vector<cv::Point> outline;
    for (CvSeq *c = first; c; c = c->h_next) {
        outline.resize(static_cast<std::size_t>(c->total));
        cvCvtSeqToArray(c, outline.data(), CV_WHOLE_SEQ);
        points += outline.size();
    }
    return points;
}

// Floor (b): the least work of the pipeline's own steps, into images kept across
// iterations: both rasters in one pass over the grid's values (no converted copy of the
// grid), the dilation, the clip, and the two outer-only traces on rasters that already
// lie in their frame. It restores no raster after tracing: the next pass rewrites them.
void BM_FloorOpenCv(benchmark::State &state, int n, CZWindow w)
{
    const CSurfaceGrid &g = BenchGrid(n);
    const int rows = g.GetNy() - 1, cols = g.GetNx() - 1;
    const float vLo = static_cast<float>(g.GetZRange()[0] - kFaciesZMargin);
    const float vHi = static_cast<float>(g.GetZRange()[1] + kFaciesZMargin);
    const float fLo = static_cast<float>(w.fZMin - kFaciesZMargin);
    const float fHi = static_cast<float>(w.fZMax + kFaciesZMargin);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3));
    cv::Mat validFramed = cv::Mat::zeros(rows + 2, cols + 2, CV_8UC1);
    cv::Mat clippedFramed = cv::Mat::zeros(rows + 2, cols + 2, CV_8UC1);
    cv::Mat valid = validFramed(cv::Rect(1, 1, cols, rows));
    cv::Mat clipped = clippedFramed(cv::Rect(1, 1, cols, rows));
    cv::Mat mask(rows, cols, CV_8UC1), dilated(rows, cols, CV_8UC1);
    std::size_t points = 0;
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r) {
            const double *z = g.GetValues() + static_cast<std::size_t>(r) * g.GetNx();
            unsigned char *v = valid.ptr<unsigned char>(r);
            unsigned char *m = mask.ptr<unsigned char>(r);
            for (int c = 0; c < cols; ++c) {
                const float f = static_cast<float>(z[c]);
                v[c] = ((f > vLo) & (f < vHi)) ? 255 : 0;
                m[c] = ((f > fLo) & (f < fHi)) ? 255 : 0;
            }
        }
        cv::dilate(mask, dilated, kernel, cv::Point(-1, -1), kDilate);
        cv::bitwise_and(dilated, valid, clipped);
        points = FloorTrace(validFramed, CV_CHAIN_APPROX_NONE);
        points += FloorTrace(clippedFramed, CV_CHAIN_APPROX_SIMPLE);
        benchmark::DoNotOptimize(points);
    }
}

// ---- the engine -----------------------------------------------------------------

void BM_Extract(benchmark::State &state, int n, CZWindow w)
{
    CFaciesExtractor e;
    Prepare(e, n, w);
    for (auto _ : state)
        e.Extract();
    state.counters["outlines"] = static_cast<double>(e.GetContours().size());
}

// The steps of Extract, from the engine's public functions, each into images kept
// across iterations as the extractor keeps its own.
void BM_ExtractMasks(benchmark::State &state, int n, CZWindow w)
{
    const CSurfaceGrid &g = BenchGrid(n);
    cv::Mat valid, mask;
    for (auto _ : state) {
        MakeRangeMasks(&g, static_cast<float>(g.GetZRange()[0]),
                       static_cast<float>(g.GetZRange()[1]), valid, w.fZMin, w.fZMax, mask);
        benchmark::DoNotOptimize(mask.data);
    }
}

// The tracings run on the extractor's own rasters, which they leave as they were:
// the valid raster for the border (every point kept), the dilated one for the facies
// (corners only, then simplified as the extractor does).
void BM_ExtractTracing(benchmark::State &state, int n, CZWindow w, bool facies)
{
    CFaciesExtractor e;
    PrepareAndExtract(e, n, w);
    cv::Mat raster = facies ? e.GetDilatedMask() : e.GetValidMask();
    const int method = facies ? cv::CHAIN_APPROX_SIMPLE : cv::CHAIN_APPROX_NONE;
    for (auto _ : state) {
        std::vector<std::vector<cv::Point>> found;
        std::vector<cv::Vec4i> hierarchy;
        TraceBorderedRaster(raster, cv::RETR_EXTERNAL, method, found, hierarchy);
        std::vector<cv::Point> simplified;
        if (facies)
            for (const auto &outline : found)
                cv::approxPolyDP(outline, simplified, 0.3, true);
        benchmark::DoNotOptimize(found.data());
        benchmark::DoNotOptimize(simplified.data());
    }
}

void BM_ExtractBorder(benchmark::State &state, int n, CZWindow w)
{
    BM_ExtractTracing(state, n, w, false);
}

void BM_ExtractTrace(benchmark::State &state, int n, CZWindow w)
{
    BM_ExtractTracing(state, n, w, true);
}

void BM_ExtractDilate(benchmark::State &state, int n, CZWindow w)
{
    CFaciesExtractor e;
    PrepareAndExtract(e, n, w);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3));
    cv::Mat dilated;
    PrepareBorderedRaster(dilated, e.GetMask().rows, e.GetMask().cols);
    for (auto _ : state) {
        cv::dilate(e.GetMask(), dilated, kernel, cv::Point(-1, -1), kDilate);
        cv::bitwise_and(dilated, e.GetValidMask(), dilated);
        benchmark::DoNotOptimize(dilated.data);
    }
}

void BM_ExtractSmooth(benchmark::State &state, int n, CZWindow w)
{
    CFaciesExtractor e;
    Prepare(e, n, w);
    e.SetSmoothTimes(0);
    e.Extract();  // the traced outlines, unsmoothed
    for (auto _ : state) {
        state.PauseTiming();
        OutlineSet contours = e.GetContours();
        state.ResumeTiming();
        SmoothContours(contours, e.GetBorderPoints(), e.GetHierarchy(), kSmooth);
        benchmark::DoNotOptimize(contours.data());
    }
}

// Extract on smooth hills with 5 % of the nodes blank at random, window as a load sets it.
void BM_ExtractHoles(benchmark::State &state, int n)
{
    CSurfaceGrid &g = BenchGrid(n, "holes");
    CFaciesExtractor e;
    const CZWindow w = LoadWindow(g);
    e.SetParameters(&g, w.fZMin, w.fZMax, kDilate);
    e.SetSmoothTimes(kSmooth);
    for (auto _ : state)
        e.Extract();
    state.counters["outlines"] = static_cast<double>(e.GetContours().size());
}

// The engine side of CreateLines and GetContourData, in one.
void BM_Lines(benchmark::State &state, int n, CZWindow w)
{
    CFaciesExtractor e;
    Prepare(e, n, w);
    std::size_t bytes = 0;
    for (auto _ : state) {
        e.Extract();
        const OutlineSet view = ViewOutlines(e);
        e.CreatePolygonTree();
        const std::shared_ptr<OutlineSet> results = e.GetResultContours();
        char *text = ContoursToText(*results);
        bytes = std::strlen(text);
        delete[] text;
        benchmark::DoNotOptimize(view.data());
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}

void BM_LinesWorld(benchmark::State &state, int n, CZWindow w)
{
    CFaciesExtractor e;
    PrepareAndExtract(e, n, w);
    for (auto _ : state) {
        const OutlineSet view = ViewOutlines(e);
        benchmark::DoNotOptimize(view.data());
    }
}

void BM_LinesTree(benchmark::State &state, int n, CZWindow w)
{
    CFaciesExtractor e;
    PrepareAndExtract(e, n, w);
    for (auto _ : state)
        benchmark::DoNotOptimize(e.CreatePolygonTree());
}

// The polygon tree's results, or with `text` the text the host reads of them.
void BM_LinesResults(benchmark::State &state, int n, CZWindow w, bool text)
{
    CFaciesExtractor e;
    PrepareAndExtract(e, n, w);
    e.CreatePolygonTree();
    if (!text) {
        for (auto _ : state)
            benchmark::DoNotOptimize(e.GetResultContours());
        return;
    }
    const std::shared_ptr<OutlineSet> results = e.GetResultContours();
    for (auto _ : state) {
        char *text = ContoursToText(*results);
        benchmark::DoNotOptimize(text);
        delete[] text;
    }
}

// Bytes held beyond the grid while a fresh extractor runs: the peak per cell, and what
// the peak holds beyond 4 bytes per cell, beside what the outlines hold afterwards.
void BM_ExtractMemory(benchmark::State &state, int n, CZWindow w)
{
    if (!AllocationCountingWorks()) {
        state.SkipWithError("allocations are not counted in this build");
        return;
    }
    BenchGrid(n);
    double perCell = 0.0, beyond = 0.0, outlineBytes = 0.0;
    for (auto _ : state) {
        const std::size_t before = AllocatedBytes();
        ResetAllocationPeak();
        auto e = std::make_unique<CFaciesExtractor>();
        Prepare(*e, n, w);
        e->Extract();
        const double cells = static_cast<double>(e->GetMask().total());
        const double peak = static_cast<double>(AllocationPeak() - before);
        // What stays besides the three rasters: the outlines, hierarchy and border.
        outlineBytes = static_cast<double>(AllocatedBytes() - before) - 3.0 * cells;
        perCell = peak / cells;
        beyond = std::max(0.0, peak - 4.0 * cells);
    }
    state.counters["peak_B_per_cell"] = perCell;
    state.counters["beyond_4B_MB"] = beyond / 1e6;
    state.counters["outline_MB"] = outlineBytes / 1e6;
}

void RegisterAll()
{
    const auto reg = [](const std::string &name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    for (int n : PipelineSizes()) {
        const std::string s = std::to_string(n);
        reg("LoadFile/" + s, [n](benchmark::State &st) { BM_LoadFile(st, n); });
        reg("FloorRead/" + s, [n](benchmark::State &st) { BM_FloorRead(st, n); });
        reg("Holes.extract/" + s, [n](benchmark::State &st) { BM_ExtractHoles(st, n); });
        for (const std::string &wn : PipelineWindows()) {
            const std::string k = s + "/" + wn;
            const auto on = [n, wn](void (*fn)(benchmark::State &, int, CZWindow)) {
                return [n, wn, fn](benchmark::State &st) { fn(st, n, PipelineWindow(n, wn)); };
            };
            reg("FloorOpenCv/" + k, on(BM_FloorOpenCv));
            reg("Extract/" + k, on(BM_Extract));
            reg("Extract.masks/" + k, on(BM_ExtractMasks));
            reg("Extract.border/" + k, on(BM_ExtractBorder));
            reg("Extract.dilate/" + k, on(BM_ExtractDilate));
            reg("Extract.trace/" + k, on(BM_ExtractTrace));
            reg("Extract.smooth/" + k, on(BM_ExtractSmooth));
            reg("Lines/" + k, on(BM_Lines));
            reg("Lines.world/" + k, on(BM_LinesWorld));
            reg("Lines.tree/" + k, on(BM_LinesTree));
            reg("Lines.results/" + k, [n, wn](benchmark::State &st) {
                BM_LinesResults(st, n, PipelineWindow(n, wn), false);
            });
            reg("Lines.text/" + k, [n, wn](benchmark::State &st) {
                BM_LinesResults(st, n, PipelineWindow(n, wn), true);
            });
            benchmark::RegisterBenchmark(("Memory/" + k).c_str(), on(BM_ExtractMemory))
                ->Iterations(1)
                ->Repetitions(1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, RegisterAll, PrintPipelineTable);
}
