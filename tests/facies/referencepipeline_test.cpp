// The engine's fast paths (one pass for both range masks, reused rasters, the clip as a
// bitwise and) against plain implementations of the same steps, on random grids.

#include "facies/contoursmooth.h"
#include "facies/faciesextractor.h"
#include "facies/faciesraster.h"
#include "grid/surfacegrid.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The raster as the plain per-cell loop computes it.
cv::Mat referenceMask(const CSurfaceGrid &g, float zMin, float zMax)
{
    // Without the guard a cleared grid would ask for a raster of -1 columns.
    const int cols = g.GetNx() > 1 ? g.GetNx() - 1 : 0;
    const int rows = g.GetNy() > 1 ? g.GetNy() - 1 : 0;
    cv::Mat out = cv::Mat::zeros(rows, cols, CV_8UC1);
    // Widening happens in double and is rounded to float once. Near 5000 floats lie about 0.000488
    // apart, so 4999.9999 becomes 5000 again and the bound is not widened at all.
    const float lo = static_cast<float>(static_cast<double>(zMin) - 0.0001);
    const float hi = static_cast<float>(static_cast<double>(zMax) + 0.0001);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The node is narrowed to float before comparing, so a double just beside a bound can
            // land on it.
            const float z = static_cast<float>(g.GetValue(c, r));
            if (z > lo && z < hi)
                out.at<unsigned char>(r, c) = 255;
        }
    return out;
}

bool sameImage(const cv::Mat &a, const cv::Mat &b)
{
    // Size and type come first because the pixel comparison needs both to match. Two empty rasters
    // that agree in them count as equal without being compared.
    return a.size() == b.size() && a.type() == b.type() &&
           (a.empty() || cv::countNonZero(a != b) == 0);
}

// Smooth patches of values with blank, not-a-number and infinite nodes, and nodes on
// and next to the window's bounds, where the float rounding decides.
void randomGrid(std::mt19937 &rng, CSurfaceGrid &g, int nx, int ny, double base)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(nx) * ny);
    const double fx = 0.2 + u(rng), fy = 0.2 + u(rng);
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c) {
            double z = base + 100.0 * std::sin(fx * c) * std::cos(fy * r);
            // One draw picks the kind of node: 8 % blank, 1 % NaN, 0.5 % minus infinity, 3.5 %
            // exactly base and 2 % next to base + 50; the remaining 85 % keep the wave.
            const double pick = u(rng);
            if (pick < 0.08)
                z = 1e31;
            else if (pick < 0.09)
                z = std::numeric_limits<double>::quiet_NaN();
            else if (pick < 0.095)
                z = -std::numeric_limits<double>::infinity();
            else if (pick < 0.13)
                z = base;
            else if (pick < 0.15)
                z = std::nextafter(static_cast<double>(static_cast<float>(base + 50.0)), 0.0);
            v[static_cast<std::size_t>(r) * nx + c] = z;
        }
    ASSERT_TRUE(g.SetData(nx, ny, 500000.3, 4038910.0, 7.5, 7.9, v.data(), -1e20, 1e20));
}

TEST(ReferencePipeline, RangeMasksMatchThePlainLoop)
{
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> size(0, 70);
    for (int k = 0; k < 60; ++k) {
        SCOPED_TRACE(k);
        CSurfaceGrid g;
        // The three bases cover the rounding cases: at 1000 the widening survives on both sides,
        // at 2048 only downward, at 5000 not at all.
        const double base = k % 3 == 0 ? 1000.0 : k % 3 == 1 ? 2048.0 : 5000.0;
        randomGrid(rng, g, size(rng), size(rng), base);
        // In turn: bounds that hit nodes exactly, a reversed window that matches nothing, all
        // finite floats, and infinite bounds, where minus infinity still fails the strict
        // comparison.
        const float windows[][2] = {{static_cast<float>(base), static_cast<float>(base + 50.0)},
                                    {static_cast<float>(base + 40.0), static_cast<float>(base - 40.0)},
                                    {-FLT_MAX, FLT_MAX},
                                    {-HUGE_VALF, HUGE_VALF}};
        // One image reused through every window, as the extractor reuses its own.
        cv::Mat single, first, second;
        for (const auto &w : windows) {
            MakeRangeMask(&g, w[0], w[1], single);
            EXPECT_TRUE(sameImage(single, referenceMask(g, w[0], w[1])));
            // The first range is the window reversed, so one mask of the pair is empty while the
            // other can hold cells. Ranges or outputs mixed up between the two would show.
            MakeRangeMasks(&g, w[1], w[0], first, w[0], w[1], second);
            EXPECT_TRUE(sameImage(first, referenceMask(g, w[1], w[0])));
            EXPECT_TRUE(sameImage(second, referenceMask(g, w[0], w[1])));
        }
    }
}

TEST(ReferencePipeline, SharedRasterIsNeverOverwritten)
{
    std::mt19937 rng(7);
    CSurfaceGrid g;
    randomGrid(rng, g, 30, 20, 1000.0);
    cv::Mat out;
    MakeRangeMask(&g, 1000.0f, 1050.0f, out);
    const cv::Mat held = out;  // another holder of the same pixels
    const cv::Mat before = held.clone();
    // The wide window marks cells that the first left at 0, so writing into the shared pixels
    // would change held. The call has to give out its own pixels instead.
    MakeRangeMask(&g, -FLT_MAX, FLT_MAX, out);
    EXPECT_TRUE(sameImage(held, before));
    EXPECT_TRUE(sameImage(out, referenceMask(g, -FLT_MAX, FLT_MAX)));
}

// Results of the plain steps, in the forms the extractor's getters return, so that the two can be
// compared one by one. mask is the raster before dilation, dilated the one after dilation and
// clipping.
struct CReference
{
    cv::Mat valid, mask, dilated;
    Outline border;
    OutlineSet contours;
    OutlineHierarchy hierarchy;
};

// The extraction step by step, with fresh images and a masked clip.
CReference referenceExtract(const CSurfaceGrid &g, float zMin, float zMax, int dilate, int smooth)
{
    CReference ref;
    ref.valid = referenceMask(g, static_cast<float>(g.GetZRange()[0]),
                              static_cast<float>(g.GetZRange()[1]));
    std::vector<std::vector<cv::Point>> found;
    std::vector<cv::Vec4i> hierarchy;
    // CHAIN_APPROX_NONE keeps every boundary pixel, not just the corners. Only the first outline
    // listed becomes the border, even when there are several data regions.
    cv::findContours(ref.valid, found, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_NONE);
    if (!found.empty())
        ref.border.assign(found[0].begin(), found[0].end());
    ref.mask = referenceMask(g, zMin, zMax);
    // Each pass grows a marked cell to its four edge neighbours; zero passes copy the raster.
    cv::dilate(ref.mask, ref.dilated,
               cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3)), cv::Point(-1, -1),
               dilate);
    // The clip comes after all passes, so growth may cross cells without data and come out on the
    // far side. Clipping between passes would give a smaller raster.
    ref.dilated.setTo(0, ref.valid == 0);
    // Overwrites found and hierarchy from the border trace, which is why the border was copied out
    // before.
    cv::findContours(ref.dilated, found, hierarchy, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<cv::Point> simplified;
    for (const auto &c : found) {
        // Drops points that lie within 0.3 pixel of the simplified closed ring.
        cv::approxPolyDP(c, simplified, 0.3, true);
        ref.contours.emplace_back(simplified.begin(), simplified.end());
    }
    ref.hierarchy = hierarchy;
    // Smoothing changes the contours in place, and row i of the hierarchy still belongs to contour
    // i because no outline was dropped above.
    SmoothContours(ref.contours, ref.border, ref.hierarchy, smooth);
    return ref;
}

TEST(ReferencePipeline, ExtractMatchesThePlainSteps)
{
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> size(2, 90);
    CFaciesExtractor e;  // one extractor for every run, so its rasters are reused
    int nx = 0, ny = 0;
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(k);
        CSurfaceGrid g;
        // Each size twice in a row, so that the second run reuses the first's rasters.
        if (k % 2 == 0) {
            nx = size(rng);
            ny = size(rng);
        }
        randomGrid(rng, g, nx, ny, 1000.0);
        const float zMin = 1000.0f + static_cast<float>(k % 5) * 10.0f, zMax = zMin + 60.0f;
        // Passes run from 0 to 3 and every third run goes unsmoothed, so the two settings meet in
        // varying combinations.
        const int dilate = k % 4, smooth = k % 3 ? 5 : 0;
        e.SetParameters(&g, zMin, zMax, static_cast<unsigned>(dilate));
        e.SetSmoothTimes(static_cast<unsigned>(smooth));
        // Copying a cv::Mat shares its pixels, so this holds on to the previous run's raster while
        // the next run wants to reuse it. The clone taken next is the independent record of its
        // content.
        const cv::Mat heldDilated = e.GetDilatedMask();
        const cv::Mat heldBefore = heldDilated.clone();
        ASSERT_TRUE(e.Extract());
        const CReference ref = referenceExtract(g, zMin, zMax, dilate, smooth);
        EXPECT_TRUE(sameImage(e.GetValidMask(), ref.valid));
        EXPECT_TRUE(sameImage(e.GetMask(), ref.mask));
        EXPECT_TRUE(sameImage(e.GetDilatedMask(), ref.dilated));
        EXPECT_TRUE(sameImage(heldDilated, heldBefore));  // a held raster stays as it was
        EXPECT_EQ(e.GetBorderPoints(), ref.border);
        EXPECT_EQ(e.GetContours(), ref.contours);
        EXPECT_EQ(e.GetHierarchy(), ref.hierarchy);
    }
}

// A grid of valid values with blank nodes where blank(col, row) says.
template <class F> void holedGrid(CSurfaceGrid &g, int nx, int ny, F blank)
{
    std::vector<double> v(static_cast<std::size_t>(nx) * ny);
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c)
            v[static_cast<std::size_t>(r) * nx + c] = blank(c, r) ? 1e31 : 100.0 + c - r;
    ASSERT_TRUE(g.SetData(nx, ny, 0.0, 0.0, 1.0, 1.0, v.data(), -1e20, 1e20));
}

TEST(ReferencePipeline, BorderIsTheTreeTracesFirstOutline)
{
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    struct Case { const char *name; int nx, ny; double blank; };
    const Case cases[] = {
        {"5 % random blanks", 300, 250, 0.05},  {"30 % random blanks", 120, 160, 0.3},
        {"half blank", 100, 100, 0.5},          {"mostly blank", 90, 70, 0.8},
        {"a thin strip", 400, 3, 0.1},
    };
    for (const Case &c : cases) {
        for (int seed = 0; seed < 3; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            CSurfaceGrid g;
            // The generator runs on from case to case and seed only numbers the repeats, so adding
            // or reordering cases changes the patterns of those after them.
            holedGrid(g, c.nx, c.ny, [&](int, int) { return u(rng) < c.blank; });
            CFaciesExtractor e;
            // Marks the band of valid nodes with c - r from 0 to 20. The border does not depend on
            // it, only on which cells hold data.
            e.SetParameters(&g, 100.0f, 120.0f, 1);
            ASSERT_TRUE(e.Extract());
            EXPECT_EQ(e.GetBorderPoints(), referenceExtract(g, 100.0f, 120.0f, 1, 0).border);
        }
    }
    // Blank and valid cells alternating, with a full frame or none around them.
    for (int framed = 0; framed < 2; ++framed) {
        SCOPED_TRACE(framed ? "checkerboard in a frame" : "checkerboard");
        CSurfaceGrid g;
        // 201 x 181 nodes make 200 x 180 cells, so column 199 and row 179 are the last cells and
        // form the frame's far sides. Inside, valid cells touch only at corners, which OpenCV
        // still joins into one region, leaving each blank cell as a hole of its own.
        holedGrid(g, 201, 181, [&](int col, int row) {
            const bool edge = col == 0 || row == 0 || col >= 199 || row >= 179;
            return !(framed && edge) && (col + row) % 2 == 1;
        });
        CFaciesExtractor e;
        e.SetParameters(&g, 100.0f, 120.0f, 0);
        ASSERT_TRUE(e.Extract());
        // Two empty borders would compare equal, so the next check alone could pass without any
        // outline.
        EXPECT_FALSE(e.GetBorderPoints().empty());
        EXPECT_EQ(e.GetBorderPoints(), referenceExtract(g, 100.0f, 120.0f, 0, 0).border);
    }
}

} // namespace
