#include "facies/faciesextractor.h"

#include "facies/contoursmooth.h"
#include "facies/faciesfloors.h"
#include "grid/surfacegrid.h"
#include "platform/geometry/polyline.h"
#include "common/narrowtofloat.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <string>

// Conversions of the engine's cell-coordinate outlines to map coordinates: for the view
// in double arithmetic, for the polygon tree in float arithmetic, both starting from the
// grid's origin and steps narrowed to float.

namespace {
struct CFloatFrame {
    float xMin, yMin, dx, dy;
};
}  // namespace

static CFloatFrame floatFrame(const CSurfaceGrid &grid)
{
    return {NarrowToFloat(grid.GetX(0)), NarrowToFloat(grid.GetY(0)),
            NarrowToFloat(grid.GetDx()), NarrowToFloat(grid.GetDy())};
}

void CFaciesExtractor::ContourToWorld(const Outline &in, Outline &out, int smooth)
{
    if (!m_pGrid) {
        out.clear();
        return;
    }
    const CFloatFrame f = floatFrame(*m_pGrid);
    const std::size_t n = in.size();
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = static_cast<double>(f.xMin) + static_cast<double>(f.dx) * static_cast<double>(in[i].x);
        y[i] = static_cast<double>(f.yMin) + static_cast<double>(f.dy) * static_cast<double>(in[i].y);
    }
    if (n >= 5 && n <= static_cast<std::size_t>(INT_MAX) && smooth >= 1) {
        FivePointSmooth(x.data(), static_cast<int>(n), smooth);
        FivePointSmooth(y.data(), static_cast<int>(n), smooth);
    }
    out.resize(n);  // in may be out: every point was read above
    for (std::size_t i = 0; i < n; ++i)
        out[i] = cv::Point2f(static_cast<float>(x[i]), static_cast<float>(y[i]));
}

void CFaciesExtractor::ContoursToWorld(const OutlineSet &in, OutlineSet &out, int smooth)
{
    out.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        ContourToWorld(in[i], out[i], smooth);
}

int CFaciesExtractor::CreatePolygonTree()
{
    // A build always starts from an empty tree.
    m_polygonTree.Clear();
    if (!m_pGrid)
        return 0;

    // One closed polyline per outline, named by its index, in float arithmetic.
    const CFloatFrame f = floatFrame(*m_pGrid);
    std::vector<std::unique_ptr<CPolyline>> owned;
    std::vector<CPolyline *> polylines;
    owned.reserve(m_contours.size());
    polylines.reserve(m_contours.size());
    for (std::size_t k = 0; k < m_contours.size(); ++k) {
        auto polyline = std::make_unique<CPolyline>();
        for (const cv::Point2f &p : m_contours[k]) {
            const float dxc = f.dx * p.x;
            const float dyr = f.dy * p.y;
            const float x = f.xMin + dxc;
            const float y = f.yMin + dyr;
            polyline->AddPoint(static_cast<double>(x), static_cast<double>(y), 0.0);
        }
        polyline->SetName(CString(std::to_string(k).c_str()));
        polyline->setClosed();
        polylines.push_back(polyline.get());
        owned.push_back(std::move(polyline));
    }

    // The hierarchy as traced; it may hold more rows than there are outlines.
    std::vector<std::vector<int>> rows;
    rows.reserve(m_hierarchy.size());
    for (const cv::Vec4i &h : m_hierarchy)
        rows.push_back({h[0], h[1], h[2], h[3]});
    m_polygonTree.SetPolygons(polylines);
    m_polygonTree.SetHierarchy(rows);

    // The polygons are in map units, so the minimum area is handed over as it is, with
    // the view's floor.
    double t = m_dAreaMin;
    if (t < kFaciesAreaFloor)
        t = kFaciesAreaFloor;
    m_polygonTree.Create(static_cast<float>(t));

    // The tree holds copies; ours go when owned does.
    return static_cast<int>(m_polygonTree.GetResultPolygons().size());
}

std::shared_ptr<OutlineSet> CFaciesExtractor::GetResultContours()
{
    std::vector<CPolyline *> &results = m_polygonTree.GetResultPolygons();
    auto outlines = std::make_shared<OutlineSet>(results.size());
    for (std::size_t i = 0; i < results.size(); ++i)
        PolylineToContour(results[i], (*outlines)[i]);
    return outlines;
}

void CFaciesExtractor::PolylineToContour(CPolyline *polyline, Outline &out)
{
    if (!polyline) {
        out.clear();
        return;
    }
    const int n = polyline->GetSize();
    out.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const CPointXYZ p = polyline->GetPoint(i);
        out[static_cast<std::size_t>(i)] = cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y));
    }
}

void CFaciesExtractor::ContourToPolyline(const Outline &in, CPolyline *polyline)
{
    if (!polyline)
        return;
    polyline->Clear();
    for (const cv::Point2f &p : in)
        polyline->AddPoint(static_cast<double>(p.x), static_cast<double>(p.y), 0.0);
}

void CFaciesExtractor::FilterByArea(float minArea, OutlineSet &out)
{
    if (!m_pGrid) {
        out.clear();
        return;
    }
    // The minimum area in cells.
    const double t = static_cast<double>(minArea) / (m_pGrid->GetDx() * m_pGrid->GetDy());
    // Nothing to filter by.
    if (m_contours.empty() || t < kFaciesAreaFloor) {
        out = m_contours;
        return;
    }
    // out holds exactly the outlines that pass, whatever it held before.
    out.clear();
    out.reserve(m_contours.size());
    for (const Outline &contour : m_contours) {
        if (contour.size() >= 3 && cv::contourArea(contour, false) >= t)
            out.push_back(contour);
    }
}
