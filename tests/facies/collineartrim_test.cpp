/*
 * Checks, from tables of named cases, that collinearity of 64-bit points is decided exactly and
 * that trimming an open path drops the collinear points in between. The first table reaches the
 * ends of the 64-bit range, where a rounded or overflowing product would give a wrong answer. The
 * second compares whole trimmed paths point by point, which also fixes which of several equal or
 * turned-back points survives.
 */
#include "facies/collineartrim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// With k = 2^40 the near miss compares (k + 1)(k - 1) = 2^80 - 1 with k * k = 2^80, while the case
// on the line uses four times the same point.
constexpr std::int64_t kBig = std::int64_t(1) << 40;

using Path = std::vector<CPoint64>;

TEST(CollinearTrim, IsCollinearIsExactForEvery64BitInput)
{
    struct Case { const char *name; CPoint64 a, b, c; bool collinear; };
    const Case cases[] = {
        {"a plain turn", {0, 0}, {1, 1}, {2, 3}, false},
        {"a straight line", {0, 0}, {1, 1}, {3, 3}, true},
        {"a straight turn back", {0, 0}, {4, 0}, {2, 0}, true},
        {"repeated first point", {5, 7}, {5, 7}, {-3, 9}, true},
        {"repeated last point", {5, 7}, {-3, 9}, {-3, 9}, true},
        // The products differ by 1 near 2^80, which a double cannot tell apart.
        {"one unit off at 2^80", {0, 0}, {kBig + 1, kBig}, {2 * kBig + 1, 2 * kBig - 1}, false},
        {"on the line at 2^80", {0, 0}, {kBig + 1, kBig}, {4 * kBig + 4, 4 * kBig}, true},
        // Differences need 65 bits and products nearly 128.
        {"diagonal across the range", {kMin, kMin}, {0, 0}, {kMax, kMax}, true},
        {"one unit off the diagonal", {kMin, kMin}, {0, 0}, {kMax, kMax - 1}, false},
        {"full-range turn back", {kMin, kMin}, {kMax, kMax}, {kMin, kMin}, true},
        {"full-range, one unit off", {kMin, kMin}, {kMax, kMax}, {kMin, kMin + 1}, false},
        {"full-range, opposite signs", {kMin, kMax}, {kMax, kMin}, {kMin, kMax}, true},
        {"full-range, opposite signs, off", {kMin, kMax}, {kMax, kMin}, {kMin + 1, kMax}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCollinear64(c.a, c.b, c.c), c.collinear);
        // Swapping the ends flips the sign of the cross product but not whether it is zero.
        EXPECT_EQ(IsCollinear64(c.c, c.b, c.a), c.collinear);
    }
}

TEST(CollinearTrim, OpenPaths)
{
    // A point is judged between the last kept point and the next input point. In the turn back,
    // (4,0) lies on the line from (0,0) to (2,0) and goes; (2,0) is then judged between (0,0) and
    // (2,2) and stays.
    struct Case { const char *name; Path in, out; };
    const Case cases[] = {
        {"empty", {}, {}},
        {"one point", {{3, 4}}, {}},
        {"two equal points", {{3, 4}, {3, 4}}, {}},
        {"two different points", {{3, 4}, {5, 6}}, {{3, 4}, {5, 6}}},
        {"three equal points keep both ends", {{5, 5}, {5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},
        {"a straight line keeps its ends", {{0, 0}, {1, 0}, {2, 0}, {7, 0}}, {{0, 0}, {7, 0}}},
        {"nothing collinear", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"a turn back goes", {{0, 0}, {4, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
        // The second copy is judged against the kept first point, not the dropped copy.
        {"a repeated corner stays once", {{0, 0}, {2, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
        {"ends stay although collinear with each other", {{0, 0}, {0, 4}, {0, 0}}, {{0, 0}, {0, 0}}},
        {"huge, one unit off the line",
         {{0, 0}, {kBig + 1, kBig}, {2 * kBig + 1, 2 * kBig - 1}},
         {{0, 0}, {kBig + 1, kBig}, {2 * kBig + 1, 2 * kBig - 1}}},
        {"huge, on the line", {{kMin, kMin}, {0, 0}, {kMax, kMax}}, {{kMin, kMin}, {kMax, kMax}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Path out = TrimCollinearOpenPath(c.in);
        ASSERT_EQ(out.size(), c.out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].x, c.out[i].x) << "point " << i;
            EXPECT_EQ(out[i].y, c.out[i].y) << "point " << i;
        }
    }
}

} // namespace
