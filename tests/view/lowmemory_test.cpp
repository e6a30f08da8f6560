// A grid whose colour map does not fit in the process's address space: the load
// fails cleanly and the library goes on working. Each case runs in a child process
// whose address space is limited just above what the grid itself needs.
#include "api/exports.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PENDROVA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PENDROVA_ASAN 1
#endif
#endif

namespace {

// Bytes of address space the process holds now.
long long addressSpace()
{
    long long pages = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    if (std::fscanf(f, "%lld", &pages) != 1)
        pages = -1;
    std::fclose(f);
    return pages < 0 ? -1 : pages * sysconf(_SC_PAGESIZE);
}

// Child: exit status 0 when every expectation held, else the number of the one
// that failed.
int loadTooLargeForTheView()
{
    InitializeQtApplication();
    EmbedQtWidget(nullptr);
    const int n = 6000;
    std::vector<double> values(static_cast<size_t>(n) * n);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i % 977);
    // Room for the grid's own copy of the values and a little more, but not for a
    // colour map of the same size besides.
    const long long gridBytes = static_cast<long long>(values.size() * sizeof(double));
    const rlimit limit{static_cast<rlim_t>(addressSpace() + gridBytes + (96 << 20)),
                       RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 10;
    if (LoadGrid(n, n, 0.0, 0.0, 1.0, 1.0, values.data(), -1e30, 1e30))
        return 1;
    if (GetSurfaceZRange(nullptr, nullptr))
        return 2;  // no grid stays loaded
    CreateLines();
    ViewColorful();

    const std::vector<double> small = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (!LoadGrid(3, 3, 0.0, 0.0, 1.0, 1.0, small.data(), -1e30, 1e30))
        return 3;
    CreateLines();
    ViewBlackWhite();
    ShutdownQtApplication();
    return 0;
}

} // namespace

TEST(LowMemory, AGridTheViewCannotHoldFailsToLoadAndTheLibraryGoesOn)
{
#ifdef PENDROVA_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(loadTooLargeForTheView());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "expectation " << WEXITSTATUS(status) << " failed";
#endif
}
