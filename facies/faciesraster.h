#ifndef PENDROVA_FACIES_FACIESRASTER_H
#define PENDROVA_FACIES_FACIESRASTER_H

#include "facies/faciesfloors.h"

#include <opencv2/core/mat.hpp>

class CSurfaceGrid;

// out = the facies raster of grid: 8-bit, one channel, (ny - 1) x (nx - 1), one
// pixel per cell, 255 where the cell's first node, as a float, lies strictly
// between zMin - kFaciesZMargin and zMax + kFaciesZMargin (each rounded to float),
// else 0. A grid with fewer than 2 nodes in a direction gives an empty raster.
void MakeRangeMask(const CSurfaceGrid *grid, float zMin, float zMax, cv::Mat &out);

// MakeRangeMask for two windows in one pass over the grid's values.
void MakeRangeMasks(const CSurfaceGrid *grid, float zMin1, float zMax1, cv::Mat &out1,
                    float zMin2, float zMax2, cv::Mat &out2);

// Makes m an 8-bit, one-channel rows x cols image with pixels of its own, left unset.
// Its old pixels are reused when m alone holds them and the size matches, so a rerun
// on the same grid takes no fresh pages; pixels shared with another image are never
// written through it.
void PrepareRaster(cv::Mat &m, int rows, int cols);

// Re-creates out with one node per pixel of m (CV_8UC1 or CV_32FC1), origin
// (x0, y0), steps (dx, dy), and the Z range of its values. False, out untouched,
// when m has fewer than 2 rows or columns; false, out re-created all blank, for
// any other image type.
bool MatToGrid(const cv::Mat &m, float x0, float y0, float dx, float dy, CSurfaceGrid *out);

#endif
