#ifndef PENDROVA_FACIES_COLLINEARTRIM_H
#define PENDROVA_FACIES_COLLINEARTRIM_H

#include <cstdint>
#include <vector>

// A point of an integer path, as the collinear trimming works on it.
struct CPoint64
{
    std::int64_t x;
    std::int64_t y;
};

inline bool operator==(const CPoint64 &a, const CPoint64 &b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const CPoint64 &a, const CPoint64 &b) { return !(a == b); }

// True when the turn prev -> shared -> next has a zero cross product: the three points lie
// on one line, or two of them coincide. Exact for every 64-bit input.
bool IsCollinear64(const CPoint64 &prev, const CPoint64 &shared, const CPoint64 &next);

// Drops the inner points of an open path that are collinear with the last point kept
// before them and the point after them (repeated points and straight turn-backs go too);
// the first and last point always stay. A path of fewer than 3 points comes back as it is
// when it holds 2 different points, else empty.
std::vector<CPoint64> TrimCollinearOpenPath(const std::vector<CPoint64> &path);

#endif
