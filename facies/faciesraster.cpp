#include "facies/faciesraster.h"

#include "grid/surfacegrid.h"

#include <opencv2/core.hpp>

void MakeRangeMask(const CSurfaceGrid *grid, float zMin, float zMax, cv::Mat &out)
{
    const int cols = grid->GetNx() > 1 ? grid->GetNx() - 1 : 0;
    const int rows = grid->GetNy() > 1 ? grid->GetNy() - 1 : 0;
    out = cv::Mat::zeros(rows, cols, CV_8UC1);

    // Widened in double, then rounded to float: above 2048 in magnitude the
    // widening is lost and a node equal to the bound stays outside.
    const float lo = static_cast<float>(static_cast<double>(zMin) - 0.0001);
    const float hi = static_cast<float>(static_cast<double>(zMax) + 0.0001);
    for (int r = 0; r < rows; ++r) {
        unsigned char *pixel = out.ptr<unsigned char>(r);
        for (int c = 0; c < cols; ++c) {
            const float z = static_cast<float>(grid->GetValue(c, r));
            if (z > lo && z < hi)
                pixel[c] = 255;
        }
    }
}

bool MatToGrid(const cv::Mat &m, float x0, float y0, float dx, float dy, CSurfaceGrid *out)
{
    const int cols = m.cols;
    const int rows = m.rows;
    if (cols < 2 || rows < 2)
        return false;
    if (!out->Create(cols, rows, x0, y0, dx, dy))
        return false;

    const int type = m.type();
    if (type != CV_8UC1 && type != CV_32FC1)
        return false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double z = type == CV_8UC1 ? static_cast<double>(m.at<unsigned char>(r, c))
                                             : static_cast<double>(m.at<float>(r, c));
            out->SetValue(c, r, z);
        }
    }
    out->ComputeZRange(-1e300, 1e300);
    return true;
}
