/*
 * Checks that FormatFixed and FormatGeneral write the digits printf writes in the C locale while
 * the process runs under a locale with a decimal comma. The fixture switches the locale and
 * restores it afterwards; printfInC steps back to "C" just long enough to produce each expected
 * string. The last test needs no special locale and covers the form that writes into a caller's
 * buffer.
 */
#include "common/numberformat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Switches the whole process to a locale whose decimal separator is a comma, the
// way a Qt application does under a German environment, and back afterwards.
class CommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A null name only queries. The result is copied because a later setlocale call may
        // overwrite the returned string.
        m_saved = std::setlocale(LC_ALL, nullptr);
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_bActive = true;
                break;
            }
        }
        // Skipping here keeps the test body from running, but TearDown still does, so m_saved has
        // to be set first.
        if (!m_bActive)
            GTEST_SKIP() << "no locale with a decimal comma installed (tools/install-deps makes one)";
        // Finding a locale by name does not prove its separator, and with a point the tests would
        // show nothing.
        char probe[32];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5") << "the locale does not write a comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

    static std::string printfInC(const char *format, double v, int precision)
    {
        const std::string current = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        // Ample for these samples: the longest, -3.4e38 with 12 decimals, takes 53 characters.
        char buf[512];
        std::snprintf(buf, sizeof buf, format, precision, v);
        // Back to the comma before returning, so the formatter in the same EXPECT_EQ meets it
        // whichever argument is evaluated first.
        std::setlocale(LC_ALL, current.c_str());
        return buf;
    }

    std::string m_saved;
    bool m_bActive = false;
};

const std::vector<double> &sampleValues()
{
    // Covers signed zero, values that round away (-0.0000004 gives "-0.000000" at 6 decimals),
    // floats widened to double, and magnitudes that need many digits or an exponent.
    static const std::vector<double> values = {
        0.0, -0.0, 1.5, -2.0, 0.1, -0.0000004, 0.0000005, 2.5e-7, 0.125, 2.675,
        static_cast<double>(20000004.0f), static_cast<double>(500037.8125f),
        123456789.125, -84.41333333333333, 1e20, -3.4028234663852886e38, 1e-300};
    return values;
}

TEST_F(CommaLocale, FixedWritesPrintfDigitsWithAPoint)
{
    for (double v : sampleValues()) {
        for (int precision : {0, 1, 6, 12}) {
            SCOPED_TRACE(printfInC("%.*g", v, 17) + " precision " + std::to_string(precision));
            EXPECT_EQ(FormatFixed(v, precision), printfInC("%.*f", v, precision));
        }
    }
}

TEST_F(CommaLocale, GeneralWritesPrintfDigitsWithAPoint)
{
    for (double v : sampleValues()) {
        // %g takes precision 0 as 1, and 17 significant digits are enough to tell any two doubles
        // apart.
        for (int precision : {0, 1, 6, 17}) {
            SCOPED_TRACE(printfInC("%.*g", v, 17) + " precision " + std::to_string(precision));
            EXPECT_EQ(FormatGeneral(v, precision), printfInC("%.*g", v, precision));
        }
    }
}

TEST_F(CommaLocale, WorkedValues)
{
    EXPECT_EQ(FormatFixed(1.5, 6), "1.500000");
    EXPECT_EQ(FormatFixed(-2.0, 6), "-2.000000");
    EXPECT_EQ(FormatFixed(static_cast<double>(20000004.0f), 6), "20000004.000000");
}

TEST(NumberFormat, BufferTooSmallGivesZero)
{
    char buf[7];
    EXPECT_EQ(FormatFixed(buf, sizeof buf, 1.5, 6), 0u);  // "1.500000" needs 8 bytes
    // "1.50000" fills all 7 bytes with no room for a terminator, so the text is read back by its
    // length.
    ASSERT_EQ(FormatFixed(buf, sizeof buf, 1.5, 5), 7u);
    EXPECT_EQ(std::string(buf, 7), "1.50000");
}

}  // namespace
