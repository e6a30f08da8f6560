// Feeds arbitrary bytes to CSurfaceGrid::Read as a Kzw file, from a stream that can seek
// and from one that cannot, as a pipe: both must agree. A grid that reads must write
// back and read again to the same header and values.
#include "grid/surfacegrid.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/types.h>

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

// The input as a stream without a seek function, so that it reads as a pipe does.
struct CCursor
{
    const uint8_t *data;
    size_t size, at;
};

ssize_t ReadCursor(void *cookie, char *buf, size_t n)
{
    CCursor *c = static_cast<CCursor *>(cookie);
    const size_t take = n < c->size - c->at ? n : c->size - c->at;
    std::memcpy(buf, c->data + c->at, take);
    c->at += take;
    return static_cast<ssize_t>(take);
}

bool SameGrid(const CSurfaceGrid &a, const CSurfaceGrid &b)
{
    if (a.GetNx() != b.GetNx() || a.GetNy() != b.GetNy() || !Same(a.GetX(0), b.GetX(0)) ||
        !Same(a.GetY(0), b.GetY(0)) || !Same(a.GetDx(), b.GetDx()) ||
        !Same(a.GetDy(), b.GetDy()) || !Same(a.GetZRange()[0], b.GetZRange()[0]) ||
        !Same(a.GetZRange()[1], b.GetZRange()[1]))
        return false;
    for (int r = 0; a.GetNx() > 0 && r < a.GetNy(); ++r)
        for (int c = 0; c < a.GetNx(); ++c)
            if (!Same(a.GetValue(c, r), b.GetValue(c, r)))
                return false;
    return true;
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

    CCursor cursor = {data, size, 0};
    cookie_io_functions_t io = {ReadCursor, nullptr, nullptr, nullptr};
    FILE *piped = fopencookie(&cursor, "rb", io);
    if (piped) {
        CSurfaceGrid streamed;
        const bool streamedOk = streamed.Read(piped);
        std::fclose(piped);
        Check(streamedOk == ok && (!ok || SameGrid(streamed, grid)));
    }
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
