#ifndef PENDROVA_PLATFORM_GEOMETRY_POLYLINE_H
#define PENDROVA_PLATFORM_GEOMETRY_POLYLINE_H

#include "platform/geometry/baseelement.h"
#include "platform/geometry/pointxyz.h"

#include <vector>

// A named polyline of points; closed means its last point joins its first, which is
// not stored twice.
class CPolyline : public CBaseElement
{
public:
    CPolyline() = default;
    CPolyline(const CPolyline &) = default;
    CPolyline &operator=(const CPolyline &) = default;
    ~CPolyline() override;

    void AddPoint(double x, double y, double z);
    void setClosed() { m_bClosed = true; }
    bool IsClosed() const { return m_bClosed; }
    // Removes the points; name and closed mark stay.
    void Clear() { m_points.clear(); }

    int GetSize() const { return static_cast<int>(m_points.size()); }
    // No bounds test: 0 <= i < GetSize().
    CPointXYZ &GetPoint(int i) { return m_points[static_cast<std::size_t>(i)]; }
    const CPointXYZ &GetPoint(int i) const { return m_points[static_cast<std::size_t>(i)]; }

private:
    std::vector<CPointXYZ> m_points;
    bool m_bClosed = false;
};

#endif
