#include "facies/contoursmooth.h"

#include "facies/borderlookup.h"
#include "facies/collineartrim.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr double kFixedScale = 100000.0;

// Five decimals as a 64-bit integer, cut toward zero. Values beyond the 64-bit range
// saturate rather than overflow the conversion; NaN becomes 0.
std::int64_t ToFixed(float v)
{
    const double d = static_cast<double>(v) * kFixedScale;
    if (d != d)
        return 0;
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    if (d < -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

float FromFixed(std::int64_t v)
{
    return static_cast<float>(static_cast<double>(v) / kFixedScale);
}

void SmoothOuterContourWith(Outline &contour, const CBorderLookup &border, int times)
{
    if (times < 1 || contour.size() < 4)
        return;

    // 1. Trim, then mark every point before any of them moves.
    TrimCollinearPoints(contour);
    const std::size_t n = contour.size();
    std::vector<bool> onBorder(n);
    for (std::size_t i = 0; i < n; ++i)
        onBorder[i] = border.Contains(cv::Point(cvRound(contour[i].x), cvRound(contour[i].y)));

    // 2. Rebuild the outline front to back. Each run off the border, widened by the point
    //    on either side, is smoothed when it has at least 5 points; the smoothed points
    //    replace the widened run, which may come back shorter. out ends with the point of
    //    index next - 1 as last written, so a border point shared with the previous
    //    smoothed run is taken with the value that run gave it.
    Outline out;
    out.reserve(n);
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < n) {
        if (onBorder[i]) {
            ++i;
            continue;
        }
        std::size_t last = i;
        while (last + 1 < n && !onBorder[last + 1])
            ++last;
        const std::size_t first = i;
        i = last + 1;

        const std::size_t wFirst = first > 0 ? first - 1 : first;
        const std::size_t wLast = last < n - 1 ? last + 1 : last;
        if (wLast - wFirst <= 3)
            continue;

        Outline subline;
        subline.reserve(wLast - wFirst + 1);
        std::size_t from = wFirst;
        if (wFirst + 1 == next) {
            subline.push_back(out.back());
            out.pop_back();
            from = next;
        } else {
            out.insert(out.end(), contour.begin() + next, contour.begin() + wFirst);
        }
        subline.insert(subline.end(), contour.begin() + from, contour.begin() + wLast + 1);
        SmoothContour(subline, times);
        out.insert(out.end(), subline.begin(), subline.end());
        next = wLast + 1;
    }
    if (next == 0)
        return;  // nothing smoothed: the trimmed outline stands
    out.insert(out.end(), contour.begin() + next, contour.end());
    contour.swap(out);
}

// One pass of the filter: b from a, then copied back into a.
void SmoothPass(double *a, double *b, int n)
{
    b[0] = (69.0 * a[0] + 4.0 * a[1] - 6.0 * a[2] + 4.0 * a[3] - a[4]) / 70.0;
    b[1] = (2.0 * a[0] + 27.0 * a[1] + 12.0 * a[2] - 8.0 * a[3] + 2.0 * a[4]) / 35.0;
    for (int i = 2; i <= n - 3; ++i)
        b[i] = (-3.0 * a[i - 2] + 12.0 * a[i - 1] + 17.0 * a[i] + 12.0 * a[i + 1] -
                3.0 * a[i + 2]) / 35.0;
    b[n - 2] = (2.0 * a[n - 5] - 8.0 * a[n - 4] + 12.0 * a[n - 3] + 27.0 * a[n - 2] +
                2.0 * a[n - 1]) / 35.0;
    b[n - 1] = (-a[n - 5] + 4.0 * a[n - 4] - 6.0 * a[n - 3] + 4.0 * a[n - 2] +
                69.0 * a[n - 1]) / 70.0;
    std::memcpy(a, b, sizeof(double) * static_cast<std::size_t>(n));
}

} // namespace

// A pass depends only on the values it starts from, so once the values repeat (a fixed
// point, or a cycle of rounding), every later pass is known: the passes left are cut to
// their remainder modulo the cycle's length. The repeat is found as Brent's cycle search
// does, against a snapshot taken after 1, 2, 4, 8, ... passes; the values are compared
// bit for bit, so the result is that of running every pass. Long sequences approach
// their limit too slowly to repeat within any count a user waits for, hence the bound.
bool FivePointSmooth(double *a, int n, int times)
{
    if (n < 5 || times < 1)
        return false;

    const int passes = times < kMaxSmoothPasses ? times : kMaxSmoothPasses;
    const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(n);
    std::vector<double> b(static_cast<std::size_t>(n));
    std::vector<double> snapshot(a, a + n);
    int sinceSnapshot = 0;
    int snapshotSpan = 1;
    for (int pass = 1; pass <= passes; ++pass) {
        SmoothPass(a, b.data(), n);
        ++sinceSnapshot;
        if (std::memcmp(a, snapshot.data(), bytes) == 0) {
            for (int rest = (passes - pass) % sinceSnapshot; rest > 0; --rest)
                SmoothPass(a, b.data(), n);
            return true;
        }
        if (sinceSnapshot == snapshotSpan) {
            std::memcpy(snapshot.data(), a, bytes);
            sinceSnapshot = 0;
            snapshotSpan *= 2;
        }
    }
    return true;
}

void TrimCollinearPoints(Outline &contour)
{
    std::vector<CPoint64> source;
    source.reserve(contour.size());
    for (const cv::Point2f &p : contour)
        source.push_back({ToFixed(p.x), ToFixed(p.y)});

    const std::vector<CPoint64> kept = TrimCollinearOpenPath(source);
    contour.clear();
    for (const CPoint64 &p : kept)
        contour.emplace_back(FromFixed(p.x), FromFixed(p.y));
}

void SmoothContour(Outline &contour, int times)
{
    TrimCollinearPoints(contour);
    if (times < 1 || contour.size() < 5)
        return;

    const std::size_t n = contour.size();
    std::vector<double> xs(n), ys(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = contour[i].x;
        ys[i] = contour[i].y;
    }
    FivePointSmooth(xs.data(), static_cast<int>(n), times);
    FivePointSmooth(ys.data(), static_cast<int>(n), times);
    for (std::size_t i = 0; i < n; ++i)
        contour[i] = cv::Point2f(static_cast<float>(xs[i]), static_cast<float>(ys[i]));
}

void SmoothOuterContour(Outline &contour, const Outline &border, int times)
{
    if (times < 1 || contour.size() < 4)
        return;
    SmoothOuterContourWith(contour, CBorderLookup(border), times);
}

void SmoothContours(OutlineSet &contours, const Outline &border, OutlineHierarchy hierarchy,
                    int times)
{
    // One lookup for all outlines; it is only consulted when there is smoothing to do.
    const CBorderLookup lookup(times >= 1 ? border : Outline());
    for (std::size_t i = 0; i < contours.size(); ++i) {
        // An outline without a hierarchy entry is taken as top-level.
        const bool bTopLevel = i >= hierarchy.size() || hierarchy[i][3] == -1;
        if (bTopLevel)
            SmoothOuterContourWith(contours[i], lookup, times);
        else
            SmoothContour(contours[i], times);
    }
}

bool IsBorderPoint(const cv::Point &p, const Outline &border)
{
    for (const cv::Point2f &b : border) {
        if (IsNearBorderPoint(p, b))
            return true;
    }
    return false;
}
