#ifndef PENDROVA_TESTS_GRID_GRIDTESTING_H
#define PENDROVA_TESTS_GRID_GRIDTESTING_H

#include "grid/surfacegrid.h"

#include <gtest/gtest.h>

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
