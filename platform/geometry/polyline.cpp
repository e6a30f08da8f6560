/*
 * Appends points at the polyline's end, leaving its closed mark alone.
 */
#include "platform/geometry/polyline.h"

CPolyline::~CPolyline() = default;

void CPolyline::AddPoint(double x, double y, double z)
{
    m_points.emplace_back(x, y, z);
}
