// Feeds arbitrary bytes to CSurfaceGrid::Read as a Kzw file. A grid that reads
// must write back and read again to the same header and values.
#include "grid/surfacegrid.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool Same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!f)
        return 0;
    CSurfaceGrid grid;
    const bool ok = grid.Read(f);
    std::fclose(f);
    if (!ok) {
        Check(grid.GetNx() == 0 && grid.GetNy() == 0);
        return 0;
    }

    const int nx = grid.GetNx();
    const int ny = grid.GetNy();
    Check(nx >= 0 && ny >= 0);
    // Every node lies inside the file, so the grid cannot outgrow the input.
    const size_t n = static_cast<size_t>(nx) * static_cast<size_t>(ny);
    Check(99 + 2 * n <= size);
    for (double x : {-1.0, 0.5, 3.25})
        for (double y : {-0.5, 0.0, 2.75})
            grid.Interpolate(grid.GetX(0) + x * grid.GetDx(), grid.GetY(0) + y * grid.GetDy());

    std::vector<unsigned char> saved(99 + 8 * n + 1);  // room for the stream's end mark
    FILE *out = fmemopen(saved.data(), saved.size(), "wb");
    if (!out)
        return 0;
    Check(grid.Write(out));
    std::fclose(out);

    FILE *again = fmemopen(saved.data(), saved.size(), "rb");
    if (!again)
        return 0;
    CSurfaceGrid copy;
    Check(copy.Read(again));
    std::fclose(again);
    Check(copy.GetNx() == nx && copy.GetNy() == ny);
    Check(Same(copy.GetX(0), grid.GetX(0)) && Same(copy.GetY(0), grid.GetY(0)));
    Check(Same(copy.GetDx(), grid.GetDx()) && Same(copy.GetDy(), grid.GetDy()));
    Check(Same(copy.GetZRange()[0], grid.GetZRange()[0]));
    Check(Same(copy.GetZRange()[1], grid.GetZRange()[1]));
    for (int r = 0; n > 0 && r < ny; ++r)
        for (int c = 0; c < nx; ++c)
            Check(Same(copy.GetValue(c, r), grid.GetValue(c, r)));
    return 0;
}
