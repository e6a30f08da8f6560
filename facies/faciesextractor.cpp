#include "facies/faciesextractor.h"

#include "facies/borderedraster.h"
#include "facies/contoursmooth.h"
#include "facies/faciesraster.h"
#include "grid/surfacegrid.h"
#include "common/narrowtofloat.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

CFaciesExtractor::CFaciesExtractor()
    : m_pGrid(nullptr),
      m_nDilate(3),
      m_fZMin(0.0f),
      m_fZMax(0.0f),
      m_dAreaMin(0.0),
      m_nSmoothTimes(0)
{
}

CFaciesExtractor::~CFaciesExtractor() = default;

void CFaciesExtractor::SetParameters(CSurfaceGrid *grid, float zMin, float zMax,
                                     unsigned dilate)
{
    m_pGrid = grid;
    SetDilate(dilate);
    SetZRange(zMin, zMax);
}

void CFaciesExtractor::SetZRange(float zMin, float zMax)
{
    m_fZMin = zMin;
    m_fZMax = zMax;
}

void CFaciesExtractor::SetDilate(unsigned n)
{
    m_nDilate = n;
}

void CFaciesExtractor::SetAreaMin(float area)
{
    m_dAreaMin = area < 0.0f ? 0.0 : static_cast<double>(area);
}

void CFaciesExtractor::SetSmoothTimes(unsigned n)
{
    m_nSmoothTimes = n;
}

bool CFaciesExtractor::Extract()
{
    if (!m_pGrid)
        return false;
    if (m_pGrid->GetNx() < 2 || m_pGrid->GetNy() < 2) {
        // No cell at all: the run ends with nothing rather than empty images in
        // OpenCV's tracing.
        m_mask.release();
        m_dilated.release();
        m_validMask.release();
        m_borderPoints.clear();
        m_contours.clear();
        m_hierarchy.clear();
        m_polygonTree.Clear();
        return true;
    }
    BuildMask();
    TraceContours();
    SmoothAll();
    return true;
}

void CFaciesExtractor::ClearResults()
{
    m_contours.clear();
    m_dilated.release();
}

// The border outline of the data area: the first outline that a full tree trace of the
// valid-value raster lists. The tree's first entry is the outer boundary of a top-level
// region, and an outer-only trace lists the same boundaries in the same order, traced
// point for point the same; it costs time in proportion to the raster, where the tree's
// search for each hole's parent grows with the square of the holes.
void CFaciesExtractor::FindGridBorder()
{
    m_borderPoints.clear();
    std::vector<std::vector<cv::Point>> found;
    std::vector<cv::Vec4i> hierarchy;
    TraceBorderedRaster(m_validMask, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, found, hierarchy);
    // Only the first region's boundary counts; further regions are dropped.
    if (!found.empty())
        m_borderPoints.assign(found[0].begin(), found[0].end());
}

void CFaciesExtractor::BuildMask()
{
    // The valid-value raster (the grid's own Z range) and the facies raster, in one pass
    // over the values; a raster of the last run is reused when nothing else holds it. The
    // rasters that get traced lie inside a frame, so that the tracing needs no copy.
    const int rows = m_pGrid->GetNy() - 1;
    const int cols = m_pGrid->GetNx() - 1;
    PrepareBorderedRaster(m_validMask, rows, cols);
    const double *range = m_pGrid->GetZRange();
    MakeRangeMasks(m_pGrid, NarrowToFloat(range[0]), NarrowToFloat(range[1]), m_validMask,
                   m_fZMin, m_fZMax, m_mask);
    FindGridBorder();

    // Dilation with the 3 x 3 cross. Each pass spreads the marks by one cell along rows
    // and columns, so after rows + cols passes nothing changes any more: running at most
    // that many gives the result of any larger count.
    const cv::Mat kernel =
        cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3), cv::Point(-1, -1));
    const unsigned long long settled =
        static_cast<unsigned long long>(rows) + static_cast<unsigned long long>(cols);
    const int iterations = static_cast<int>(
        std::min({static_cast<unsigned long long>(m_nDilate), settled,
                  static_cast<unsigned long long>(INT_MAX)}));
    // dilate writes into the pixels its output already has: only our own may be reused.
    PrepareBorderedRaster(m_dilated, rows, cols);
    cv::dilate(m_mask, m_dilated, kernel, cv::Point(-1, -1), iterations, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());

    // Clip to the data area: the dilation may have spread into blank cells. Both rasters
    // hold only 0 and 255, so the clip is a bitwise and, done in place.
    cv::bitwise_and(m_dilated, m_validMask, m_dilated);
}

void CFaciesExtractor::TraceContours()
{
    m_contours.clear();
    m_polygonTree.Clear();

    std::vector<std::vector<cv::Point>> found;
    std::vector<cv::Vec4i> hierarchy;
    TraceBorderedRaster(m_dilated, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, found, hierarchy);

    // approxPolyDP keeps a subset of the traced points, so coordinates stay whole.
    m_contours.resize(found.size());
    std::vector<cv::Point> simplified;
    for (std::size_t i = 0; i < found.size(); ++i) {
        cv::approxPolyDP(found[i], simplified, 0.3, true);
        m_contours[i].assign(simplified.begin(), simplified.end());
    }
    m_hierarchy = hierarchy;
}

void CFaciesExtractor::SmoothAll()
{
    // A count beyond INT_MAX reads as negative, which means no smoothing.
    SmoothContours(m_contours, m_borderPoints, m_hierarchy, static_cast<int>(m_nSmoothTimes));
}
