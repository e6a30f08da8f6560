// The guard every export runs its body in: what the body throws never leaves it.
#include "api/exportguard.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// One way to fail; name labels the messages of the checks that fail for it.
struct Throw {
    const char *name;
    std::function<void()> raise;
};

// CV_Assert throws cv::Exception, which derives from std::exception, while 42 is caught only as an
// int or by catch (...).
const Throw kThrows[] = {
    {"a failed allocation", [] { throw std::bad_alloc(); }},
    {"an image library assertion", [] { CV_Assert(1 + 1 == 3); }},
    {"a standard exception", [] { throw std::runtime_error("runtime"); }},
    {"something that is no exception", [] { throw 42; }},
};

}  // namespace

TEST(ExportGuard, WhatTheBodyThrowsBecomesTheFailureValue)
{
    for (const Throw &t : kThrows) {
        SCOPED_TRACE(t.name);
        // Shows that -1 came from the throw and not from a guard that never ran the body.
        bool reachedTheThrow = false;
        const int result = guarded(-1, [&]() -> int {
            reachedTheThrow = true;
            t.raise();
            return 7;
        });
        EXPECT_TRUE(reachedTheThrow);
        EXPECT_EQ(result, -1);
        // The fallback differs from the nullptr the body would return, so the check tells the two
        // apart.
        const char *pointer = guarded(static_cast<const char *>("text"), [&]() -> const char * {
            t.raise();
            return nullptr;
        });
        EXPECT_STREQ(pointer, "text");
    }
}

TEST(ExportGuard, AVoidBodyThatThrowsStopsThereAndReturns)
{
    for (const Throw &t : kThrows) {
        SCOPED_TRACE(t.name);
        int steps = 0;
        // One step means the body ran up to the throw: 0 would mean it was never entered, 2 that
        // it went on.
        guarded([&] {
            ++steps;
            t.raise();
            ++steps;
        });
        EXPECT_EQ(steps, 1);
    }
}

TEST(ExportGuard, ABodyThatReturnsGivesItsResult)
{
    EXPECT_EQ(guarded(-1, [] { return 7; }), 7);
    EXPECT_EQ(guarded(std::string("failed"), [] { return std::string("done"); }), "done");
    int steps = 0;
    guarded([&] { ++steps; });
    EXPECT_EQ(steps, 1);
}
