#include "grid/surfacegrid.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// nx·ny when both counts are non-negative and the product fits the 32-bit
// index arithmetic of the grid; -1 otherwise.
int64_t NodeCount(int nx, int ny)
{
    if (nx < 0 || ny < 0)
        return -1;
    const int64_t n = static_cast<int64_t>(nx) * static_cast<int64_t>(ny);
    return n > INT_MAX ? -1 : n;
}

// (v - origin)/step truncated toward zero, or false when the quotient is not a
// finite number inside the int range (a zero step included).
bool CellIndex(double v, double origin, double step, int &index)
{
    const double q = (v - origin) / step;
    if (!(q > -2147483649.0 && q < 2147483648.0))
        return false;
    index = static_cast<int>(q);
    return true;
}

// A value array of n doubles, not yet set. Large arrays are offered huge pages where
// the platform has them: a fresh array is filled by page faults, and one per 2 MiB
// costs far less than one per 4 KiB.
double *AllocateValues(size_t n)
{
    double *p = new (std::nothrow) double[n];
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const size_t bytes = n * sizeof(double);
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (p && bytes >= (size_t{4} << 20) && page > 0) {
        const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) / page * page;
        const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) / page * page;
        if (end > begin)  // only advice: a refusal leaves ordinary pages
            madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
    return p;
}
}  // namespace

CSurfaceGrid::CSurfaceGrid()
    : m_nSize{0, 0}, m_dOrigin{0, 0}, m_dStep{0, 0}, m_dZRange{0, 0}, m_pValues(nullptr)
{
}

CSurfaceGrid::~CSurfaceGrid()
{
    Clear();
}

void CSurfaceGrid::Clear()
{
    m_nSize[0] = m_nSize[1] = 0;
    m_dOrigin[0] = m_dOrigin[1] = 0;
    m_dStep[0] = m_dStep[1] = 0;
    m_dZRange[0] = m_dZRange[1] = 0;
    delete[] m_pValues;
    m_pValues = nullptr;
}

bool CSurfaceGrid::Create(int nx, int ny, double xMin, double yMin, double dx, double dy)
{
    // As many nodes as now keep the value array: its pages need not be faulted in again.
    const int64_t count = NodeCount(nx, ny);
    if (count > 0 && m_pValues && count == NodeCount(m_nSize[0], m_nSize[1])) {
        double *values = m_pValues;
        m_pValues = nullptr;
        Adopt(nx, ny, xMin, yMin, dx, dy, values);
    } else if (!Allocate(nx, ny, xMin, yMin, dx, dy)) {
        return false;
    }
    const int64_t n = static_cast<int64_t>(nx) * ny;
    for (int64_t i = 0; i < n; ++i)
        m_pValues[i] = kGridBlank;
    return true;
}

bool CSurfaceGrid::Allocate(int nx, int ny, double xMin, double yMin, double dx, double dy)
{
    Clear();
    const int64_t n = NodeCount(nx, ny);
    if (n < 0)
        return false;
    double *values = nullptr;
    if (n > 0) {
        values = AllocateValues(static_cast<size_t>(n));
        if (!values)
            return false;
    }
    Adopt(nx, ny, xMin, yMin, dx, dy, values);
    return true;
}

void CSurfaceGrid::Adopt(int nx, int ny, double xMin, double yMin, double dx, double dy,
                         double *values)
{
    Clear();
    m_nSize[0] = nx;
    m_nSize[1] = ny;
    m_dOrigin[0] = xMin;
    m_dOrigin[1] = yMin;
    m_dStep[0] = dx;
    m_dStep[1] = dy;
    m_pValues = values;
}

bool CSurfaceGrid::SetData(int nx, int ny, double xMin, double yMin, double dx, double dy,
                           const double *values, double zLow, double zHigh)
{
    if (!Create(nx, ny, xMin, yMin, dx, dy))
        return false;
    const int n = nx * ny;
    if (n > 0 && !values) {
        Clear();
        return false;
    }
    for (int i = 0; i < n; ++i)
        m_pValues[i] = values[i];
    ComputeZRange(zLow, zHigh);
    return true;
}

void CSurfaceGrid::ComputeZRange(double zLow, double zHigh)
{
    // A bound that is not a number fails both tests and becomes the limit.
    const double lo = zLow > -kGridValueLimit ? zLow : -kGridValueLimit;
    const double hi = zHigh < kGridValueLimit ? zHigh : kGridValueLimit;
    double mn = 1e300;
    double mx = -1e300;
    const int n = m_nSize[0] * m_nSize[1];
    for (int i = 0; i < n; ++i) {
        const double v = m_pValues[i];
        if (!(v >= lo && v <= hi))  // also skips values that are not numbers
            continue;
        if (v < mn)
            mn = v;
        if (v > mx)
            mx = v;
    }
    m_dZRange[0] = mn;
    m_dZRange[1] = mx;
}

bool CSurfaceGrid::IsValidZ(double z) const
{
    if (z > m_dZRange[1] + 1e-6)
        return false;
    if (z < m_dZRange[0] - 1e-6)
        return false;
    return true;
}

double CSurfaceGrid::Interpolate(double x, double y) const
{
    const int nx = m_nSize[0];
    const int ny = m_nSize[1];
    int i = 0;
    int j = 0;
    // Truncation toward zero: less than one step before the origin still falls
    // into the first cell and is extrapolated from it.
    if (!CellIndex(x, m_dOrigin[0], m_dStep[0], i) || i < 0 || i > nx - 1)
        return kGridBlank;
    if (!CellIndex(y, m_dOrigin[1], m_dStep[1], j) || j < 0 || j > ny - 1)
        return kGridBlank;
    // The last column and row of nodes have no cell beyond them.
    if (i == nx - 1 || j == ny - 1)
        return kGridBlank;

    const double z00 = GetValue(i, j);
    const double z10 = GetValue(i + 1, j);
    const double z01 = GetValue(i, j + 1);
    const double z11 = GetValue(i + 1, j + 1);
    if (!IsValidZ(z00) || !IsValidZ(z10) || !IsValidZ(z01) || !IsValidZ(z11))
        return kGridBlank;

    const double tx = (x - GetX(i)) / m_dStep[0];
    const double ty = (y - GetY(j)) / m_dStep[1];
    if (std::fabs(tx) < 1e-6 && std::fabs(ty) < 1e-6)
        return z00;
    const double a = z00 + tx * (z10 - z00);
    const double b = z01 + tx * (z11 - z01);
    return a + ty * (b - a);
}
