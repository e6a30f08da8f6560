#ifndef PENDROVA_FACIES_BORDERLOOKUP_H
#define PENDROVA_FACIES_BORDERLOOKUP_H

#include "common/outline.h"

#include <opencv2/core/types.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The border test of the smoothing for one border point: each coordinate of p, converted
// to float, lies strictly less than half a unit from the border point's (in float).
inline bool IsNearBorderPoint(const cv::Point &p, const cv::Point2f &b)
{
    return std::fabs(static_cast<float>(p.x) - b.x) < 0.5f &&
           std::fabs(static_cast<float>(p.y) - b.y) < 0.5f;
}

// The points of a border outline hashed by their nearest whole-number position, so that
// the border test of a whole-number point costs one bucket instead of a scan of the border
// (building and each test take constant time per point).
// Answers exactly as the scan does, fractional border points included.
class CBorderLookup
{
public:
    explicit CBorderLookup(const Outline &border);

    // True when p is near some border point (IsNearBorderPoint).
    bool Contains(const cv::Point &p) const;

private:
    struct CKey
    {
        std::int64_t x;
        std::int64_t y;
    };
    // One slot of an open-addressing table; nCount 0 marks an empty one.
    struct CSlot
    {
        CKey key;
        std::size_t nBegin;  // first of the key's points in m_points
        std::size_t nCount;
    };

    std::size_t SlotOf(const CKey &key) const;  // the key's slot, or the empty one it would take

    std::vector<CSlot> m_slots;       // power-of-two size, at most half full
    std::vector<cv::Point2f> m_points; // border points grouped by key
};

#endif
