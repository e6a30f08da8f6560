#ifndef PENDROVA_WINDOW_SLIDERPOSITION_H
#define PENDROVA_WINDOW_SLIDERPOSITION_H

#include <climits>
#include <cmath>

// Slider positions are ints; Z values can lie beyond that range or be no number.
// Both conversions saturate at the int range and take NaN as 0, so none is undefined.

inline int SaturateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

// Toward zero, as a plain int conversion.
inline int TruncToSlider(float v)
{
    return SaturateToInt(std::trunc(static_cast<double>(v)));
}

// To the nearest integer, halves upward: 2.5 gives 3, -2.5 gives -2. Exact in
// double for every float.
inline int RoundToSlider(float v)
{
    return SaturateToInt(std::floor(static_cast<double>(v) + 0.5));
}

#endif
