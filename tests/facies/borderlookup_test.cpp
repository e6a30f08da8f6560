/*
 * Checks that CBorderLookup answers as IsBorderPoint, the scan over the outline, does.
 * ExpectSameAnswers builds one lookup per border, puts each query to both and counts the answers,
 * so that a test can also require enough hits and misses to mean something. The borders are random
 * ones near half-unit edges, ones too large for float to hold every integer, and ones with NaN or
 * infinite coordinates.
 */
#include "facies/borderlookup.h"
#include "facies/contoursmooth.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Fractions that sit on or next to the half-unit edges of the test, and tiny ones.
float EdgeFraction(std::mt19937 &rng)
{
    static const float kFractions[] = {
        0.0f, 0.5f, -0.5f, std::nextafter(0.5f, 0.0f), std::nextafter(-0.5f, 0.0f),
        std::nextafter(0.5f, 1.0f), 0.25f, -0.75f, 1e-30f, -1e-30f, 0.49999f};
    // Twice the table's size: k from 0 to 10 picks one of the 11 fractions, 11 to 21 a random one,
    // so each kind comes up half the time.
    std::uniform_int_distribution<int> pick(0, 2 * int(std::size(kFractions)) - 1);
    const int k = pick(rng);
    if (k < int(std::size(kFractions)))
        return kFractions[k];
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng);
}

struct CTally
{
    int nOn = 0;
    int nOff = 0;
};

void ExpectSameAnswers(const Outline &border, const std::vector<cv::Point> &queries, CTally &tally)
{
    const CBorderLookup lookup(border);
    for (const cv::Point &p : queries) {
        const bool bExpected = IsBorderPoint(p, border);
        // A fatal failure leaves only this function; the caller goes on with its next border.
        ASSERT_EQ(lookup.Contains(p), bExpected) << "query (" << p.x << ", " << p.y << ")";
        ++(bExpected ? tally.nOn : tally.nOff);
    }
}

TEST(BorderLookup, AnswersAsTheScanOnRandomFractionalBorders)
{
    std::mt19937 rng(20240611u);
    std::uniform_int_distribution<int> whole(-5, 5);
    std::vector<cv::Point> queries;
    // Border coordinates stay within -6..6 (a whole part up to 5 and a fraction up to 1), so these
    // 225 queries reach one unit past them on each side.
    for (int y = -7; y <= 7; ++y)
        for (int x = -7; x <= 7; ++x)
            queries.emplace_back(x, y);

    CTally tally;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        Outline border;
        const int n = 1 + trial % 40;
        // The sum is rounded to float: the value just below 0.5 survives beside 0, but added to 3
        // it becomes 3.5, exactly on the edge.
        for (int i = 0; i < n; ++i)
            border.emplace_back(whole(rng) + EdgeFraction(rng), whole(rng) + EdgeFraction(rng));
        ExpectSameAnswers(border, queries, tally);
    }
    EXPECT_GT(tally.nOn, 1000);
    EXPECT_GT(tally.nOff, 1000);
}

TEST(BorderLookup, AnswersAsTheScanWhereFloatLosesUnits)
{
    // Beyond 2^24 a float holds only even numbers, and int queries are rounded the same way.
    const float k24 = 16777216.0f;
    // 2147483648 is one more than INT_MAX, yet INT_MAX rounds to it as a float, so that corner can
    // be hit. 1e20 lies beyond every int.
    const Outline border = {{k24, 0.0f}, {k24 + 4.0f, 1.0f}, {2147483648.0f, -2147483648.0f},
                            {std::nextafter(k24, 0.0f), 5.0f}, {1e20f, 1e20f}};
    std::vector<cv::Point> queries;
    for (int d = -3; d <= 6; ++d)
        for (int y = -1; y <= 6; ++y)
            queries.emplace_back(16777216 + d, y);
    queries.emplace_back(INT_MAX, INT_MIN);
    // Rounds to (2147483520, -2147483648): y meets the corner point, but x is 128 short, the
    // spacing of floats just below 2^31.
    queries.emplace_back(INT_MAX - 64, INT_MIN + 64);
    queries.emplace_back(INT_MIN, INT_MAX);
    CTally tally;
    ExpectSameAnswers(border, queries, tally);
    EXPECT_GT(tally.nOn, 3);
    EXPECT_GT(tally.nOff, 3);
}

TEST(BorderLookup, IgnoresPointsThatMatchNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The finite point comes last, so finding it shows that the others do not spoil the lookup.
    const Outline border = {{std::nanf(""), 0.0f}, {inf, 1.0f}, {-inf, -inf}, {2.0f, 2.0f}};
    const CBorderLookup lookup(border);
    EXPECT_TRUE(lookup.Contains({2, 2}));
    EXPECT_FALSE(lookup.Contains({0, 0}));
    // Shares y with the infinite point: infinity must not be taken for the largest int.
    EXPECT_FALSE(lookup.Contains({INT_MAX, 1}));
    EXPECT_FALSE(CBorderLookup(Outline()).Contains({0, 0}));
}

} // namespace
