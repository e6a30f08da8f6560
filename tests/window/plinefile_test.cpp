/*
 * Checks WritePlineFile through its return value and the exact bytes it leaves on disk. Each test
 * writes into the fixture's own temporary folder, reads the file back unconverted and compares it
 * with a literal. Together the tests fix the block layout, number format, line ends, replacement
 * of an earlier file, and the false result for targets that cannot be written. The locale test
 * changes process-wide state, so it must put the old locale back before any check can end it.
 */
#include "window/plinefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps CR and LF as they are on disk. A file that cannot be opened also reads as an
// empty string, so callers assert the writer's result first.
std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Case {
    const char *name;
    OutlineSet outlines;
    std::string bytes;
};

class PlineFileTest : public ::testing::Test
{
protected:
    std::string path(const char *name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(PlineFileTest, WritesBlocksByteForByte)
{
    // The header number is the outline's index in the set: with 2, 4, 0, 1 and 3 points, only
    // indexes 1 and 4 are written. The number format decides after widening: 1e-4f is really
    // 9.99999974738e-05, just under the limit, so it takes the exponent form, while 5e11f becomes
    // the twelve-digit 499999997952.
    const Case cases[] = {
        {"one triangle: six lines, ring closed by the first point",
         {{{0, 0}, {10, 0}, {10, 2.5f}}},
         "Pline.0\r\n0,0\r\n10,0\r\n10,2.5\r\n0,0\r\n\r\n"},
        {"outlines under three points keep their numbers",
         {{{0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, {{5, 5}}, {{1, 1}, {2, 2}, {3, 1}}},
         "Pline.1\r\n0,0\r\n1,0\r\n1,1\r\n0,1\r\n0,0\r\n\r\n"
         "Pline.4\r\n1,1\r\n2,2\r\n3,1\r\n1,1\r\n\r\n"},
        {"float values widened, twelve significant digits",
         {{{0.1f, 1234567.1f}, {-2.75f, 123456.789f}, {10, 10}}},
         "Pline.0\r\n0.10000000149,1234567.125\r\n-2.75,123456.789062\r\n10,10\r\n"
         "0.10000000149,1234567.125\r\n\r\n"},
        {"exponent form below 1e-4 and from 1e12 on",
         {{{1e-5f, 2e12f}, {1e-4f, 5e11f}, {0, 0}}},
         "Pline.0\r\n9.99999974738e-06,1.99999999181e+12\r\n9.99999974738e-05,499999997952\r\n"
         "0,0\r\n9.99999974738e-06,1.99999999181e+12\r\n\r\n"},
        {"empty set: empty file", {}, ""},
        {"only short outlines: empty file", {{{1, 2}, {3, 4}}, {{7, 7}}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one file name, so the cases that expect an empty file also prove that
        // the bytes of the case before are gone.
        const std::string file = path("out.kzv");
        ASSERT_TRUE(WritePlineFile(c.outlines, file.c_str()));
        EXPECT_EQ(readBytes(file), c.bytes);
    }
}

TEST_F(PlineFileTest, EveryLineEndsWithCrLf)
{
    const std::string file = path("crlf.kzv");
    ASSERT_TRUE(WritePlineFile({{{0, 0}, {1, 0}, {1, 1}}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}},
                               file.c_str()));
    const std::string bytes = readBytes(file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");
    // Checks both directions, since a lone LF and a lone CR are separate errors. The asserts on
    // the index come before the neighbour is read.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(bytes[i - 1], '\r') << "bare LF at byte " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_LT(i + 1, bytes.size());
            EXPECT_EQ(bytes[i + 1], '\n') << "bare CR at byte " << i;
        }
    }
}

TEST_F(PlineFileTest, ReplacesAnExistingFile)
{
    const std::string file = path("again.kzv");
    ASSERT_TRUE(WritePlineFile({{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 5}, {6, 6}}}, file.c_str()));
    // The second set is shorter than the first, so an append or a leftover tail would show in the
    // comparison.
    ASSERT_TRUE(WritePlineFile({{{7, 7}, {8, 7}, {8, 8}}}, file.c_str()));
    EXPECT_EQ(readBytes(file), "Pline.0\r\n7,7\r\n8,7\r\n8,8\r\n7,7\r\n\r\n");
}

TEST_F(PlineFileTest, UnwritablePathGivesFalse)
{
    const std::string missingFolder = path("no such folder/out.kzv");
    EXPECT_FALSE(WritePlineFile({{{0, 0}, {1, 0}, {1, 1}}}, missingFolder.c_str()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missingFolder)));

    // A folder where the file should be.
    EXPECT_FALSE(WritePlineFile({{{0, 0}, {1, 0}, {1, 1}}}, m_dir.path().toLocal8Bit().constData()));
}

// A full disk shows only when the buffer is flushed: the close must count.
TEST_F(PlineFileTest, FullDiskGivesFalse)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    EXPECT_FALSE(WritePlineFile({{{0, 0}, {1, 0}, {1, 1}}}, "/dev/full"));
}

// Numbers keep the point as decimal separator under a locale whose separator is a comma.
TEST_F(PlineFileTest, CommaLocaleKeepsThePoint)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the comma locale de_DE.UTF-8 is missing; tools/install-deps makes it";
    char check[16];
    std::snprintf(check, sizeof check, "%.1f", 2.5);
    const std::string printed = check;
    const std::string file = path("locale.kzv");
    const bool written = WritePlineFile({{{0.5f, 2.5f}, {1.25f, 0}, {0, 0}}}, file.c_str());
    // Restored before the asserts below: a failing ASSERT returns at once and would leave the
    // comma locale to later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());

    ASSERT_EQ(printed, "2,5") << "the locale does not use a comma; the test shows nothing";
    ASSERT_TRUE(written);
    EXPECT_EQ(readBytes(file), "Pline.0\r\n0.5,2.5\r\n1.25,0\r\n0,0\r\n0.5,2.5\r\n\r\n");
}
