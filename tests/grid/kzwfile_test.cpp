/*
 * Checks the reading and writing of Kzw grids by building files byte by byte and comparing them
 * with what CSurfaceGrid produces or accepts. Header assembles the 99 bytes before the values, and
 * the Put helpers append fields to the same buffer. ReadBytes and WriteBytes carry such buffers
 * through temporary streams, while the SaveFile and LoadFile tests use named files that they
 * remove afterwards. Two outcomes of a failed load are kept apart: a file that cannot be opened
 * leaves the grid as it was, and one that opens but proves bad leaves it empty.
 */
#include "grid/surfacegrid.h"

#include "tests/grid/gridtesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The bit pattern goes through an integer of the same size, so PutLE can emit the bytes in file
// order and NaN payloads or signed zeros are not altered by arithmetic.
void PutDouble(Bytes &b, double d)
{
    uint64_t u;
    std::memcpy(&u, &d, 8);
    PutLE(b, u, 8);
}

void PutFloat(Bytes &b, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutLE(b, u, 4);
}

// The terminating zero is left out, because strlen stops before it and the file holds only the
// visible characters and the newline.
void PutTag(Bytes &b, const char *tag)
{
    b.insert(b.end(), tag, tag + std::strlen(tag));
}

// A Kzw header as the format lays it out, without values.
Bytes Header(int32_t nx, int32_t ny, unsigned char type, double zMin = 0, double zMax = 0)
{
    // The size is fixed: two counts of 3 + 4 bytes make 14, six doubles of 6 + 8 bytes make 84,
    // and the type byte brings it to 99. The tests below rely on 99 as the offset of the first
    // value.
    Bytes b;
    PutTag(b, "m=\n");
    PutLE(b, static_cast<uint32_t>(nx), 4);
    PutTag(b, "n=\n");
    PutLE(b, static_cast<uint32_t>(ny), 4);
    const char *tags[] = {"xmin=\n", "ymin=\n", "  dx=\n", "  dy=\n", "zmin=\n", "zmax=\n"};
    const double fields[] = {100.5, -20.25, 2.0, 0.5, zMin, zMax};
    for (int i = 0; i < 6; ++i) {
        PutTag(b, tags[i]);
        PutDouble(b, fields[i]);
    }
    b.push_back(type);
    return b;
}

// Reads g from a temporary stream holding bytes, positioned at offset.
bool ReadBytes(CSurfaceGrid &g, const Bytes &bytes, long offset = 0)
{
    // A helper that returns a value cannot use the ASSERT macros, which return void, so a missing
    // stream is recorded with ADD_FAILURE and reported to the caller as false.
    FILE *f = std::tmpfile();
    if (!f) {
        ADD_FAILURE() << "no temporary file";
        return false;
    }
    // An empty vector may hand out a null data pointer, so nothing is written for the zero-length
    // case that the truncation test passes in.
    if (!bytes.empty()) {
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    // The seek does two jobs: it sets the start position for Read, and C requires a repositioning
    // call between writing and reading the same stream.
    EXPECT_EQ(std::fseek(f, offset, SEEK_SET), 0);
    const bool ok = g.Read(f);
    std::fclose(f);
    return ok;
}

Bytes WriteBytes(CSurfaceGrid &g)
{
    Bytes out;
    FILE *f = std::tmpfile();
    if (!f) {
        ADD_FAILURE() << "no temporary file";
        return out;
    }
    EXPECT_TRUE(g.Write(f));
    // Write started at position 0, so the position after it is the number of bytes written. The
    // rewind that follows also flushes them and lets the stream switch to reading.
    const long n = std::ftell(f);
    std::rewind(f);
    out.resize(static_cast<size_t>(n));
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

// A file that cannot be opened gives an empty result without a failure of its own, so callers must
// check the size or content they get.
Bytes FileBytes(const std::string &path)
{
    Bytes out;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    // An int is needed here: stored in an unsigned char, EOF would become 255 and the loop would
    // not end.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return out;
}

// The counts use ASSERT so that a mismatch leaves before the loops index b by the dimensions of a.
// An ASSERT returns from this helper only; the calling test runs on. Values are compared with ==,
// so a NaN node would count as a difference.
void ExpectSameGrid(const CSurfaceGrid &a, const CSurfaceGrid &b)
{
    ASSERT_EQ(a.GetNx(), b.GetNx());
    ASSERT_EQ(a.GetNy(), b.GetNy());
    EXPECT_EQ(a.GetX(0), b.GetX(0));
    EXPECT_EQ(a.GetY(0), b.GetY(0));
    EXPECT_EQ(a.GetDx(), b.GetDx());
    EXPECT_EQ(a.GetDy(), b.GetDy());
    EXPECT_EQ(a.GetZRange()[0], b.GetZRange()[0]);
    EXPECT_EQ(a.GetZRange()[1], b.GetZRange()[1]);
    for (int r = 0; r < a.GetNy(); ++r)
        for (int c = 0; c < a.GetNx(); ++c)
            EXPECT_EQ(a.GetValue(c, r), b.GetValue(c, r)) << c << ", " << r;
}

TEST(KzwFile, WriteLaysOutHeaderAndRows)
{
    CSurfaceGrid g;
    MakeSample(g);
    const Bytes b = WriteBytes(g);
    // The sample has 3 x 2 nodes, so the size is 99 + 6 · 8 = 147.
    ASSERT_EQ(b.size(), 147u);
    const Bytes start = {0x6D, 0x3D, 0x0A, 0x03, 0x00, 0x00, 0x00, 0x6E, 0x3D, 0x0A,
                         0x02, 0x00, 0x00, 0x00, 0x78, 0x6D, 0x69, 0x6E, 0x3D, 0x0A};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 20), start);
    // Built independently, field by field: the whole header and value type 8.
    const Bytes header = Header(3, 2, 8, -2.0, 6.25);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 99), header);
    // The blank node (2, 0) as the little-endian double 1e31.
    const Bytes blank = {0x24, 0xB0, 0x08, 0x88, 0xEF, 0x8D, 0x5F, 0x46};
    // Values run along a row first: node (2, 0) is the third value, 16 bytes after the header, and
    // node (0, 1) is the fourth, 24 bytes after it.
    EXPECT_EQ(Bytes(b.begin() + 99 + 16, b.begin() + 99 + 24), blank);
    // Node (0, 1) starts the second row.
    Bytes four;
    PutDouble(four, 4.0);
    EXPECT_EQ(Bytes(b.begin() + 99 + 24, b.begin() + 99 + 32), four);
}

TEST(KzwFile, SaveAndLoadRoundTrip)
{
    CSurfaceGrid g;
    MakeSample(g);
    const std::string path = TempPath("roundtrip.kzw");
    ASSERT_TRUE(g.SaveFile(path.c_str()));
    EXPECT_EQ(FileBytes(path).size(), 147u);
    CSurfaceGrid back;
    ASSERT_TRUE(back.LoadFile(path.c_str()));
    ExpectSameGrid(g, back);
    EXPECT_EQ(back.GetValue(2, 0), kGridBlank);
    std::remove(path.c_str());
}

// The stored range 0 to 0 must travel as it is. Recomputing it from six blank nodes would give
// 1e300 and -1e300, as the ComputeZRange test shows.
TEST(KzwFile, ACreatedGridKeepsItsEmptyZRange)
{
    CSurfaceGrid g;
    ASSERT_TRUE(g.Create(2, 3, 1, 2, 3, 4));
    CSurfaceGrid back;
    ASSERT_TRUE(ReadBytes(back, WriteBytes(g)));
    ExpectSameGrid(g, back);
    EXPECT_EQ(back.GetZRange()[0], 0.0);
    EXPECT_EQ(back.GetZRange()[1], 0.0);
}

TEST(KzwFile, ValueTypes)
{
    struct Case {
        const char *name;
        unsigned char type;
        Bytes values;  // 2 x 2 nodes, row 0 first
        double expect[4];
    };
    // The patterns cover sign extension and both ends of the range: 0xFFFF is -1, 0x1234 is 4660,
    // 0x8000 is -32768 and 0x7FFF is 32767.
    Bytes int16;
    PutLE(int16, 0xFFFF, 2);
    PutLE(int16, 0x1234, 2);
    PutLE(int16, 0x8000, 2);
    PutLE(int16, 0x7FFF, 2);
    Bytes float32;
    for (float f : {1e31f, 1.5f, -0.25f, 3e38f})
        PutFloat(float32, f);
    Bytes float64;
    for (double d : {kGridBlank, 2.5, -7.0, 1e-310})
        PutDouble(float64, d);
    // Types 2 and 4 select int16 and float32, and the other codes tried here are read as doubles.
    // A float 1e31 widens to 9.999999848243207e30, which differs from kGridBlank, so the reader
    // must not turn it into the blank value. 1e-310 is subnormal and would show any flushing to
    // zero.
    const Case cases[] = {
        {"int16", 2, int16, {-1.0, 4660.0, -32768.0, 32767.0}},
        {"float32, widened exactly", 4, float32,
         {9.999999848243207e30, 1.5, -0.25, static_cast<double>(3e38f)}},
        {"float64", 8, float64, {kGridBlank, 2.5, -7.0, 1e-310}},
        {"type 0 as float64", 0, float64, {kGridBlank, 2.5, -7.0, 1e-310}},
        {"type 3 as float64", 3, float64, {kGridBlank, 2.5, -7.0, 1e-310}},
        {"type 255 as float64", 255, float64, {kGridBlank, 2.5, -7.0, 1e-310}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = Header(2, 2, c.type, 10, 20);
        file.insert(file.end(), c.values.begin(), c.values.end());
        CSurfaceGrid g;
        ASSERT_TRUE(ReadBytes(g, file));
        EXPECT_EQ(g.GetValue(0, 0), c.expect[0]);
        EXPECT_EQ(g.GetValue(1, 0), c.expect[1]);
        EXPECT_EQ(g.GetValue(0, 1), c.expect[2]);
        EXPECT_EQ(g.GetValue(1, 1), c.expect[3]);
        // Origin and step come from Header: 100.5 + 2.0 = 102.5 and -20.25 + 0.5 = -19.75.
        EXPECT_EQ(g.GetX(1), 102.5);
        EXPECT_EQ(g.GetY(1), -19.75);
    }
}

TEST(KzwFile, TheHeaderZRangeGovernsValidity)
{
    // The header claims 10 to 20 although one value is 30. A range recomputed on reading would
    // take in the 30 and make the last check fail.
    Bytes file = Header(3, 2, 8, 10, 20);
    for (double d : {15.0, 16.0, 17.0, 15.0, 16.0, 30.0})
        PutDouble(file, d);
    CSurfaceGrid g;
    ASSERT_TRUE(ReadBytes(g, file));
    EXPECT_EQ(g.GetZRange()[0], 10.0);
    EXPECT_EQ(g.GetZRange()[1], 20.0);
    // The point lies half a step into cell (0, 0) both ways, so corners 15, 16, 15 and 16 average
    // to 15.5.
    EXPECT_DOUBLE_EQ(g.Interpolate(101.5, -20.0), 15.5);
    EXPECT_EQ(g.Interpolate(103.5, -20.0), kGridBlank);  // cell (1, 0) holds 30
}

TEST(KzwFile, TagsAreNotCompared)
{
    Bytes file = Header(2, 1, 8);
    // These are the offsets of the first byte of each tag: the counts are 7 bytes apart, the
    // doubles 14. Only positions matter to the reader, not the letters found there.
    for (size_t at : {0u, 7u, 14u, 28u, 42u, 56u, 70u, 84u})
        file[at] = 'Q';
    PutDouble(file, 1.0);
    PutDouble(file, 2.0);
    CSurfaceGrid g;
    ASSERT_TRUE(ReadBytes(g, file));
    EXPECT_EQ(g.GetNx(), 2);
    EXPECT_EQ(g.GetValue(1, 0), 2.0);
}

TEST(KzwFile, ReadsFromTheCurrentPositionAndIgnoresTrailingBytes)
{
    // Five junk bytes stand before the record and three after it. Had Read gone back to the start
    // of the stream, it would take the junk for the header.
    Bytes file = {1, 2, 3, 4, 5};
    const Bytes header = Header(2, 1, 4);
    file.insert(file.end(), header.begin(), header.end());
    PutFloat(file, 7.0f);
    PutFloat(file, 8.0f);
    file.insert(file.end(), {9, 9, 9});
    CSurfaceGrid g;
    ASSERT_TRUE(ReadBytes(g, file, 5));
    EXPECT_EQ(g.GetValue(0, 0), 7.0);
    EXPECT_EQ(g.GetValue(1, 0), 8.0);
}

TEST(KzwFile, AFileThatEndsEarlyIsRefused)
{
    // Every length short of the full record, for each value size: inside the
    // header, before the value-type byte, inside the values.
    for (unsigned char type : {2, 4, 8}) {
        // The value type doubles as the bytes per value for 2, 4 and 8, so the full record is 99 +
        // 6 · size: 111, 123 or 147 bytes.
        const int size = type;
        Bytes file = Header(3, 2, type, 0, 10);
        file.resize(99 + size * 6, 0x01);
        for (size_t n = 0; n < file.size(); ++n) {
            SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(n) + " bytes");
            CSurfaceGrid g;
            // The grid is filled first, so that ExpectEmpty proves the failed read cleared it and
            // not merely that it was never populated.
            ASSERT_TRUE(g.Create(2, 2, 1, 1, 1, 1));
            EXPECT_FALSE(ReadBytes(g, Bytes(file.begin(), file.begin() + n)));
            ExpectEmpty(g);
        }
        // The complete record must load, which shows that the refusals above came from the missing
        // bytes and not from the content.
        CSurfaceGrid g;
        EXPECT_TRUE(ReadBytes(g, file));
        EXPECT_EQ(g.GetNx(), 3);
    }
}

TEST(KzwFile, BadCountsAreRefusedBeforeAnyAllocation)
{
    struct Case { const char *name; int32_t nx, ny; unsigned char type; };
    // Each header comes without values. 40000 x 40000 fits an int but would need 12.8 GB, so the
    // count has to be held against the bytes left in the file. -2 x -2 has a positive product, so
    // the signs need their own check, and 65536 x 32768 is 2^31, one more than INT_MAX.
    const Case cases[] = {
        {"40000 x 40000 doubles in a 99-byte file", 40000, 40000, 8},
        {"INT_MAX int16 values", 2147483647, 1, 2},
        {"negative nx", -1, 5, 8},
        {"negative ny", 5, -3, 8},
        {"both negative", -2, -2, 8},
        {"product beyond INT_MAX", 65536, 32768, 8},
        {"the largest counts", 2147483647, 2147483647, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CSurfaceGrid g;
        EXPECT_FALSE(ReadBytes(g, Header(c.nx, c.ny, c.type)));
        ExpectEmpty(g);
    }
}

TEST(KzwFile, ZeroCountsGiveAnEmptyValueArray)
{
    CSurfaceGrid g;
    // With no columns there are no value bytes to expect, so the bare header is a complete file.
    // The other count and the Z range are still kept as read.
    ASSERT_TRUE(ReadBytes(g, Header(0, 1000, 8, 1, 2)));
    EXPECT_EQ(g.GetNx(), 0);
    EXPECT_EQ(g.GetNy(), 1000);
    EXPECT_EQ(g.GetZRange()[1], 2.0);
}

TEST(KzwFile, FilesThatCannotBeOpened)
{
    CSurfaceGrid g;
    MakeSample(g);
    const std::string missing = TempPath("no/such/dir/grid.kzw");
    EXPECT_FALSE(g.LoadFile(missing.c_str()));
    EXPECT_EQ(g.GetNx(), 3);  // untouched
    EXPECT_EQ(g.GetValue(1, 0), -2.0);
    EXPECT_FALSE(g.SaveFile(missing.c_str()));
}

// The file opens and its header is good, but the six doubles it announces are absent. By then the
// old sample must be gone, unlike for a file that does not open.
TEST(KzwFile, AFailedLoadLeavesTheGridEmpty)
{
    const std::string path = TempPath("short.kzw");
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const Bytes header = Header(3, 2, 8);
    std::fwrite(header.data(), 1, header.size(), f);
    std::fclose(f);
    CSurfaceGrid g;
    MakeSample(g);
    EXPECT_FALSE(g.LoadFile(path.c_str()));
    ExpectEmpty(g);
    std::remove(path.c_str());
}

TEST(KzwFile, AFullDiskIsNotReportedAsSuccess)
{
    // On Linux this device opens normally and fails writes with a no-space error. Where it does
    // not exist the test is skipped.
    FILE *probe = std::fopen("/dev/full", "wb");
    if (!probe)
        GTEST_SKIP() << "no /dev/full here";
    std::fclose(probe);
    CSurfaceGrid g;
    MakeSample(g);
    // The 147 bytes fit in a stdio buffer, so the error surfaces only when the stream is flushed
    // or closed. SaveFile must take that result into account.
    EXPECT_FALSE(g.SaveFile("/dev/full"));
    CSurfaceGrid big;  // more than one stdio buffer, so Write itself fails
    // 300 x 300 doubles are 720,000 bytes, enough to force real writes while Write is still
    // running.
    ASSERT_TRUE(big.Create(300, 300, 0, 0, 1, 1));
    FILE *f = std::fopen("/dev/full", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(big.Write(f));
    std::fclose(f);
}

TEST(KzwFile, WritingToAReadOnlyStreamFails)
{
    const std::string path = TempPath("readonly.kzw");
    CSurfaceGrid g;
    MakeSample(g);
    ASSERT_TRUE(g.SaveFile(path.c_str()));
    FILE *f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(g.Write(f));
    std::fclose(f);
    std::remove(path.c_str());
}

TEST(KzwFile, TheJacksboroGrid)
{
    const std::string path = std::string(PENDROVA_TEST_DATA_DIR) + "/jacksboro_fault_dem.kzw";
    CSurfaceGrid g;
    ASSERT_TRUE(g.LoadFile(path.c_str()));
    EXPECT_EQ(g.GetNx(), 403);
    EXPECT_EQ(g.GetNy(), 344);
    EXPECT_NEAR(g.GetX(0), -84.41333333, 1e-8);
    EXPECT_NEAR(g.GetY(0), 36.44666667, 1e-8);
    // The step is 1/1200 of a degree-sized coordinate unit, stored with full double precision,
    // whereas the origin is checked against rounded decimals and needs the tolerance.
    EXPECT_DOUBLE_EQ(g.GetDx(), 1.0 / 1200);
    EXPECT_DOUBLE_EQ(g.GetDy(), 1.0 / 1200);
    EXPECT_EQ(g.GetZRange()[0], 236.0);
    EXPECT_EQ(g.GetZRange()[1], 1076.0);
    EXPECT_EQ(g.GetValue(0, 0), 545.0);
    EXPECT_EQ(g.GetValue(1, 0), 543.0);
    EXPECT_EQ(g.GetValue(0, 1), 570.0);
    EXPECT_EQ(g.GetValue(402, 343), 444.0);

    // Whole metres, no blanks, and the header's range is the range of the values.
    for (int r = 0; r < g.GetNy(); ++r)
        for (int c = 0; c < g.GetNx(); ++c)
            ASSERT_EQ(g.GetValue(c, r), std::floor(g.GetValue(c, r))) << c << ", " << r;
    const double headerMin = g.GetZRange()[0];
    const double headerMax = g.GetZRange()[1];
    // The window is wide enough to admit every value here, so this replaces the header's range by
    // one found from the nodes. The two must agree, which also keeps the byte comparison below
    // valid.
    g.ComputeZRange(-1e300, 1e300);
    EXPECT_EQ(g.GetZRange()[0], headerMin);
    EXPECT_EQ(g.GetZRange()[1], headerMax);

    // Writing it again gives the file byte for byte.
    const Bytes original = FileBytes(path);
    // The size shows that the values are stored as doubles, the form Write produces; a file of
    // int16 or float32 values could not come back byte for byte.
    EXPECT_EQ(original.size(), 99u + 8u * 403u * 344u);
    EXPECT_TRUE(WriteBytes(g) == original);
}

}  // namespace
