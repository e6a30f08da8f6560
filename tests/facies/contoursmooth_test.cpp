/*
 * Pins down a chain of contour smoothing steps, from a filter on plain doubles up to whole sets of
 * outlines. The filter tests fix its values, its refusals and how passes add up, and the trim
 * tests fix which points drop out and how coordinates are cut. The later tests mostly build their
 * expected outlines from those same functions, so a change in the filter or trim may show only in
 * the earlier tests.
 */
#include "facies/contoursmooth.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// Compares floats exactly, so expected values must be rounded to float as the code does it. A size
// mismatch ends this helper before an index can pass the shorter outline, but the calling test
// goes on.
void ExpectSameOutline(const Outline &actual, const Outline &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

// (0,0) (2,3) (4,0) (6,3) ...: no three consecutive points collinear, and far from any
// cubic, so every smoothed stretch visibly moves.
Outline ZigZag(int n)
{
    Outline out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(2.0f * i, i % 2 ? 3.0f : 0.0f);
    return out;
}

Outline PointsAt(const Outline &outline, const std::vector<int> &indices)
{
    Outline out;
    for (int i : indices)
        out.push_back(outline[i]);
    return out;
}

// Takes the points by value so that the caller's outline stays usable as the reference. The result
// can be shorter than the input, because SmoothContour trims before it filters.
Outline Smoothed(Outline points, int times)
{
    SmoothContour(points, times);
    return points;
}

// ---- FivePointSmooth ----

TEST(FivePointSmooth, RefusesShortSequencesAndNoPasses)
{
    struct Case { const char *name; int n, times; };
    for (const Case &c : {Case{"four values", 4, 1}, Case{"no passes", 5, 0},
                          Case{"negative passes", 5, -1}}) {
        SCOPED_TRACE(c.name);
        // Holds five values even for the case that passes n = 4, so a write past n would show in
        // a[4].
        double a[5] = {1.0, 7.0, -2.0, 4.0, 9.0};
        EXPECT_FALSE(FivePointSmooth(a, c.n, c.times));
        EXPECT_EQ(a[0], 1.0);
        EXPECT_EQ(a[1], 7.0);
        EXPECT_EQ(a[2], -2.0);
        EXPECT_EQ(a[3], 4.0);
        EXPECT_EQ(a[4], 9.0);
    }
}

TEST(FivePointSmooth, OnePassOverASpike)
{
    double a[5] = {0.0, 0.0, 10.0, 0.0, 0.0};
    ASSERT_TRUE(FivePointSmooth(a, 5, 1));
    // A lone 10 in the middle shows the weight of that value in each result: -3/35 at the ends,
    // 12/35 beside it and 17/35 in place, as in 10 * 17/35 = 34/7.
    EXPECT_DOUBLE_EQ(a[0], -6.0 / 7.0);
    EXPECT_DOUBLE_EQ(a[1], 24.0 / 7.0);
    EXPECT_DOUBLE_EQ(a[2], 34.0 / 7.0);
    EXPECT_DOUBLE_EQ(a[3], 24.0 / 7.0);
    EXPECT_DOUBLE_EQ(a[4], -6.0 / 7.0);
}

TEST(FivePointSmooth, EachPassWorksOnThePreviousPassWhole)
{
    const std::vector<double> start = {0, 3, -1, 8, 2, 6, -4, 5, 1};
    std::vector<double> twice = start, onceOnce = start;
    ASSERT_TRUE(FivePointSmooth(twice.data(), 9, 2));
    ASSERT_TRUE(FivePointSmooth(onceOnce.data(), 9, 1));
    ASSERT_TRUE(FivePointSmooth(onceOnce.data(), 9, 1));
    EXPECT_EQ(twice, onceOnce);
    // Without this, a filter that changed nothing would pass the comparison above.
    EXPECT_NE(twice, start);
}

TEST(FivePointSmooth, KeepsPolynomialsUpToDegreeThree)
{
    // Constant term first. Horner's scheme below starts at coeffs[degree], so degree 1 gives 2.5 -
    // 1.25 * i, which is 0 at i = 2.
    const double coeffs[4] = {2.5, -1.25, 0.75, -0.125};
    for (int degree = 0; degree <= 3; ++degree) {
        for (int n : {5, 6, 12}) {
            for (int times : {1, 3}) {
                SCOPED_TRACE(testing::Message() << "degree " << degree << ", n " << n
                                                << ", times " << times);
                std::vector<double> a(n), expected(n);
                for (int i = 0; i < n; ++i) {
                    double v = 0.0;
                    for (int k = degree; k >= 0; --k)
                        v = v * i + coeffs[k];
                    a[i] = expected[i] = v;
                }
                ASSERT_TRUE(FivePointSmooth(a.data(), n, times));
                for (int i = 0; i < n; ++i)
                    EXPECT_NEAR(a[i], expected[i], 1e-9 * (1.0 + std::fabs(expected[i])));
            }
        }
    }
}

// Passes run one call at a time: the plain loop that any count must match bit for bit.
std::vector<double> SmoothedPassByPass(std::vector<double> a, int passes)
{
    for (int i = 0; i < passes; ++i)
        FivePointSmooth(a.data(), static_cast<int>(a.size()), 1);
    return a;
}

TEST(FivePointSmooth, ManyPassesEqualThePassesRunOneByOne)
{
    struct Case { const char *name; std::vector<double> a; int times; };
    const Case cases[] = {
        {"five values, settled early", {0, 3, -1, 8, 2}, 5000},
        {"eight values", {10, -4, 7, 7, 0, 3, -9, 2}, 20000},
        {"twelve values", {1, 9, 2, 8, 3, 7, 4, 6, 5, 5, 0, 12}, 100000},
        {"large values", {1e6, -3e5, 2e5, 7e6, -1e6, 4e5, 3e6}, 50000},
        {"a cubic, fixed from the start", {0, 1, 8, 27, 64, 125}, 3000},
        {"sixty values, not settled", {}, 3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> a = c.a;
        // The empty entry stands for sixty generated values from -5 to 5, for instance 37 % 11 - 5
        // = -1 at i = 1.
        if (a.empty()) {
            for (int i = 0; i < 60; ++i)
                a.push_back((i * 37) % 11 - 5.0);
        }
        const std::vector<double> expected = SmoothedPassByPass(a, c.times);
        ASSERT_TRUE(FivePointSmooth(a.data(), static_cast<int>(a.size()), c.times));
        // Equality is exact, so a shortcut for large counts may stop early only where the
        // remaining passes would change nothing.
        EXPECT_EQ(a, expected);
    }
}

TEST(FivePointSmooth, AHugeCountGivesTheSettledValues)
{
    // Short sequences reach values that a pass no longer changes.
    for (const std::vector<double> &start :
         {std::vector<double>{0, 3, -1, 8, 2}, std::vector<double>{5, -2, 9, 1, 1, 7, -3},
          std::vector<double>{2, 0, 4, 0, 6, 0, 8, 0, 10, 1}}) {
        SCOPED_TRACE(start.size());
        std::vector<double> settled = start;
        std::vector<double> before;
        int passes = 0;
        // Runs single passes until one returns its input bit for bit; further passes would then
        // repeat that state. The cap on the count ends the test if the values cycle instead of
        // settling.
        do {
            before = settled;
            FivePointSmooth(settled.data(), static_cast<int>(settled.size()), 1);
            ASSERT_LT(++passes, 10000000) << "never settles";
        } while (settled != before);

        std::vector<double> a = start;
        ASSERT_TRUE(FivePointSmooth(a.data(), static_cast<int>(a.size()), INT_MAX));
        EXPECT_EQ(a, settled);
    }
}

TEST(FivePointSmooth, CountsBeyondTheBoundRunTheBoundsPasses)
{
    // Forty values move a little in every pass long after the bound.
    std::vector<double> a;
    for (int i = 0; i < 40; ++i)
        a.push_back(i % 3 == 0 ? 4.0 : -1.0 * i);
    const std::vector<double> expected = SmoothedPassByPass(a, kMaxSmoothPasses);
    // Shows that the values still move after kMaxSmoothPasses passes. Otherwise the INT_MAX call
    // could run past the bound and give the same result unnoticed.
    EXPECT_NE(SmoothedPassByPass(expected, 1), expected);
    ASSERT_TRUE(FivePointSmooth(a.data(), static_cast<int>(a.size()), INT_MAX));
    EXPECT_EQ(a, expected);
}

// ---- TrimCollinearPoints ----

TEST(TrimCollinearPoints, DropsCollinearPointsAsAnOpenPath)
{
    struct Case { const char *name; Outline in, out; };
    // In the turn back, (3,0), its copy and (6,0) each lie on a line with (0,0) and the point
    // after them and go; (1,0) turns towards (1,5) and stays.
    const Case cases[] = {
        {"midpoint of the first side", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"first point stays although on a side", {{2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         {{2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        {"repeated points and a turn back", {{0, 0}, {3, 0}, {3, 0}, {6, 0}, {1, 0}, {1, 5}},
         {{0, 0}, {1, 0}, {1, 5}}},
        {"large whole numbers come back exactly", {{0, 0}, {3999, 1}, {3999, 3999}},
         {{0, 0}, {3999, 1}, {3999, 3999}}},
        {"one point", {{1, 2}}, {}},
        {"two equal points", {{1, 2}, {1, 2}}, {}},
        {"two different points", {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline contour = c.in;
        TrimCollinearPoints(contour);
        ExpectSameOutline(contour, c.out);
    }
}

TEST(TrimCollinearPoints, CutsCoordinatesTowardZeroToFiveDecimals)
{
    Outline contour = {{1.234567f, -2.345678f}, {10.0f, 0.5f}, {-0.000019f, 7.0f}};
    TrimCollinearPoints(contour);
    // The cut works on the value times 100000: -234567.8 becomes -234567 and -1.9 becomes -1,
    // where flooring would give -234568 and -2. Dividing in double and then narrowing gives the
    // float that the exact comparison needs.
    const Outline expected = {{static_cast<float>(123456 / 100000.0), static_cast<float>(-234567 / 100000.0)},
                              {10.0f, 0.5f},
                              {static_cast<float>(-1 / 100000.0), 7.0f}};
    ExpectSameOutline(contour, expected);
}

// ---- SmoothContour ----

TEST(SmoothContour, TrimsThenSmoothsTheWholeOutline)
{
    // x is a cubic in the index and stays; y moves by the filter's worked values.
    Outline contour = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}};
    SmoothContour(contour, 1);
    // The trim first removes (5,0). The x values 0, 10, 10, 5, 0 have equal third differences of
    // 5, hence the cubic. The y values are then 0, 0, 10, 15, 10, so the first becomes (-6 * 10 +
    // 4 * 15 - 10) / 70 = -1/7.
    const Outline expected = {{0.0f, static_cast<float>(-1.0 / 7.0)},
                              {10.0f, static_cast<float>(4.0 / 7.0)},
                              {10.0f, static_cast<float>(64.0 / 7.0)},
                              {5.0f, static_cast<float>(109.0 / 7.0)},
                              {0.0f, static_cast<float>(69.0 / 7.0)}};
    ExpectSameOutline(contour, expected);
}

TEST(SmoothContour, OnlyTrimsWhenThereIsNothingToSmooth)
{
    struct Case { const char *name; Outline in; int times; Outline out; };
    // The filter needs five values, so an outline that the trim cuts to four comes back trimmed
    // but not moved. With zero passes the trim still happens, unlike in SmoothOuterContour.
    const Case cases[] = {
        {"one point", {{1, 1}}, 1, {}},
        {"two equal points", {{1, 1}, {1, 1}}, 1, {}},
        {"two different points", {{1, 1}, {4, 2}}, 1, {{1, 1}, {4, 2}}},
        {"four points left by the trim", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, 1,
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"no passes", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}}, 0,
         {{0, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline contour = c.in;
        SmoothContour(contour, c.times);
        ExpectSameOutline(contour, c.out);
    }
}

// ---- SmoothOuterContour ----

TEST(SmoothOuterContour, LeavesOutlineUntouchedWithoutPassesOrBelowFourPoints)
{
    struct Case { const char *name; Outline in; int times; };
    // The inputs hold the collinear point (1,0), so even a trim on its own would show as a
    // difference.
    const Case cases[] = {
        {"no passes", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 3}, {0, 2}}, 0},
        {"negative passes", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 3}, {0, 2}}, -3},
        {"three points", {{0, 0}, {1, 0}, {2, 0}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline contour = c.in;
        SmoothOuterContour(contour, Outline(), c.times);
        ExpectSameOutline(contour, c.in);
    }
}

TEST(SmoothOuterContour, SmoothsRunsOffTheBorderWidenedByOnePoint)
{
    struct Range { int first, last; };
    struct Case { const char *name; int n; std::vector<int> border; std::vector<Range> smoothed; };
    // A run between border points takes in the border point on each side that has one. With 9
    // points and border {2, 6}, run 3..5 becomes 2..6 and has the five points needed, while 0..2
    // and 6..8 have three. Runs do not join across the last and first index: with border {4} of 7,
    // points 5 and 6 stay apart from 0..3.
    const Case cases[] = {
        {"three between border points: widened to five", 9, {2, 6}, {{2, 6}}},
        {"two between border points: widened to four, kept", 9, {1, 4, 7}, {}},
        {"four between border points: widened to six", 8, {1, 6}, {{1, 6}}},
        {"four at index 0: not widened there", 7, {4}, {{0, 4}}},
        {"three at index 0: four points, kept", 6, {3}, {}},
        {"two at index 0", 5, {2}, {}},
        {"four at the end: not widened there", 7, {2}, {{2, 6}}},
        {"three at the end: four points, kept", 6, {2}, {}},
        {"no border: the whole outline", 6, {}, {{0, 5}}},
        {"every point on the border", 6, {0, 1, 2, 3, 4, 5}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outline original = ZigZag(c.n);
        Outline expected = original;
        for (const Range &r : c.smoothed) {
            std::vector<int> indices;
            for (int i = r.first; i <= r.last; ++i)
                indices.push_back(i);
            const Outline run = Smoothed(PointsAt(original, indices), 1);
            // If the trim dropped a point from the run, run[k] would no longer belong to index
            // r.first + k.
            ASSERT_EQ(run.size(), indices.size());
            for (std::size_t k = 0; k < run.size(); ++k)
                expected[r.first + k] = run[k];
        }
        // A run that smoothing leaves as it was could not tell smoothed from kept.
        if (!c.smoothed.empty()) {
            ASSERT_NE(expected, original);
        }

        Outline contour = original;
        SmoothOuterContour(contour, PointsAt(original, c.border), 1);
        ExpectSameOutline(contour, expected);
    }
}

TEST(SmoothOuterContour, TrimsBeforeMarking)
{
    const Outline original = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 3}, {0, 2}};
    const Outline trimmed = {{0, 0}, {2, 0}, {2, 2}, {1, 3}, {0, 2}};

    // The border still lists (1,0), yet the point goes: being on the border does not save a
    // collinear point. The remaining points are all marked, so no run is left to smooth.
    Outline allOnBorder = original;
    SmoothOuterContour(allOnBorder, original, 1);
    ExpectSameOutline(allOnBorder, trimmed);

    Outline noBorder = original;
    SmoothOuterContour(noBorder, Outline(), 1);
    ExpectSameOutline(noBorder, Smoothed(trimmed, 1));
    EXPECT_NE(noBorder, trimmed);
}

TEST(SmoothOuterContour, SharedBorderPointCarriesTheEarlierRunsValue)
{
    // Border point 4 ends the run 0..3 widened and starts the run 5..8 widened.
    const Outline original = ZigZag(9);
    const Outline first = Smoothed(PointsAt(original, {0, 1, 2, 3, 4}), 1);
    Outline secondInput = PointsAt(original, {4, 5, 6, 7, 8});
    // The second run starts from the value the first one left at the shared point, so the result
    // depends on handling runs in rising index order.
    secondInput[0] = first[4];
    const Outline second = Smoothed(secondInput, 1);
    const Outline fromUntouched = Smoothed(PointsAt(original, {4, 5, 6, 7, 8}), 1);
    ASSERT_NE(second[0].y, fromUntouched[0].y);

    // The shared point is in both runs and its value from the later one is final, so the first
    // run's copy is left out: 4 + 5 = 9 points.
    Outline expected(first.begin(), first.end() - 1);
    expected.insert(expected.end(), second.begin(), second.end());

    Outline contour = original;
    SmoothOuterContour(contour, PointsAt(original, {4}), 1);
    ExpectSameOutline(contour, expected);
}

TEST(SmoothOuterContour, ShorterSmoothedRunReplacesTheWidenedRun)
{
    // Smoothing the run 0..3 moves border point 4 from (8,0) to (8,1); from there the spike
    // (12,3) lies on the line to (10,2), so the trim inside the next widened run (4..9)
    // drops it. That run comes back with 5 of its 6 points, and the run 10..13, which
    // shares border point 9 with it, shifts up by one.
    const Outline original = {{0, 0},  {2, 0},   {4, -5},  {6, 10}, {8, 0},   {12, 3}, {10, 2},
                              {10, 6}, {4, 8},   {0, 12},  {-3, 10}, {-5, 14}, {-8, 9}, {-9, 15}};
    // These are points 4 and 9, which give the widened runs 0..4, 4..9 and 9..13.
    const Outline border = {{8, 0}, {0, 12}};

    const Outline first = Smoothed(PointsAt(original, {0, 1, 2, 3, 4}), 1);
    ASSERT_EQ(first.size(), 5u);
    // The x values are evenly spaced and stay. The last y becomes (-6 * -5 + 4 * 10) / 70 = 1, and
    // from (8,1) the steps to (12,3) and (10,2) are (4,2) and (2,1), in the same direction.
    ASSERT_EQ(first[4], cv::Point2f(8, 1));
    Outline secondInput = PointsAt(original, {4, 5, 6, 7, 8, 9});
    secondInput[0] = first[4];
    const Outline second = Smoothed(secondInput, 1);
    ASSERT_EQ(second.size(), 5u);
    Outline thirdInput = PointsAt(original, {9, 10, 11, 12, 13});
    thirdInput[0] = second[4];
    const Outline third = Smoothed(thirdInput, 1);
    ASSERT_EQ(third.size(), 5u);

    Outline expected(first.begin(), first.end() - 1);
    expected.insert(expected.end(), second.begin(), second.end() - 1);
    expected.insert(expected.end(), third.begin(), third.end());
    ASSERT_EQ(expected.size(), original.size() - 1);

    Outline contour = original;
    SmoothOuterContour(contour, border, 1);
    ExpectSameOutline(contour, expected);
}

TEST(SmoothOuterContour, MarksPointsByRoundingHalvesToEven)
{
    // On the border, point 2 splits the outline into two runs too short to smooth.
    struct Case { const char *name; float x; cv::Point2f border; bool smoothed; };
    // The halves 2.5 and 3.5 are both needed: rounding up would give 3 and 4, rounding down 2 and
    // 3, and only rounding to even gives 2 and 4. The point (3,3) does not match border (3,0),
    // because y counts too.
    const Case cases[] = {
        {"2.5 rounds to 2", 2.5f, {2, 0}, false},
        {"2.5 does not round to 3", 2.5f, {3, 0}, true},
        {"3.5 rounds to 4", 3.5f, {4, 0}, false},
        {"3.5 does not round to 3", 3.5f, {3, 0}, true},
        {"2.6 rounds to 3", 2.6f, {3, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outline original = {{0, 0}, {1, 3}, {c.x, 0}, {3, 3}, {4, 0}};
        Outline trimmed = original;
        // The trim also cuts coordinates to five decimals, and 2.6f is not exactly 2.6, so the
        // expected kept outline comes from the trim and not from the original.
        TrimCollinearPoints(trimmed);
        Outline contour = original;
        SmoothOuterContour(contour, {c.border}, 1);
        ExpectSameOutline(contour, c.smoothed ? Smoothed(original, 1) : trimmed);
    }
}

// ---- SmoothContours ----

TEST(SmoothContours, TopLevelOutlinesKeepTheirBorderPoints)
{
    // Points 0 and 1 lie on the border; the run 2..8 is widened to 1..8.
    const Outline original = ZigZag(9);
    const Outline border = PointsAt(original, {0, 1});
    OutlineSet contours = {original, original, original};
    // Entries follow OpenCV's order next, previous, first child, parent: the final -1 makes
    // outline 0 top level and the final 0 makes outline 1 its child. An outline with no entry is
    // treated as top level.
    const OutlineHierarchy hierarchy = {{1, -1, 1, -1}, {-1, 0, -1, 0}};  // the third has none

    SmoothContours(contours, border, hierarchy, 1);

    Outline outer = original;
    SmoothOuterContour(outer, border, 1);
    // Point 0 lies outside the widened run and stays put; in the child outline the same point
    // moves, because the border is not applied there.
    EXPECT_EQ(outer[0], original[0]);
    ExpectSameOutline(contours[0], outer);
    ExpectSameOutline(contours[1], Smoothed(original, 1));
    EXPECT_NE(contours[1][0], original[0]);
    ExpectSameOutline(contours[2], outer);
}

TEST(SmoothContours, WithoutPassesOnlyChildOutlinesAreTrimmed)
{
    const Outline original = {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}};
    OutlineSet contours = {original, original};
    // With zero passes the top-level outline is left alone, as in SmoothOuterContour, while the
    // child still loses (2,0), as in SmoothContour.
    SmoothContours(contours, Outline(), {{1, -1, 1, -1}, {-1, 0, -1, 0}}, 0);
    ExpectSameOutline(contours[0], original);
    ExpectSameOutline(contours[1], {{0, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}});
}

// ---- IsBorderPoint ----

TEST(IsBorderPoint, WithinHalfAUnitOnBothAxes)
{
    struct Case { const char *name; cv::Point p; Outline border; bool on; };
    // The distance must be strictly below 0.5 on each axis, so 3.5 against 3 is off. Both axes
    // must match in the same border point: (3,5) fits in x and (4,4) in y, which together is not
    // enough.
    const Case cases[] = {
        {"0.4 off on both axes", {3, 4}, {{3.4f, 4.4f}}, true},
        {"exactly half a unit off", {3, 4}, {{3.5f, 4.0f}}, false},
        {"half a unit below", {3, 4}, {{3.0f, 3.5f}}, false},
        {"the same whole-number point", {3, 4}, {{7, 7}, {3, 4}}, true},
        {"close on one axis only", {3, 4}, {{3, 5}, {4, 4}}, false},
        {"empty border", {0, 0}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBorderPoint(c.p, c.border), c.on);
    }
}

} // namespace
