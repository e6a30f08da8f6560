#include "facies/collineartrim.h"

#if defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
#include <intrin.h>
#endif

namespace {

// An exact 128-bit unsigned product, as high and low words.
struct CWide
{
    std::uint64_t hi;
    std::uint64_t lo;
};

CWide MultiplyWide(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#elif defined(_MSC_VER) && defined(_M_X64)
    CWide r;
    r.lo = _umul128(a, b, &r.hi);
    return r;
#else
    // Schoolbook on 32-bit halves; no partial sum can overflow 64 bits.
    const std::uint64_t aLo = a & 0xffffffffu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xffffffffu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xffffffffu)};
#endif
}

// b - a as a sign (-1, 0, 1) and a magnitude: the difference of two 64-bit values needs
// 65 bits, its magnitude fits in 64 unsigned ones.
struct CSignedMagnitude
{
    int nSign;
    std::uint64_t mag;
};

CSignedMagnitude Difference(std::int64_t a, std::int64_t b)
{
    const std::uint64_t ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
    if (b > a)
        return {1, ub - ua};   // modular subtraction gives the true distance
    if (b < a)
        return {-1, ua - ub};
    return {0, 0};
}

bool ProductsEqual(CSignedMagnitude a, CSignedMagnitude b, CSignedMagnitude c, CSignedMagnitude d)
{
    const int nSignAB = a.nSign * b.nSign;
    const int nSignCD = c.nSign * d.nSign;
    if (nSignAB != nSignCD)
        return false;
    if (nSignAB == 0)
        return true;
    const CWide ab = MultiplyWide(a.mag, b.mag);
    const CWide cd = MultiplyWide(c.mag, d.mag);
    return ab.hi == cd.hi && ab.lo == cd.lo;
}

} // namespace

bool IsCollinear64(const CPoint64 &prev, const CPoint64 &shared, const CPoint64 &next)
{
    // (shared - prev) x (next - shared) == 0
    return ProductsEqual(Difference(prev.x, shared.x), Difference(shared.y, next.y),
                         Difference(prev.y, shared.y), Difference(shared.x, next.x));
}

std::vector<CPoint64> TrimCollinearOpenPath(const std::vector<CPoint64> &path)
{
    const std::size_t n = path.size();
    if (n < 3) {
        if (n == 2 && path[0] != path[1])
            return path;
        return {};
    }

    std::vector<CPoint64> kept;
    kept.reserve(n);
    kept.push_back(path[0]);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (!IsCollinear64(kept.back(), path[i], path[i + 1]))
            kept.push_back(path[i]);
    }
    kept.push_back(path[n - 1]);
    return kept;
}
