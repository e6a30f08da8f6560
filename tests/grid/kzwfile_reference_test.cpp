// LoadFile against the bytes of a file written plainly: every value bit for bit, blank
// and not-a-number nodes included, and no value that the file does not hold.

#include "grid/surfacegrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

void put(std::string &s, const void *p, std::size_t n)
{
    s.append(static_cast<const char *>(p), n);  // the test runs on little-endian hosts
}

std::string plainFile(int nx, int ny, const std::vector<double> &values)
{
    std::string s;
    const double header[] = {194055.0, 4038910.0, 7.5, 7.9, 1.0, 2.0};
    const char *tags[] = {"xmin=\n", "ymin=\n", "  dx=\n", "  dy=\n", "zmin=\n", "zmax=\n"};
    s += "m=\n";
    put(s, &nx, 4);
    s += "n=\n";
    put(s, &ny, 4);
    for (int i = 0; i < 6; ++i) {
        s += tags[i];
        put(s, &header[i], 8);
    }
    s += '\x08';
    put(s, values.data(), 8 * values.size());
    return s;
}

TEST(KzwFileReference, RandomValuesReadBitForBit)
{
    std::mt19937_64 rng(5);
    const std::string path = ::testing::TempDir() + "kzwfile_reference.kzw";
    // 600 x 500 doubles pass the size where the value array is offered huge pages.
    const int sizes[][2] = {{1, 1}, {3, 2}, {17, 9}, {600, 500}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(size[0]);
        std::vector<double> values(static_cast<std::size_t>(size[0]) * size[1]);
        for (double &v : values) {
            const std::uint64_t bits = rng();
            std::memcpy(&v, &bits, 8);  // any pattern, not-a-number payloads included
        }
        values[0] = 1e31;
        const std::string bytes = plainFile(size[0], size[1], values);
        for (const bool whole : {true, false}) {
            FILE *f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            const std::size_t n = whole ? bytes.size() : bytes.size() - 1;
            ASSERT_EQ(std::fwrite(bytes.data(), 1, n, f), n);
            ASSERT_EQ(std::fclose(f), 0);

            CSurfaceGrid g;
            ASSERT_EQ(g.LoadFile(path.c_str()), whole);
            if (!whole) {  // one byte short: nothing is kept
                EXPECT_EQ(g.GetNx(), 0);
                EXPECT_EQ(g.GetValues(), nullptr);
                continue;
            }
            ASSERT_EQ(g.GetNx(), size[0]);
            ASSERT_EQ(g.GetNy(), size[1]);
            EXPECT_EQ(std::memcmp(g.GetValues(), values.data(), 8 * values.size()), 0);
        }
    }
    std::remove(path.c_str());
}

} // namespace
