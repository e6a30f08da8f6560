// The Kzw grid file: a 99-byte tagged header (counts, origin, steps, Z range and
// a value-type byte), then ny rows of nx values from yMin upward. Everything is
// little-endian, whatever the host, so it is packed and unpacked byte by byte.
#include "grid/surfacegrid.h"

#include <cstdint>
#include <cstring>
#include <new>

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

unsigned char *PutTag(unsigned char *p, const char *tag)
{
    const size_t n = std::strlen(tag);
    std::memcpy(p, tag, n);
    return p + n;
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

bool CSurfaceGrid::LoadFile(const char *path)
{
    FILE *f = std::fopen(path, "rb");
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

// A file that ends early anywhere gives false and an empty grid. The value block
// is measured against the file before the grid is allocated, so a short file
// cannot make the reader claim memory for values it does not hold.
bool CSurfaceGrid::Read(FILE *f)
{
    Clear();
    unsigned char header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, f) != static_cast<size_t>(kHeaderSize))
        return false;

    // The tags are skipped, never compared.
    const int nx = Load<int32_t>(header + 3);
    const int ny = Load<int32_t>(header + 10);
    const double xMin = Load<double>(header + 20);
    const double yMin = Load<double>(header + 34);
    const double dx = Load<double>(header + 48);
    const double dy = Load<double>(header + 62);
    const double zMin = Load<double>(header + 76);
    const double zMax = Load<double>(header + 90);
    const unsigned char type = header[98];
    const int size = type == kTypeInt16 ? 2 : type == kTypeFloat32 ? 4 : 8;

    if (nx < 0 || ny < 0 || static_cast<int64_t>(nx) * ny > INT32_MAX)
        return false;
    const int64_t need = static_cast<int64_t>(size) * nx * ny;
    const int64_t left = BytesLeft(f);
    if (left < need)
        return false;
    // Every value is read below, or the grid is cleared again: no blank fill.
    if (!Allocate(nx, ny, xMin, yMin, dx, dy))
        return false;
    // The header's range governs validity; the values are not scanned.
    m_dZRange[0] = zMin;
    m_dZRange[1] = zMax;

    const int n = nx * ny;
    if (n == 0)
        return true;
    bool ok = true;
    if (size == 8) {
        // One read of the whole block, then unpacked in place where the host's byte
        // order differs from the file's.
        unsigned char *bytes = reinterpret_cast<unsigned char *>(m_pValues);
        ok = std::fread(bytes, 8, static_cast<size_t>(n), f) == static_cast<size_t>(n);
        if (!kLittleEndianHost) {
            for (int i = 0; ok && i < n; ++i)
                m_pValues[i] = Load<double>(bytes + 8 * static_cast<size_t>(i));
        }
    } else {
        const size_t rowBytes = static_cast<size_t>(size) * static_cast<size_t>(nx);
        unsigned char *row = new (std::nothrow) unsigned char[rowBytes];
        ok = row != nullptr;
        for (int r = 0; ok && r < ny; ++r) {
            ok = std::fread(row, 1, rowBytes, f) == rowBytes;
            for (int c = 0; ok && c < nx; ++c) {
                const unsigned char *p = row + static_cast<size_t>(size) * c;
                SetValue(c, r, size == 2 ? double(Load<int16_t>(p)) : double(Load<float>(p)));
            }
        }
        delete[] row;
    }
    if (!ok)
        Clear();
    return ok;
}

bool CSurfaceGrid::Write(FILE *f)
{
    const int nx = m_nSize[0];
    const int ny = m_nSize[1];
    unsigned char header[kHeaderSize];
    unsigned char *p = header;
    p = PutTag(p, "m=\n");
    p = Put<int32_t>(p, nx);
    p = PutTag(p, "n=\n");
    p = Put<int32_t>(p, ny);
    p = PutTag(p, "xmin=\n");
    p = Put<double>(p, m_dOrigin[0]);
    p = PutTag(p, "ymin=\n");
    p = Put<double>(p, m_dOrigin[1]);
    p = PutTag(p, "  dx=\n");
    p = Put<double>(p, m_dStep[0]);
    p = PutTag(p, "  dy=\n");
    p = Put<double>(p, m_dStep[1]);
    p = PutTag(p, "zmin=\n");
    p = Put<double>(p, m_dZRange[0]);
    p = PutTag(p, "zmax=\n");
    p = Put<double>(p, m_dZRange[1]);
    *p = kTypeFloat64;
    if (std::fwrite(header, 1, kHeaderSize, f) != static_cast<size_t>(kHeaderSize))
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
