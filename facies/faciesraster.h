#ifndef PENDROVA_FACIES_FACIESRASTER_H
#define PENDROVA_FACIES_FACIESRASTER_H

#include <opencv2/core/mat.hpp>

class CSurfaceGrid;

// out = the facies raster of grid: 8-bit, one channel, (ny - 1) x (nx - 1), one
// pixel per cell, 255 where the cell's first node, as a float, lies strictly
// between zMin - 0.0001 and zMax + 0.0001 (each rounded to float), else 0. A grid
// with fewer than 2 nodes in a direction gives an empty raster.
void MakeRangeMask(const CSurfaceGrid *grid, float zMin, float zMax, cv::Mat &out);

// Re-creates out with one node per pixel of m (CV_8UC1 or CV_32FC1), origin
// (x0, y0), steps (dx, dy), and the Z range of its values. False, out untouched,
// when m has fewer than 2 rows or columns; false, out re-created all blank, for
// any other image type.
bool MatToGrid(const cv::Mat &m, float x0, float y0, float dx, float dy, CSurfaceGrid *out);

#endif
