/*
 * Counts the program's live heap bytes and their peak by replacing the C allocation functions with
 * wrappers around glibc's own. Each wrapper passes its block to Count or Uncount, which update two
 * shared atomics. Where counting is compiled out, both totals stay 0 and AllocationCountingWorks
 * returns false, so ask it before using them.
 */
#include "bench/allocationcounter.h"

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PENDROVA_NO_COUNTING
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
#define PENDROVA_NO_COUNTING
#endif

namespace {
// Constant-initialised, so both are ready for allocations made before any static constructor runs.
std::atomic<std::size_t> g_nBytes{0};
std::atomic<std::size_t> g_nPeak{0};
} // namespace

#ifndef PENDROVA_NO_COUNTING
#include <cerrno>
#include <malloc.h>

// glibc's own allocator under its internal names; the definitions below take the
// public names for the whole program, shared libraries included.
extern "C" {
void *__libc_malloc(std::size_t);
void __libc_free(void *);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
}

namespace {
void Count(void *p)
{
    if (!p)
        return;
    const std::size_t now = g_nBytes.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = g_nPeak.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a total at
    // least as high.
    while (now > peak && !g_nPeak.compare_exchange_weak(peak, now)) {
    }
}

void Uncount(void *p)
{
    if (p)
        g_nBytes.fetch_sub(malloc_usable_size(p));
}
} // namespace

extern "C" {
void *malloc(std::size_t n)
{
    void *p = __libc_malloc(n);
    Count(p);
    return p;
}

void free(void *p)
{
    // The size can be read only while the block is still allocated, so uncounting comes first.
    Uncount(p);
    __libc_free(p);
}

void *calloc(std::size_t n, std::size_t size)
{
    void *p = __libc_calloc(n, size);
    Count(p);
    return p;
}

void *realloc(void *old, std::size_t n)
{
    const std::size_t before = old ? malloc_usable_size(old) : 0;
    void *p = __libc_realloc(old, n);
    // On failure the old block survives and stays counted. A size of 0 may free it and return
    // null, which still has to be subtracted.
    if (p || n == 0) {
        g_nBytes.fetch_sub(before);
        Count(p);
    }
    return p;
}

void *memalign(std::size_t alignment, std::size_t n)
{
    void *p = __libc_memalign(alignment, n);
    Count(p);
    return p;
}

void *aligned_alloc(std::size_t alignment, std::size_t n)
{
    return memalign(alignment, n);
}

int posix_memalign(void **out, std::size_t alignment, std::size_t n)
{
    // A power of two shares no bit with its predecessor: 24 & 23 is 16, so 24 is refused.
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    // memalign has already counted the block; counting here would double it.
    void *p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}

bool AllocationCountingWorks()
{
    return true;
}
#else
bool AllocationCountingWorks()
{
    return false;
}
#endif

std::size_t AllocatedBytes()
{
    return g_nBytes.load();
}

std::size_t AllocationPeak()
{
    return g_nPeak.load();
}

void ResetAllocationPeak()
{
    // The peak restarts at the live total, not at 0, so its later rise is the extra memory used
    // since.
    g_nPeak.store(g_nBytes.load());
}
