#ifndef PENDROVA_PLATFORM_GEOMETRY_POLYGONTREEINTERFACE_H
#define PENDROVA_PLATFORM_GEOMETRY_POLYGONTREEINTERFACE_H

#include "platform/geometry/polyline.h"

#include <memory>
#include <vector>

// Builds a tree of polygons from their hierarchy and keeps those whose area reaches
// a minimum. Usage: Clear, SetPolygons, SetHierarchy, Create, GetResultPolygons.
class CPolygonTreeInterface
{
public:
    CPolygonTreeInterface();
    ~CPolygonTreeInterface();
    CPolygonTreeInterface(const CPolygonTreeInterface &) = delete;
    CPolygonTreeInterface &operator=(const CPolygonTreeInterface &) = delete;

    // Releases the result polygons and forgets the input.
    void Clear();
    // The polylines stay the caller's; they are read by the next Create only.
    void SetPolygons(std::vector<CPolyline *> &polygons);
    // Row i belongs to polygon i: next, previous, first child, parent (-1 for none).
    // A parent of -1 or out of range makes a root; rows without a polygon are ignored.
    void SetHierarchy(std::vector<std::vector<int>> &rows);
    // Keeps each polygon whose unsigned shoelace area, in the square units of its
    // points, is at least minArea; a polygon below it is dropped with its descendants.
    // The input is forgotten afterwards, so the caller may delete its polylines.
    void Create(float minArea);
    // Closed copies of the kept polygons, depth first: each root in input order
    // followed by its kept descendants in input order. Owned by the tree, valid until
    // the next Clear, Create or the tree's destruction.
    std::vector<CPolyline *> &GetResultPolygons() { return m_results; }

private:
    void ReleaseResults();

    std::vector<CPolyline *> m_input;                // borrowed until Create
    std::vector<std::vector<int>> m_rows;
    std::vector<std::unique_ptr<CPolyline>> m_owned; // owns the result polygons
    std::vector<CPolyline *> m_results;              // borrowed from m_owned
};

#endif
