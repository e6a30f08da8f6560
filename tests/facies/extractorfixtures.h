#ifndef PENDROVA_TESTS_FACIES_EXTRACTORFIXTURES_H
#define PENDROVA_TESTS_FACIES_EXTRACTORFIXTURES_H

#include "common/outline.h"
#include "grid/surfacegrid.h"

#include <opencv2/core/mat.hpp>

#include <string>
#include <vector>

// A grid drawn cell by cell: one character per cell gives the value of the cell's first
// node; picture row 0 is grid row 0. '1' lies in the window (0.5, 1.5), '3' is valid
// but outside it, 'o' (0.7) lies in the window but outside the grid's Z range (1, 3),
// and '.' is blank. The nodes of the last column and row, which decide no cell, hold 3.
inline void drawGrid(CSurfaceGrid &grid, const std::vector<std::string> &picture,
                     double xMin = 0.0, double yMin = 0.0, double dx = 1.0, double dy = 1.0)
{
    const int rows = static_cast<int>(picture.size());
    const int cols = static_cast<int>(picture[0].size());
    const int nx = cols + 1;
    const int ny = rows + 1;
    std::vector<double> values(static_cast<std::size_t>(nx * ny), 3.0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const char v = picture[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            values[static_cast<std::size_t>(r * nx + c)] =
                v == '.' ? 1e31 : v == 'o' ? 0.7 : v - '0';
        }
    }
    // Values below 0.9 are left out of the Z range: 'o' cells are outside the data area.
    grid.SetData(nx, ny, xMin, yMin, dx, dy, values.data(), 0.9, 5.0);
}

// A raster as rows of 'X' (255) and '.' (0), for readable comparisons.
inline std::vector<std::string> rasterText(const cv::Mat &m)
{
    std::vector<std::string> rows;
    for (int r = 0; r < m.rows; ++r) {
        std::string row;
        for (int c = 0; c < m.cols; ++c) {
            const unsigned char v = m.at<unsigned char>(r, c);
            row += v == 255 ? 'X' : v == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

inline Outline ring(std::initializer_list<cv::Point2f> points) { return Outline(points); }

#endif
