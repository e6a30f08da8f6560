/*
 * Times the engine's work alone, each method wrapping its steps in one clocked lambda. LoadFile
 * has to run first, because Lines and BlackWhite read the grid it stores. The extractor and the
 * raster grid live on between calls, so repeated runs reuse them.
 */
#include "bench/engineside.h"

#include "api/contourtext.h"
#include "facies/faciesraster.h"
#include "facies/viewoutlines.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <opencv2/core/mat.hpp>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
const unsigned kDilate = 2;  // what a load sets
const unsigned kSmooth = 5;  // the controller's first value

double Ms(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    // The clock is read after work returns, so destroying the lambda's locals, such as the mask in
    // BlackWhite, is part of the time.
    work();
    return static_cast<double>(clock.nsecsElapsed()) * 1e-6;
}
} // namespace

CEngineSide::CEngineSide(int n) : m_nGrid(n)
{
}

double CEngineSide::LoadFile()
{
    return Ms([this] {
        // On a repeated load the assignment destroys the earlier grid, inside the timed part.
        m_pGrid = std::make_unique<CSurfaceGrid>();
        if (!m_pGrid->LoadFile(BenchGridPath(m_nGrid).c_str())) {
            std::fprintf(stderr, "cannot read %s\n", BenchGridPath(m_nGrid).c_str());
            std::exit(1);
        }
    });
}

double CEngineSide::Lines(CZWindow window)
{
    return Ms([this, window] {
        // The grid pointer is handed over on every run, since LoadFile may have replaced the grid.
        m_extractor.SetParameters(m_pGrid.get(), window.fZMin, window.fZMax, kDilate);
        m_extractor.SetAreaMin(0.0f);
        m_extractor.SetSmoothTimes(kSmooth);
        m_extractor.Extract();
        const OutlineSet shown = ViewOutlines(m_extractor, 0.0f);
        m_extractor.CreatePolygonTree();
        // The text is an array the caller owns; building and freeing it both count.
        delete[] ContoursToText(*m_extractor.GetResultContours());
        benchmark::DoNotOptimize(shown.data());
    });
}

double CEngineSide::BlackWhite(CZWindow window)
{
    return Ms([this, window] {
        cv::Mat mask;
        MakeRangeMask(m_pGrid.get(), window.fZMin, window.fZMax, mask);
        MatToGrid(mask, static_cast<float>(m_pGrid->GetX(0)), static_cast<float>(m_pGrid->GetY(0)),
                  static_cast<float>(m_pGrid->GetDx()), static_cast<float>(m_pGrid->GetDy()),
                  &m_raster);
    });
}
