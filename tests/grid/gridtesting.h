#ifndef PENDROVA_TESTS_GRID_GRIDTESTING_H
#define PENDROVA_TESTS_GRID_GRIDTESTING_H

#include "grid/surfacegrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// The n low bytes of v, little-endian, appended to b.
inline void PutLE(Bytes &b, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i, v >>= 8)
        b.push_back(static_cast<unsigned char>(v & 0xFF));
}

inline std::string TempPath(const char *name)
{
    return ::testing::TempDir() + "pendrova_" + name;
}

// 3 x 2 nodes with a blank one, its Z range computed.
inline void MakeSample(CSurfaceGrid &g)
{
    const double values[] = {1.5, -2.0, kGridBlank, 4.0, 1e-300, 6.25};
    ASSERT_TRUE(g.SetData(3, 2, 100.5, -20.25, 2.0, 0.5, values, -1e300, 1e300));
}

// A cleared grid: no nodes, and no origin, spacing or Z range left from before.
inline void ExpectEmpty(const CSurfaceGrid &g)
{
    EXPECT_EQ(g.GetNx(), 0);
    EXPECT_EQ(g.GetNy(), 0);
    EXPECT_EQ(g.GetX(0), 0.0);
    EXPECT_EQ(g.GetY(0), 0.0);
    EXPECT_EQ(g.GetDx(), 0.0);
    EXPECT_EQ(g.GetDy(), 0.0);
    EXPECT_EQ(g.GetZRange()[0], 0.0);
    EXPECT_EQ(g.GetZRange()[1], 0.0);
}

#endif
