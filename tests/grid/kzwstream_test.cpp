// LoadFile on what is not a regular file, and Read from streams that cannot seek.
#include "grid/surfacegrid.h"

#include "tests/grid/gridtesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The largest array this program asked for since the last reset. Every array form goes
// to malloc and free, so that the forms pair up under any allocator checker.
static std::atomic<std::size_t> g_largestArray{0};

// Raises the recorded maximum without a lock, since several threads may allocate at once. When the
// exchange fails, seen is reloaded with the current maximum, and the loop ends once that is at
// least n. A request for zero bytes becomes one byte, because operator new[] must not return null
// on success.
static void *AllocateArray(std::size_t n)
{
    std::size_t seen = g_largestArray.load();
    while (n > seen && !g_largestArray.compare_exchange_weak(seen, n)) {
    }
    return std::malloc(n ? n : 1);
}

// Replaces the array form for the whole program. The vectors in these tests allocate through the
// scalar form, so their buffers do not count towards the maximum.
void *operator new[](std::size_t n)
{
    void *p = AllocateArray(n);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return AllocateArray(n); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace {

// The memcpy fills the first bytes of u, which are its low-order bytes on a little-endian host,
// and PutLE then takes just sizeof v of them. T must be trivially copyable and at most 8 bytes
// wide.
template <class T> void Put(Bytes &b, T v)
{
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof v);
    PutLE(b, u, sizeof v);
}

// Builds the 99 header bytes, with two int32 counts first and six doubles after them, hence the
// shift by 2 into fields. The counts are not checked, so a test can announce far more values than
// it supplies.
Bytes Record(int32_t nx, int32_t ny, unsigned char type)
{
    Bytes b;
    const char *tags[] = {"m=\n", "n=\n", "xmin=\n", "ymin=\n", "  dx=\n", "  dy=\n", "zmin=\n",
                          "zmax=\n"};
    const double fields[] = {100.5, -20.25, 2.0, 0.5, -1e9, 1e9};
    for (int i = 0; i < 8; ++i) {
        b.insert(b.end(), tags[i], tags[i] + std::strlen(tags[i]));
        if (i < 2)
            Put<int32_t>(b, i == 0 ? nx : ny);
        else
            Put<double>(b, fields[i - 2]);
    }
    b.push_back(type);
    return b;
}

// The record with nx·ny values of the type, each different from its neighbours.
Bytes RecordWithValues(int32_t nx, int32_t ny, unsigned char type)
{
    Bytes b = Record(nx, ny, type);
    // The product is formed in 64 bits, so that large counts do not overflow an int.
    const int64_t n = static_cast<int64_t>(nx) * ny;
    for (int64_t i = 0; i < n; ++i) {
        // The int16 values stay in range for the sizes used: 5 x 400 nodes end at 1999 · 7 - 30000
        // = -16007. Among the doubles, node 0 and each 97th after it are blank.
        if (type == 2)
            Put<int16_t>(b, static_cast<int16_t>(i * 7 - 30000));
        else if (type == 4)
            Put<float>(b, static_cast<float>(i) * 0.37f - 5.0f);
        else
            Put<double>(b, i % 97 == 0 ? kGridBlank : static_cast<double>(i) * 1.0000001 - 3.0);
    }
    return b;
}

// bytes written into a pipe by another thread, read by Read from the pipe's other end.
bool ReadThroughPipe(CSurfaceGrid &g, const Bytes &bytes)
{
    std::signal(SIGPIPE, SIG_IGN);  // a reader that stops early must not end the test
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return false;
    }
    // The writer needs its own thread because a pipe holds a limited amount: a large record would
    // block here before Read had started. A write may also take only part of the data, hence the
    // loop.
    std::thread writer([&bytes, fd = fds[1]] {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // Closing the write end is what gives the reader end-of-file. Without it, Read would wait
        // forever on a record that is too short.
        close(fd);
    });
    FILE *f = fdopen(fds[0], "rb");
    const bool ok = f && g.Read(f);
    // The read end must be closed before the join. If Read gave up early, the writer may be
    // blocked on a full pipe, and only the close makes its write fail so that the thread can
    // finish.
    if (f)
        std::fclose(f);
    else
        close(fds[0]);
    writer.join();
    return ok;
}

bool ReadFromFile(CSurfaceGrid &g, const Bytes &bytes)
{
    FILE *f = std::tmpfile();
    if (!f)
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const bool ok = g.Read(f);
    std::fclose(f);
    return ok;
}

// Compares representations rather than values, so 0.0 and -0.0 differ while identical NaNs match.
// The dimensions are asserted first, since n is taken from a alone and sizes both arrays.
void ExpectSameBits(const CSurfaceGrid &a, const CSurfaceGrid &b)
{
    ASSERT_EQ(a.GetNx(), b.GetNx());
    ASSERT_EQ(a.GetNy(), b.GetNy());
    const double fields[][2] = {{a.GetX(0), b.GetX(0)}, {a.GetY(0), b.GetY(0)},
                                {a.GetDx(), b.GetDx()}, {a.GetDy(), b.GetDy()},
                                {a.GetZRange()[0], b.GetZRange()[0]},
                                {a.GetZRange()[1], b.GetZRange()[1]}};
    for (const auto &f : fields)
        EXPECT_EQ(std::memcmp(&f[0], &f[1], sizeof(double)), 0);
    const std::size_t n = static_cast<std::size_t>(a.GetNx()) * a.GetNy();
    // A grid without nodes may have no array, and memcmp must not be given a null pointer.
    if (n > 0) {
        EXPECT_EQ(std::memcmp(a.GetValues(), b.GetValues(), n * sizeof(double)), 0);
    }
}

TEST(KzwStream, AFifoIsRefusedWithoutWaitingForAWriter)
{
    const std::string path = TempPath("grid.fifo");
    std::remove(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    CSurfaceGrid g;
    MakeSample(g);
    // Opening a FIFO for reading normally blocks until a writer appears, so the load runs on
    // another thread and the test can time it.
    auto load = std::async(std::launch::async, [&] { return g.LoadFile(path.c_str()); });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "LoadFile waits for a writer";
        // A writer that comes and goes lets the waiting open return, so the test ends.
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when no reader is waiting, so fd may be negative.
        if (fd >= 0)
            close(fd);
    }
    // get waits for the thread to finish, so reading g afterwards does not race with LoadFile.
    EXPECT_FALSE(load.get());
    EXPECT_EQ(g.GetNx(), 3);  // untouched
    std::remove(path.c_str());
}

TEST(KzwStream, OnlyRegularFilesAreLoaded)
{
    // The refusal must rest on the kind of file, not on its content: /dev/zero would yield a
    // header of zero counts, which is a valid empty grid since tags are not compared. It must also
    // come before the grid is cleared.
    for (const std::string &path : {::testing::TempDir(), std::string("/dev/null"),
                                    std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        CSurfaceGrid g;
        MakeSample(g);
        EXPECT_FALSE(g.LoadFile(path.c_str()));
        EXPECT_EQ(g.GetNx(), 3);  // untouched, as for a file that does not open
        EXPECT_EQ(g.GetValue(1, 0), -2.0);
    }
}

TEST(KzwStream, APipeDeliversTheSameGridAsAFile)
{
    struct Case { const char *name; int32_t nx, ny; unsigned char type; };
    // 1100 x 1000 doubles are 8.8 MB, far more than a pipe holds at once, so the data arrives in
    // many pieces. With no columns the stream ends right after the header.
    const Case cases[] = {
        {"doubles past the first growth step", 1100, 1000, 8},
        {"floats", 300, 7, 4},
        {"int16", 5, 400, 2},
        {"no columns", 0, 50, 8},
        {"one node", 1, 1, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = RecordWithValues(c.nx, c.ny, c.type);
        CSurfaceGrid fromFile, fromPipe;
        ASSERT_TRUE(ReadFromFile(fromFile, bytes));
        ASSERT_TRUE(ReadThroughPipe(fromPipe, bytes));
        ExpectSameBits(fromPipe, fromFile);
    }
}

TEST(KzwStream, APipeThatEndsEarlyIsRefused)
{
    const Bytes full = RecordWithValues(40, 30, 8);
    // The cuts fall before the first byte, inside the dx field, right after the header, after one
    // value, and one byte before the end.
    for (std::size_t n : {std::size_t{0}, std::size_t{50}, std::size_t{99}, std::size_t{99 + 8},
                          full.size() - 1}) {
        SCOPED_TRACE(n);
        CSurfaceGrid g;
        MakeSample(g);
        EXPECT_FALSE(ReadThroughPipe(g, Bytes(full.begin(), full.begin() + n)));
        ExpectEmpty(g);
    }
}

TEST(KzwStream, AHugeHeaderOnAShortPipeClaimsLittleMemory)
{
    // About 17 GB in rows of 46000, about 2 GB in one row; the pipe holds 800 bytes.
    struct Case { const char *name; int32_t nx, ny; unsigned char type; };
    // All three counts stay below INT_MAX, 46000 x 46000 being 2,116,000,000, so the check on the
    // product lets them pass. A pipe cannot tell its length beforehand, so memory has to grow with
    // the data that really arrives.
    for (const Case &c : {Case{"46000 x 46000 doubles", 46000, 46000, 8},
                          Case{"one row of 268 million doubles", 268000000, 1, 8},
                          Case{"one column of 500 million floats", 1, 500000000, 4}}) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Record(c.nx, c.ny, c.type);
        bytes.resize(bytes.size() + 800, 0x11);
        CSurfaceGrid g;
        // The maximum only grows, so it is reset for each case, directly before the read.
        g_largestArray = 0;
        EXPECT_FALSE(ReadThroughPipe(g, bytes));
        ExpectEmpty(g);
        // The bound is 64 MiB, leaving room for a first block of fixed size but far below the 2 GB
        // that the smallest of these headers announces.
        EXPECT_LE(g_largestArray.load(), std::size_t{64} << 20);
    }
}

} // namespace
