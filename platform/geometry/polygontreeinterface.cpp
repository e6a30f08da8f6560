#include "platform/geometry/polygontreeinterface.h"

#include <cmath>
#include <cstddef>

CPolygonTreeInterface::CPolygonTreeInterface() = default;
CPolygonTreeInterface::~CPolygonTreeInterface() = default;

void CPolygonTreeInterface::Clear()
{
    ReleaseResults();
    m_input.clear();
    m_rows.clear();
}

void CPolygonTreeInterface::SetPolygons(std::vector<CPolyline *> &polygons)
{
    m_input = polygons;
}

void CPolygonTreeInterface::SetHierarchy(std::vector<std::vector<int>> &rows)
{
    m_rows = rows;
}

void CPolygonTreeInterface::ReleaseResults()
{
    // The owning list is kept apart from the handed-out one, so a caller that edits
    // the result vector can neither leak nor double-free a polygon.
    m_results.clear();
    m_owned.clear();
}

static double shoelaceArea(const CPolyline &p)
{
    const int n = p.GetSize();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const CPointXYZ &a = p.GetPoint(i);
        const CPointXYZ &b = p.GetPoint(i + 1 < n ? i + 1 : 0);
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) * 0.5;
}

void CPolygonTreeInterface::Create(float minArea)
{
    ReleaseResults();
    const std::size_t n = m_input.size();

    // 1. Children lists in input order; everything without a usable parent is a root.
    std::vector<std::vector<std::size_t>> children(n);
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < n; ++i) {
        long long parent = -1;
        if (i < m_rows.size() && m_rows[i].size() >= 4)
            parent = m_rows[i][3];
        if (parent >= 0 && static_cast<unsigned long long>(parent) < n)
            children[static_cast<std::size_t>(parent)].push_back(i);
        else
            roots.push_back(i);
    }

    // 2. Depth-first pre-order walk with an explicit stack: deep nesting cannot
    //    overflow the call stack, and a cycle of parents, reachable from no root,
    //    is never entered.
    const double threshold = static_cast<double>(minArea);
    std::vector<std::size_t> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        const CPolyline *polygon = m_input[i];
        if (!polygon || !(shoelaceArea(*polygon) >= threshold))
            continue;  // dropped with its descendants
        m_owned.push_back(std::make_unique<CPolyline>(*polygon));
        m_owned.back()->setClosed();
        m_results.push_back(m_owned.back().get());
        stack.insert(stack.end(), children[i].rbegin(), children[i].rend());
    }

    // 3. The input may be deleted once Create returns.
    m_input.clear();
    m_rows.clear();
}
