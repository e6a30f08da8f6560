#ifndef PENDROVA_FACIES_FACIESEXTRACTOR_H
#define PENDROVA_FACIES_FACIESEXTRACTOR_H

#include "common/outline.h"
#include "facies/faciesfloors.h"
#include "platform/geometry/polygontreeinterface.h"

#include <opencv2/core/mat.hpp>

#include <memory>

class CSurfaceGrid;
class CPolyline;

// The facies outline engine: from a grid and a Z window it builds the facies raster,
// dilates it, clips it to the data area, traces the outer outlines, simplifies and
// smooths them (in cell coordinates), and converts them to map coordinates.
class CFaciesExtractor
{
public:
    CFaciesExtractor();
    ~CFaciesExtractor();
    CFaciesExtractor(const CFaciesExtractor &) = delete;
    CFaciesExtractor &operator=(const CFaciesExtractor &) = delete;

    void SetParameters(CSurfaceGrid *grid, float zMin, float zMax, unsigned dilate);
    void SetZRange(float zMin, float zMax);
    void SetDilate(unsigned n);
    void SetAreaMin(float area);  // negative becomes 0
    void SetSmoothTimes(unsigned n);

    // Runs the whole pipeline; false when no grid is set. A grid with fewer than 2
    // nodes along an axis has no cell: true, with empty rasters and no outlines.
    bool Extract();
    // Empties the outlines and the dilated raster; the rest of the last run stays.
    void ClearResults();

    const OutlineSet &GetContours() const { return m_contours; }
    CPolygonTreeInterface *GetPolygonTree() { return &m_polygonTree; }
    cv::Mat &GetDilatedMask() { return m_dilated; }
    // The rest of the last run: facies raster before dilation, valid-value raster
    // (8-bit, one channel, (ny - 1) x (nx - 1)), hierarchy, border outline in cells.
    // The valid-value and dilated rasters are views inside a one-pixel frame, so their
    // rows are not contiguous.
    const cv::Mat &GetMask() const { return m_mask; }
    const cv::Mat &GetValidMask() const { return m_validMask; }
    const OutlineHierarchy &GetHierarchy() const { return m_hierarchy; }
    const Outline &GetBorderPoints() const { return m_borderPoints; }
    double GetAreaMin() const { return m_dAreaMin; }

    // Map coordinates (display path: double arithmetic, rounded to float), smoothed
    // smooth times when an outline has at least 5 points. Without a grid out is empty.
    void ContourToWorld(const Outline &in, Outline &out, int smooth);
    void ContoursToWorld(const OutlineSet &in, OutlineSet &out, int smooth);
    // Rebuilds the polygon tree from the outlines in map coordinates (float
    // arithmetic), keeping polygons of at least the minimum area in square map units
    // (never below kFaciesAreaFloor); returns the result count, 0 without a grid.
    int CreatePolygonTree();
    // The tree's current result polygons as float outlines, in the tree's order.
    std::shared_ptr<OutlineSet> GetResultContours();
    static void PolylineToContour(CPolyline *polyline, Outline &out);
    static void ContourToPolyline(const Outline &in, CPolyline *polyline);
    // out = the outlines of at least 3 points whose area in cells reaches minArea
    // in square map units; all outlines when that is below kFaciesAreaFloor cells. Without a
    // grid out is empty.
    void FilterByArea(float minArea, OutlineSet &out);

private:
    void BuildMask();
    void FindGridBorder();
    void TraceContours();
    void SmoothAll();

    CSurfaceGrid *m_pGrid;  // borrowed: the caller keeps it alive
    cv::Mat m_mask;         // facies raster of the last run, before dilation
    cv::Mat m_dilated;      // dilated and clipped raster, input of the tracing
    cv::Mat m_validMask;    // cells whose first node holds a valid value
    unsigned m_nDilate;
    float m_fZMin;
    float m_fZMax;
    double m_dAreaMin;      // square map units, never negative
    unsigned m_nSmoothTimes;
    OutlineSet m_contours;  // cell coordinates
    OutlineHierarchy m_hierarchy;
    CPolygonTreeInterface m_polygonTree;
    Outline m_borderPoints; // border outline of the data area, cell coordinates
};

#endif
