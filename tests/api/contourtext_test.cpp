/*
 * Pins down the text written for a set of outlines, byte for byte, and the growing character
 * buffer under it. Whole sets go through textOf, which takes ownership of the returned array and
 * hands back a string copy. The buffer tests call AppendText directly on a Buffer, whose capacity,
 * length and array it updates through pointers. Capacity leaves out one byte kept for the
 * terminating NUL, so an array holds capacity + 1 bytes.
 */
#include "api/contourtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The text is released with delete[]; the default deleter of unique_ptr<char> would use plain
// delete, which does not match an array.
struct ArrayDeleter {
    void operator()(char *p) const { delete[] p; }
};
using Text = std::unique_ptr<char, ArrayDeleter>;

std::string textOf(const OutlineSet &outlines)
{
    Text text(ContoursToText(outlines));
    return text.get();
}

TEST(ContoursToText, TwoOutlinesByteForByte)
{
    // These floats are exact: above 2^24 their spacing is 2, and 20000004 is even, so no rounding
    // enters the expected text.
    const OutlineSet outlines = {{{0.f, 0.f}, {1.5f, -2.f}, {500037.8125f, 20000004.f}},
                                 {{-0.25f, 3.f}, {7.f, 8.f}, {9.f, 10.f}}};
    EXPECT_EQ(textOf(outlines),
              "Pline.1\r\n"
              "0.000000,0.000000\r\n"
              "1.500000,-2.000000\r\n"
              "500037.812500,20000004.000000\r\n"
              "\r\n"
              "Pline.2\r\n"
              "-0.250000,3.000000\r\n"
              "7.000000,8.000000\r\n"
              "9.000000,10.000000\r\n"
              "\r\n");
}

TEST(ContoursToText, FloatsAreWidenedBeforeFormatting)
{
    // 0.1f is 0.100000001490116...; 1e-7f rounds to six zero decimals.
    EXPECT_EQ(textOf({{{0.1f, 1e-7f}}}), "Pline.1\r\n0.100000,0.000000\r\n\r\n");
    // The float nearest to 123456.789 is 123456.7890625, a tie at six decimals that goes to the
    // even digit 2.
    EXPECT_EQ(textOf({{{123456.789f, -0.0000006f}}}),
              "Pline.1\r\n123456.789062,-0.000001\r\n\r\n");
}

TEST(ContoursToText, EveryOutlineGetsABlockWhateverItsSize)
{
    // The empty outline still takes number 1 and its closing blank line.
    const OutlineSet outlines = {{}, {{1.f, 2.f}}, {{3.f, 4.f}, {5.f, 6.f}}};
    EXPECT_EQ(textOf(outlines),
              "Pline.1\r\n\r\n"
              "Pline.2\r\n1.000000,2.000000\r\n\r\n"
              "Pline.3\r\n3.000000,4.000000\r\n5.000000,6.000000\r\n\r\n");
}

TEST(ContoursToText, EmptySetGivesAnEmptyText)
{
    Text text(ContoursToText({}));
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(text.get()[0], '\0');
}

TEST(ContoursToText, ManyOutlinesGrowTheBufferAndKeepEverything)
{
    // Each block is 50 to 52 bytes, over 15000 in all, far beyond a starting capacity of 1023.
    OutlineSet outlines(300, Outline{{1.5f, -2.f}, {3.f, 4.f}});
    std::string expected;
    for (int i = 1; i <= 300; ++i)
        expected += "Pline." + std::to_string(i) +
                    "\r\n1.500000,-2.000000\r\n3.000000,4.000000\r\n\r\n";
    EXPECT_EQ(textOf(outlines), expected);
}

TEST(ContoursToText, CommaLocaleStillWritesPoints)
{
    // Copied, because a later setlocale call may overwrite the string this pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no de_DE locale installed (tools/install-deps makes one)";
    const std::string text = textOf({{{1.5f, -2.f}}});
    // Restored before the check, so that later tests do not run with decimal commas.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, "Pline.1\r\n1.500000,-2.000000\r\n\r\n");
}

// A buffer as ContoursToText starts it: capacity 1023 in an array of 1024 bytes.
struct Buffer {
    Buffer() = default;
    // A copy would delete[] the same array twice.
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    std::size_t capacity = 1023;
    std::size_t length = 0;
    char *data = new char[1024]();
    ~Buffer() { delete[] data; }
    void append(const std::string &s) { AppendText(s.c_str(), &capacity, &length, &data); }
    // The loop includes index capacity, the last byte of the array.
    bool zeroFrom(std::size_t i) const
    {
        for (; i <= capacity; ++i)
            if (data[i] != '\0')
                return false;
        return true;
    }
};

TEST(AppendText, ReachingCapacityMinusOneStaysInTheFirstArray)
{
    Buffer b;
    b.append(std::string(1000, 'a'));
    const char *first = b.data;
    b.append(std::string(22, 'b'));
    EXPECT_EQ(b.length, 1022u);
    EXPECT_EQ(b.capacity, 1023u);
    EXPECT_EQ(b.data, first);
    EXPECT_TRUE(b.zeroFrom(1022));

    b.append("c");  // 1023 would leave no room for the NUL
    EXPECT_EQ(b.length, 1023u);
    EXPECT_EQ(b.capacity, 2046u);
    EXPECT_EQ(std::string(b.data), std::string(1000, 'a') + std::string(22, 'b') + "c");
    EXPECT_TRUE(b.zeroFrom(1023));
}

TEST(AppendText, OneLongLineGrowsSeveralTimesInOneCall)
{
    Buffer b;
    b.append("Pline.1\r\n");
    const std::string line(5000, 'x');
    // 9 + 5000 = 5009 characters: 4092 is still too small, hence the third doubling.
    b.append(line);
    EXPECT_EQ(b.capacity, 8184u);  // 1023 -> 2046 -> 4092 -> 8184
    EXPECT_EQ(b.length, 5009u);
    EXPECT_EQ(std::string(b.data), "Pline.1\r\n" + line);
    EXPECT_TRUE(b.zeroFrom(5009));
}

TEST(AppendText, EmptyStringChangesNothing)
{
    Buffer b;
    b.append("abc");
    b.append("");
    EXPECT_EQ(b.length, 3u);
    EXPECT_EQ(b.capacity, 1023u);
    EXPECT_STREQ(b.data, "abc");
}

}  // namespace
