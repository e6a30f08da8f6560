// The Kzw grid file: a 99-byte tagged header (counts, origin, steps, Z range and
// a value-type byte), then ny rows of nx values from yMin upward. Everything is
// little-endian, whatever the host, so it is packed and unpacked byte by byte.
#include "grid/surfacegrid.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include <sys/stat.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
const int kHeaderSize = 99;
const unsigned char kTypeInt16 = 2;
const unsigned char kTypeFloat32 = 4;
const unsigned char kTypeFloat64 = 8;
#if defined(_WIN32) || (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
const bool kLittleEndianHost = true;
#else
const bool kLittleEndianHost = false;
#endif

uint64_t LoadLE(const unsigned char *p, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void StoreLE(unsigned char *p, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i, v >>= 8)
        p[i] = static_cast<unsigned char>(v & 0xFF);
}

template <size_t N> struct UIntOf;
template <> struct UIntOf<2> { using type = uint16_t; };
template <> struct UIntOf<4> { using type = uint32_t; };
template <> struct UIntOf<8> { using type = uint64_t; };

// The little-endian value of type T (an integer or an IEEE float) at p: its bits,
// gathered into the unsigned integer of its size, copied into a T.
template <class T> T Load(const unsigned char *p)
{
    using U = typename UIntOf<sizeof(T)>::type;
    const U u = static_cast<U>(LoadLE(p, sizeof(T)));
    T v;
    std::memcpy(&v, &u, sizeof(T));
    return v;
}

template <class T> unsigned char *Put(unsigned char *p, T v)
{
    typename UIntOf<sizeof(T)>::type u;
    std::memcpy(&u, &v, sizeof(T));
    StoreLE(p, u, sizeof(T));
    return p + sizeof(T);
}

// The header's fields in file order, each after its tag: visit(tag, field) for each,
// so that the writer and the reader walk one layout.
struct CKzwHeader
{
    int32_t nx, ny;
    double xMin, yMin, dx, dy, zMin, zMax;
    unsigned char type;  // the byte after the last field
};

template <class H, class V> void ForEachHeaderField(H &h, V &&visit)
{
    visit("m=\n", h.nx);
    visit("n=\n", h.ny);
    visit("xmin=\n", h.xMin);
    visit("ymin=\n", h.yMin);
    visit("  dx=\n", h.dx);
    visit("  dy=\n", h.dy);
    visit("zmin=\n", h.zMin);
    visit("zmax=\n", h.zMax);
}

void PackHeader(const CKzwHeader &h, unsigned char *p)
{
    ForEachHeaderField(h, [&p](const char *tag, auto v) {
        const size_t n = std::strlen(tag);
        std::memcpy(p, tag, n);
        p = Put(p + n, v);
    });
    *p = h.type;
}

// The tags are skipped, never compared.
CKzwHeader UnpackHeader(const unsigned char *p)
{
    CKzwHeader h;
    ForEachHeaderField(h, [&p](const char *tag, auto &v) {
        p += std::strlen(tag);
        v = Load<typename std::remove_reference<decltype(v)>::type>(p);
        p += sizeof v;
    });
    h.type = *p;
    return h;
}

// 64-bit stream positions: files past 2 GiB must still measure right.
#ifdef _WIN32
int64_t Tell(FILE *f) { return _ftelli64(f); }
int Seek(FILE *f, int64_t at, int whence) { return _fseeki64(f, at, whence); }
#else
int64_t Tell(FILE *f) { return static_cast<int64_t>(ftello(f)); }
int Seek(FILE *f, int64_t at, int whence) { return fseeko(f, static_cast<off_t>(at), whence); }
#endif

// Bytes from the current position to the end of the stream, the position left
// where it was; -1 when the stream cannot seek.
int64_t BytesLeft(FILE *f)
{
    const int64_t here = Tell(f);
    if (here < 0 || Seek(f, 0, SEEK_END) != 0)
        return -1;
    const int64_t end = Tell(f);
    if (Seek(f, here, SEEK_SET) != 0)
        return -1;
    return end < here ? -1 : end - here;
}
}  // namespace

// A regular file only, opened without waiting: a FIFO's open would block until some
// writer came, and a device or a directory holds no grid file.
static FILE *OpenRegularFile(const char *path)
{
#ifdef _WIN32
    FILE *f = std::fopen(path, "rb");
    struct _stat64 st;
    if (f && (_fstat64(_fileno(f), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)) {
        std::fclose(f);
        f = nullptr;
    }
    return f;
#else
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    const int flags = fcntl(fd, F_GETFL);
    // Back to blocking reads once the file is known to be a regular one.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE *f = fdopen(fd, "rb");
    if (!f)
        close(fd);
    return f;
#endif
}

bool CSurfaceGrid::LoadFile(const char *path)
{
    FILE *f = OpenRegularFile(path);
    if (!f)
        return false;
    const bool ok = Read(f);
    std::fclose(f);
    return ok;
}

bool CSurfaceGrid::SaveFile(const char *path)
{
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool written = Write(f);
    // The close flushes the last buffer: a full disk may only show here.
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

namespace {

// count values of the value block, read from f into bytes (size·count of them) and
// unpacked into out[0 .. count-1]. For doubles bytes may be out itself.
bool ReadValues(FILE *f, int size, size_t count, unsigned char *bytes, double *out)
{
    const size_t n = static_cast<size_t>(size) * count;
    if (std::fread(bytes, 1, n, f) != n)
        return false;
    if (size == 2) {
        for (size_t i = 0; i < count; ++i)
            out[i] = double(Load<int16_t>(bytes + 2 * i));
    } else if (size == 4) {
        for (size_t i = 0; i < count; ++i)
            out[i] = double(Load<float>(bytes + 4 * i));
    } else if (!kLittleEndianHost) {
        for (size_t i = 0; i < count; ++i)
            out[i] = Load<double>(bytes + 8 * i);
    }
    return true;
}

// The first step, in values, of a value array that grows as a stream delivers it, and
// the most values read at a time.
const size_t kStreamStep = size_t{1} << 20;

// The value block into out (nx·ny values): doubles in one read, unpacked in place where
// the host's byte order differs from the file's; other types through one row buffer.
bool ReadBlock(FILE *f, int size, int nx, int ny, double *out)
{
    const size_t cols = static_cast<size_t>(nx);
    const size_t n = cols * static_cast<size_t>(ny);
    if (n == 0)
        return true;
    if (size == 8)
        return ReadValues(f, 8, n, reinterpret_cast<unsigned char *>(out), out);
    unsigned char *row = new (std::nothrow) unsigned char[static_cast<size_t>(size) * cols];
    bool ok = row != nullptr;
    for (int r = 0; ok && r < ny; ++r)
        ok = ReadValues(f, size, cols, row, out + static_cast<size_t>(r) * cols);
    delete[] row;
    return ok;
}

// The value block as the stream delivers it, at most kStreamStep values at a time, into
// a new[] array that grows by doubling from kStreamStep values: a header that claims
// more than the stream holds costs at most about twice what it did hold, however its
// rows are shaped. out is null for no values.
bool ReadStreamedBlock(FILE *f, int size, int nx, int ny, double *&out)
{
    out = nullptr;
    const size_t n = static_cast<size_t>(nx) * static_cast<size_t>(ny);
    if (n == 0)
        return true;
    const size_t step = n < kStreamStep ? n : kStreamStep;
    unsigned char *chunk = nullptr;
    if (size != 8) {
        chunk = new (std::nothrow) unsigned char[static_cast<size_t>(size) * step];
        if (!chunk)
            return false;
    }
    double *values = nullptr;
    size_t capacity = 0;
    size_t done = 0;
    bool ok = true;
    while (ok && done < n) {
        if (done == capacity) {
            const size_t grown = capacity == 0 ? step : capacity < n - capacity ? 2 * capacity : n;
            double *larger = new (std::nothrow) double[grown];
            ok = larger != nullptr;
            if (ok && capacity > 0)
                std::memcpy(larger, values, capacity * sizeof(double));
            delete[] values;
            values = larger;
            capacity = grown;
            if (!ok)
                break;
        }
        const size_t take = capacity - done < step ? capacity - done : step;
        double *dest = values + done;
        ok = ReadValues(f, size, take, chunk ? chunk : reinterpret_cast<unsigned char *>(dest),
                        dest);
        done += take;
    }
    delete[] chunk;
    if (!ok) {
        delete[] values;
        return false;
    }
    out = values;
    return true;
}

} // namespace

// A file that ends early anywhere gives false and an empty grid. A stream that can seek
// is measured before the grid is allocated, so that a short file cannot make the reader
// claim memory for values it does not hold; one that cannot (a pipe) is read as its
// values arrive.
bool CSurfaceGrid::Read(FILE *f)
{
    Clear();
    unsigned char bytes[kHeaderSize];
    if (std::fread(bytes, 1, kHeaderSize, f) != static_cast<size_t>(kHeaderSize))
        return false;
    const CKzwHeader h = UnpackHeader(bytes);
    const int size = h.type == kTypeInt16 ? 2 : h.type == kTypeFloat32 ? 4 : 8;
    if (h.nx < 0 || h.ny < 0 || static_cast<int64_t>(h.nx) * h.ny > INT32_MAX)
        return false;

    const int64_t left = BytesLeft(f);
    bool ok = false;
    if (left >= 0) {
        // Every value is read, or the grid is cleared again: no blank fill.
        ok = left >= static_cast<int64_t>(size) * h.nx * h.ny &&
             Allocate(h.nx, h.ny, h.xMin, h.yMin, h.dx, h.dy) &&
             ReadBlock(f, size, h.nx, h.ny, m_pValues);
    } else {
        double *values = nullptr;
        ok = ReadStreamedBlock(f, size, h.nx, h.ny, values);
        if (ok)
            Adopt(h.nx, h.ny, h.xMin, h.yMin, h.dx, h.dy, values);
    }
    if (!ok) {
        Clear();
        return false;
    }
    // The header's range governs validity; the values are not scanned.
    m_dZRange[0] = h.zMin;
    m_dZRange[1] = h.zMax;
    return true;
}

bool CSurfaceGrid::Write(FILE *f)
{
    const int nx = m_nSize[0];
    const int ny = m_nSize[1];
    const CKzwHeader h = {nx, ny, m_dOrigin[0], m_dOrigin[1], m_dStep[0], m_dStep[1],
                          m_dZRange[0], m_dZRange[1], kTypeFloat64};
    unsigned char bytes[kHeaderSize];
    PackHeader(h, bytes);
    if (std::fwrite(bytes, 1, kHeaderSize, f) != static_cast<size_t>(kHeaderSize))
        return false;
    if (nx == 0 || ny == 0)
        return true;

    const size_t rowBytes = 8 * static_cast<size_t>(nx);
    unsigned char *row = new (std::nothrow) unsigned char[rowBytes];
    if (!row)
        return false;
    bool ok = true;
    for (int r = 0; ok && r < ny; ++r) {
        for (int c = 0; c < nx; ++c)
            Put<double>(row + 8 * static_cast<size_t>(c), GetValue(c, r));
        ok = std::fwrite(row, 1, rowBytes, f) == rowBytes;
    }
    delete[] row;
    return ok;
}
