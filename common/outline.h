#ifndef PENDROVA_FACIES_OUTLINE_H
#define PENDROVA_FACIES_OUTLINE_H

#include <opencv2/core/types.hpp>

#include <vector>

// An outline is a closed ring of points stored without repeating its first point;
// the hierarchy holds OpenCV's (next, previous, first child, parent) per outline.
using Outline = std::vector<cv::Point2f>;
using OutlineSet = std::vector<Outline>;
using OutlineHierarchy = std::vector<cv::Vec4i>;

#endif
