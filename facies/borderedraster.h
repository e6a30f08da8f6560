#ifndef PENDROVA_FACIES_BORDEREDRASTER_H
#define PENDROVA_FACIES_BORDEREDRASTER_H

#include <opencv2/core/mat.hpp>

#include <vector>

// Rasters that OpenCV's contour tracing can work on in place. cv::findContours copies its
// input into a fresh image with a one-pixel frame of zeros; a raster that already lies
// inside such a frame is traced where it is, so a rerun on the same grid takes no fresh
// pages for the copy.

// Makes m an 8-bit, one-channel rows x cols view into a buffer one pixel larger on every
// side, its frame 0; the pixels of m are left unset. Its old pixels are reused when m
// alone holds them, the size matches and the frame is there; pixels shared with another
// image are never written through it.
void PrepareBorderedRaster(cv::Mat &m, int rows, int cols);

// cv::findContours(m, contours, hierarchy, mode, method) with the same results, for a
// raster m made by PrepareBorderedRaster that holds only 0 and 255. The tracing marks
// the pixels as it goes; m holds its own values again when the call returns or throws.
void TraceBorderedRaster(cv::Mat &m, int mode, int method,
                         std::vector<std::vector<cv::Point>> &contours,
                         std::vector<cv::Vec4i> &hierarchy);

#endif
