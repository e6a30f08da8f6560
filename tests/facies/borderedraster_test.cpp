/*
 * Compares tracing on a raster that carries a one-pixel frame with plain cv::findContours, and
 * checks when the frame's buffer is reused. The calls go in a fixed order: PrepareBorderedRaster
 * sizes the raster, the caller fills it, then TraceBorderedRaster reads it.
 */
#include "facies/borderedraster.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <random>
#include <vector>

namespace {

// Blobs and specks of 255 on 0: regions with holes, holes with islands, pixels on the
// raster's edge.
cv::Mat RandomRaster(std::mt19937 &rng, int rows, int cols, double fill)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    cv::Mat m(rows, cols, CV_8UC1);
    // Between 0.05 and 0.35 radians per pixel, so a wave spans about 18 to 126 pixels.
    const double fx = 0.05 + 0.3 * u(rng), fy = 0.05 + 0.3 * u(rng);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The product lies in -1..1, so fill moves the threshold: 0.2 gives 0.6 and few blobs,
            // 0.98 gives -0.96 and nearly all 255.
            const bool blob = std::sin(fx * c) * std::cos(fy * r) > 1.0 - 2.0 * fill;
            // One pixel in twenty is inverted, which makes specks outside the blobs and pinholes
            // inside them.
            const bool flip = u(rng) < 0.05;
            m.at<unsigned char>(r, c) = blob != flip ? 255 : 0;
        }
    return m;
}

TEST(BorderedRaster, TracesAsFindContoursAndKeepsThePixels)
{
    std::mt19937 rng(99);
    // Starting at 1 brings in single rows and columns, where every pixel is on the edge.
    std::uniform_int_distribution<int> size(1, 60);
    const int modes[] = {cv::RETR_EXTERNAL, cv::RETR_LIST, cv::RETR_CCOMP, cv::RETR_TREE};
    const int methods[] = {cv::CHAIN_APPROX_NONE, cv::CHAIN_APPROX_SIMPLE};
    cv::Mat bordered;  // reused across sizes, as the extractor reuses its rasters
    for (int k = 0; k < 40; ++k) {
        const cv::Mat raster = RandomRaster(rng, size(rng), size(rng), 0.2 + 0.02 * k);
        for (int mode : modes)
            for (int method : methods) {
                SCOPED_TRACE(testing::Message() << "raster " << k << ", mode " << mode
                                                << ", method " << method);
                std::vector<std::vector<cv::Point>> expected, actual;
                std::vector<cv::Vec4i> expectedTree, actualTree;
                cv::findContours(raster, expected, expectedTree, mode, method);

                PrepareBorderedRaster(bordered, raster.rows, raster.cols);
                // With size and type already matching, copyTo writes into the existing pixels; a
                // new allocation would lose the frame.
                raster.copyTo(bordered);
                TraceBorderedRaster(bordered, mode, method, actual, actualTree);
                // Vector equality also compares the order of contours and their starting points,
                // which the indices in the tree depend on.
                EXPECT_EQ(actual, expected);
                EXPECT_EQ(actualTree, expectedTree);
                EXPECT_EQ(cv::countNonZero(bordered != raster), 0);
            }
    }
}

TEST(BorderedRaster, ReusesOnlyPixelsItAloneHolds)
{
    cv::Mat m;
    PrepareBorderedRaster(m, 4, 5);
    // cv::Size is width first, so 4 rows by 5 columns reads (5, 4).
    ASSERT_EQ(m.size(), cv::Size(5, 4));
    const unsigned char *pixels = m.data;
    PrepareBorderedRaster(m, 4, 5);
    EXPECT_EQ(m.data, pixels);  // same size, held by m alone: reused

    // Copying a Mat shares its pixels. Holding them also keeps the old block allocated, so the
    // fresh one cannot land on the same address.
    const cv::Mat held = m;
    PrepareBorderedRaster(m, 4, 5);
    EXPECT_NE(m.data, held.data);  // shared: fresh pixels

    cv::Mat plain(4, 5, CV_8UC1);
    const unsigned char *plainPixels = plain.data;
    PrepareBorderedRaster(plain, 4, 5);  // no frame around it: replaced
    EXPECT_NE(plain.data, plainPixels);

    // A second header on the same pixels, widened by one on each side from 4 x 5 to 6 x 7. The
    // inner pixels are never set here, but they count in both terms and cancel out.
    cv::Mat whole = plain;
    whole.adjustROI(1, 1, 1, 1);
    EXPECT_EQ(cv::countNonZero(whole) - cv::countNonZero(plain), 0);  // the frame is 0
}

} // namespace
