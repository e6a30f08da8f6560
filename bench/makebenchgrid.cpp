// Makes the speed-test grid: a real DEM upsampled bicubically to n x n nodes, with
// map coordinates in the millions, blank outside a wavy ellipse (about a third of the
// nodes) and in a hole inside it, written as a Kzw grid file. With --holes instead of
// the DEM: smooth hills with 5 % of the nodes blank at random.
//
//   pendrova_makebenchgrid <dem.kzw> <out.kzw> <n>
//   pendrova_makebenchgrid --holes <out.kzw> <n>

#include "grid/surfacegrid.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Inside the wavy ellipse and outside the hole, in coordinates u, v of [-1, 1].
bool InDataArea(double u, double v)
{
    const double a = std::atan2(v, u);
    const double wave = 1.0 + 0.05 * std::sin(7.0 * a) + 0.03 * std::sin(19.0 * a + 1.0);
    const double eu = u / 0.93, ev = v / 0.91;
    if (eu * eu + ev * ev > wave * wave)
        return false;
    const double hu = (u - 0.30) / 0.16, hv = (v + 0.25) / 0.11;
    return hu * hu + hv * hv > 1.0;
}

// Sines over the grid, a few hills across it, and every node blank with probability 0.05.
std::vector<double> HillsWithHoles(int n)
{
    std::mt19937 rng(20240605);
    std::bernoulli_distribution blank(0.05);
    std::vector<double> values(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        const double v = 2.0 * kPi * r / n;
        for (int c = 0; c < n; ++c) {
            const double u = 2.0 * kPi * c / n;
            const double z = 500.0 + 120.0 * std::sin(3.0 * u) * std::cos(2.0 * v) +
                             40.0 * std::sin(7.0 * u + 5.0 * v);
            values[static_cast<std::size_t>(r) * n + c] = blank(rng) ? kGridBlank : z;
        }
    }
    return values;
}

bool Save(const char *path, int n, const std::vector<double> &values)
{
    // The same map extent at every size: steps of 7.5 and 7.9 at 4000 nodes.
    const double dx = 30000.0 / n, dy = 31600.0 / n;
    CSurfaceGrid grid;
    if (!grid.SetData(n, n, 194055.0, 4038910.0, dx, dy, values.data(), -kGridValueLimit, kGridValueLimit) ||
        !grid.SaveFile(path)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return false;
    }
    std::printf("%s: %d x %d nodes, Z %.3f .. %.3f\n", path, n, n, grid.GetZRange()[0],
                grid.GetZRange()[1]);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <dem.kzw> <out.kzw> <n>\n       %s --holes <out.kzw> <n>\n",
                     argv[0], argv[0]);
        return 2;
    }
    const int n = std::atoi(argv[3]);
    if (std::strcmp(argv[1], "--holes") == 0)
        return n >= 2 && Save(argv[2], n, HillsWithHoles(n)) ? 0 : 1;
    CSurfaceGrid dem;
    if (n < 2 || !dem.LoadFile(argv[1]) || dem.GetNx() < 2 || dem.GetNy() < 2) {
        std::fprintf(stderr, "cannot read %s or bad size %s\n", argv[1], argv[3]);
        return 1;
    }

    cv::Mat src(dem.GetNy(), dem.GetNx(), CV_64F);
    for (int r = 0; r < src.rows; ++r)
        for (int c = 0; c < src.cols; ++c)
            src.at<double>(r, c) = dem.GetValue(c, r);
    cv::Mat big;
    cv::resize(src, big, cv::Size(n, n), 0.0, 0.0, cv::INTER_CUBIC);

    std::vector<double> values(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    long blank = 0;
    for (int r = 0; r < n; ++r) {
        const double v = 2.0 * r / (n - 1) - 1.0;
        for (int c = 0; c < n; ++c) {
            const double u = 2.0 * c / (n - 1) - 1.0;
            const bool in = InDataArea(u, v);
            blank += !in;
            values[static_cast<std::size_t>(r) * n + c] = in ? big.at<double>(r, c) : kGridBlank;
        }
    }

    std::printf("%.1f %% blank\n", 100.0 * blank / (static_cast<double>(n) * n));
    return Save(argv[2], n, values) ? 0 : 1;
}
