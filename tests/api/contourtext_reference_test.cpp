// The "Pline." text against the plain snprintf form, byte for byte, on random outlines.

#include "api/contourtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Each outline gives a header numbered from 1, a line per point and an empty line; one without
// points still gets its header.
std::string referenceText(const OutlineSet &outlines)
{
    std::string text;
    char line[256];
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        std::snprintf(line, sizeof line, "Pline.%zu\r\n", i + 1);
        text += line;
        for (const cv::Point2f &p : outlines[i]) {
            // The longest float, -3.4028235e38, prints as 47 characters, so a line needs at most
            // 97 of the 256 bytes before its terminator.
            std::snprintf(line, sizeof line, "%.6f,%.6f\r\n", static_cast<double>(p.x),
                          static_cast<double>(p.y));
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

// Map coordinates in the millions, small and negative values, halves of the last
// decimal, and the extremes of the float range.
float randomCoordinate(std::mt19937 &rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double pick = u(rng);
    if (pick < 0.4)
        return static_cast<float>(194055.0 + 30000.0 * u(rng));
    if (pick < 0.7)
        return static_cast<float>(4038910.0 + 31600.0 * u(rng));
    // Odd multiples of 2^-21, up to about 0.0039, all exact in a float.
    if (pick < 0.8)
        return static_cast<float>(std::ldexp(std::floor(u(rng) * 4096.0) + 0.5, -20));
    if (pick < 0.9)
        return static_cast<float>((u(rng) - 0.5) * std::pow(10.0, 12.0 * u(rng) - 6.0));
    // -0.0f keeps its sign in print, 1e-45f prints as zeros, and 20000004 lies above 2^24, where
    // floats are 2 apart.
    const float extremes[] = {0.0f, -0.0f, 3.4028235e38f, -3.4028235e38f, 1e-45f, 20000004.0f};
    // The remainder keeps the index in 0..5 even if a draw came out as 1.0.
    return extremes[static_cast<std::size_t>(u(rng) * 6.0) % 6];
}

TEST(ContourTextReference, RandomOutlinesMatchSnprintf)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> count(0, 300);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        // Between 0 and 30 outlines of 0 to 300 points, so empty ones can occur.
        OutlineSet outlines(static_cast<std::size_t>(count(rng) / 10));
        for (Outline &o : outlines) {
            o.resize(static_cast<std::size_t>(count(rng)));
            for (cv::Point2f &p : o)
                p = cv::Point2f(randomCoordinate(rng), randomCoordinate(rng));
        }
        char *text = ContoursToText(outlines);
        EXPECT_EQ(std::string(text), referenceText(outlines));
        delete[] text;
    }
}

} // namespace
