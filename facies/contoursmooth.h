#ifndef PENDROVA_FACIES_CONTOURSMOOTH_H
#define PENDROVA_FACIES_CONTOURSMOOTH_H

#include "common/outline.h"

#include <opencv2/core/types.hpp>

// Cleaning and smoothing of outlines in place. A smoothing count below 1 means none.

// The most smoothing passes any count gives: 2^20. A count up to it gives exactly the result
// of running that many passes; a larger one gives the result of this many.
constexpr int kMaxSmoothPasses = 1 << 20;

// Five-point cubic least-squares smoothing of a[0 .. n-1], times passes (at most
// kMaxSmoothPasses), with the cubic end formulas for the first and last two values (the
// sequence is open). False, with a left as it was, when n < 5 or times < 1.
bool FivePointSmooth(double *a, int n, int times);

// Drops collinear points, judged on coordinates cut toward zero to five decimals, and
// keeps the outline's first and last point (it is trimmed as an open path). An outline
// left with fewer than two different points becomes empty.
void TrimCollinearPoints(Outline &contour);

// Trims the outline, then smooths all of it when at least 5 points remain.
void SmoothContour(Outline &contour, int times);

// Trims the outline and smooths only its stretches off the border: each run of points
// whose rounded position is not a border point, widened by the point on either side, when
// it has at least 5 points. Border points keep their place, except those at the ends of a
// smoothed stretch. An outline of fewer than 4 points, or times < 1, is left untouched.
// When the trim inside a stretch drops points, the outline becomes shorter by them.
void SmoothOuterContour(Outline &contour, const Outline &border, int times);

// SmoothOuterContour for the outlines without a parent in the hierarchy (and for those
// without an entry), SmoothContour for the others.
void SmoothContours(OutlineSet &contours, const Outline &border, OutlineHierarchy hierarchy,
                    int times);

// True when both coordinates of p lie less than half a unit from those of a border point.
bool IsBorderPoint(const cv::Point &p, const Outline &border);

#endif
