#ifndef PENDROVA_PLATFORM_NARROWTOFLOAT_H
#define PENDROVA_PLATFORM_NARROWTOFLOAT_H

#include <cfloat>
#include <cmath>

// The float nearest to v, as IEEE narrowing gives it: beyond the float range the
// result is FLT_MAX or an infinity, where a plain conversion would be undefined
// (a grid without valid values has the Z range 1e300, -1e300). NaN stays NaN.
inline float NarrowToFloat(double v)
{
    // Halfway between FLT_MAX and the next power of two: from here on the nearest
    // float is the infinity.
    const double overflow = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (v > static_cast<double>(FLT_MAX))
        return v < overflow ? FLT_MAX : HUGE_VALF;
    if (v < -static_cast<double>(FLT_MAX))
        return v > -overflow ? -FLT_MAX : -HUGE_VALF;
    return static_cast<float>(v);
}

#endif
