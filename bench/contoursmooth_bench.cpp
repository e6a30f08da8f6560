// Cost of smoothing one extraction's outlines against the border of the data area.
// The outlines share stretches with the border, as traced outlines along the edge of the
// data do, so every point is looked up in the border.

#include "facies/contoursmooth.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct CFixture
{
    Outline border;
    OutlineSet contours;
    OutlineHierarchy hierarchy;
    std::size_t nPoints = 0;
};

cv::Point2f RoundedPolar(double radius, double angle)
{
    return cv::Point2f(static_cast<float>(std::lround(radius * std::cos(angle))),
                       static_cast<float>(std::lround(radius * std::sin(angle))));
}

double BorderRadius(double r0, double angle)
{
    return r0 * (1.0 + 0.08 * std::sin(37.0 * angle));
}

// A wavy ring of about nBorder whole-number points around the origin, and outlines that
// each follow part of it and return through the inside along a wiggly path.
CFixture MakeFixture(std::size_t nBorder)
{
    CFixture f;
    const double r0 = 1.5 * static_cast<double>(nBorder) / (2.0 * kPi);
    const std::size_t nSteps = nBorder;
    for (std::size_t i = 0; i < nSteps; ++i) {
        const double a = 2.0 * kPi * static_cast<double>(i) / static_cast<double>(nSteps);
        const cv::Point2f p = RoundedPolar(BorderRadius(r0, a), a);
        if (f.border.empty() || p != f.border.back())
            f.border.push_back(p);
    }

    const std::size_t nOutlines = nBorder / 1000 + 1;
    const std::size_t nPerSector = f.border.size() / nOutlines;
    for (std::size_t k = 0; k < nOutlines; ++k) {
        Outline outline;
        const std::size_t first = k * nPerSector;
        const std::size_t last = first + nPerSector * 4 / 5;
        for (std::size_t i = first; i <= last && i < f.border.size(); ++i)
            outline.push_back(f.border[i]);
        const double a0 = 2.0 * kPi * static_cast<double>(first) / static_cast<double>(nSteps);
        const double a1 = 2.0 * kPi * static_cast<double>(last) / static_cast<double>(nSteps);
        const std::size_t nInner = last - first;
        for (std::size_t j = 0; j <= nInner; ++j) {
            const double a = a1 - (a1 - a0) * static_cast<double>(j) / static_cast<double>(nInner);
            const double r = 0.9 * BorderRadius(r0, a) + 4.0 * std::sin(0.7 * static_cast<double>(j));
            const cv::Point2f p = RoundedPolar(r, a);
            if (p != outline.back())
                outline.push_back(p);
        }
        f.nPoints += outline.size();
        f.contours.push_back(std::move(outline));
        f.hierarchy.emplace_back(-1, -1, -1, -1);
    }
    return f;
}

void BM_SmoothContours(benchmark::State &state)
{
    const CFixture f = MakeFixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        OutlineSet contours = f.contours;
        state.ResumeTiming();
        SmoothContours(contours, f.border, f.hierarchy, 2);
        benchmark::DoNotOptimize(contours.data());
        benchmark::ClobberMemory();
    }
    state.counters["border"] = static_cast<double>(f.border.size());
    state.counters["points"] = static_cast<double>(f.nPoints);
    state.SetComplexityN(static_cast<std::int64_t>(f.nPoints + f.border.size()));
}
BENCHMARK(BM_SmoothContours)
    ->RangeMultiplier(2)
    ->Range(8 << 10, 128 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The largest counts a host can set, on sequences of n values: short ones settle and
// stop early, long ones run the bounded number of passes.
void BM_FivePointSmoothHugeCount(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> start(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        start[static_cast<std::size_t>(i)] = std::round(50.0 * std::sin(1.7 * i));
    for (auto _ : state) {
        std::vector<double> a = start;
        FivePointSmooth(a.data(), n, std::numeric_limits<int>::max());
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_FivePointSmoothHugeCount)->Arg(8)->Arg(20)->Arg(50)->Arg(200)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
