#include "facies/faciesraster.h"

#include "facies/faciesfloors.h"
#include "grid/surfacegrid.h"

#include <opencv2/core.hpp>

void PrepareRaster(cv::Mat &m, int rows, int cols)
{
    const bool reusable = m.u && m.u->refcount == 1 && m.rows == rows && m.cols == cols &&
                          m.type() == CV_8UC1;
    if (!reusable)
        m = cv::Mat(rows, cols, CV_8UC1);
}

namespace {

// The window widened in double, then rounded to float: above 2048 in magnitude the
// widening is lost and a node equal to the bound stays outside.
struct CFloatWindow
{
    float lo, hi;
    CFloatWindow(float zMin, float zMax)
        : lo(static_cast<float>(static_cast<double>(zMin) - kFaciesZMargin)),
          hi(static_cast<float>(static_cast<double>(zMax) + kFaciesZMargin))
    {
    }
    // Both tests strict, so a value that is not a number is never inside. The & keeps
    // the loops below free of branches, so that the compiler can vectorise them.
    unsigned char Pixel(float z) const { return ((z > lo) & (z < hi)) ? 255 : 0; }
};

int CellCount(int nodes)
{
    return nodes > 1 ? nodes - 1 : 0;
}

} // namespace

void MakeRangeMask(const CSurfaceGrid *grid, float zMin, float zMax, cv::Mat &out)
{
    const int cols = CellCount(grid->GetNx());
    const int rows = CellCount(grid->GetNy());
    PrepareRaster(out, rows, cols);
    if (rows == 0 || cols == 0)
        return;
    const CFloatWindow w(zMin, zMax);
    for (int r = 0; r < rows; ++r) {
        // The first node of cell (c, r) is node (c, r); the row's last node decides none.
        const double *z = grid->GetValues() + static_cast<std::size_t>(r) * grid->GetNx();
        unsigned char *pixel = out.ptr<unsigned char>(r);
        for (int c = 0; c < cols; ++c)
            pixel[c] = w.Pixel(static_cast<float>(z[c]));
    }
}

void MakeRangeMasks(const CSurfaceGrid *grid, float zMin1, float zMax1, cv::Mat &out1,
                    float zMin2, float zMax2, cv::Mat &out2)
{
    const int cols = CellCount(grid->GetNx());
    const int rows = CellCount(grid->GetNy());
    PrepareRaster(out1, rows, cols);
    PrepareRaster(out2, rows, cols);
    if (rows == 0 || cols == 0)
        return;
    const CFloatWindow w1(zMin1, zMax1);
    const CFloatWindow w2(zMin2, zMax2);
    for (int r = 0; r < rows; ++r) {
        const double *z = grid->GetValues() + static_cast<std::size_t>(r) * grid->GetNx();
        unsigned char *pixel1 = out1.ptr<unsigned char>(r);
        unsigned char *pixel2 = out2.ptr<unsigned char>(r);
        for (int c = 0; c < cols; ++c) {
            const float v = static_cast<float>(z[c]);
            pixel1[c] = w1.Pixel(v);
            pixel2[c] = w2.Pixel(v);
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
        if (type == CV_8UC1) {
            const unsigned char *pixel = m.ptr<unsigned char>(r);
            for (int c = 0; c < cols; ++c)
                out->SetValue(c, r, static_cast<double>(pixel[c]));
        } else {
            const float *pixel = m.ptr<float>(r);
            for (int c = 0; c < cols; ++c)
                out->SetValue(c, r, static_cast<double>(pixel[c]));
        }
    }
    out->ComputeZRange(-1e300, 1e300);
    return true;
}
