#ifndef PENDROVA_PLATFORM_NUMBERFORMAT_H
#define PENDROVA_PLATFORM_NUMBERFORMAT_H

#include <cstddef>
#include <string>

// printf-style number text with a point as the decimal separator, whatever the
// process locale. The digits are exactly those of printf in the C locale.

// Like snprintf(buf, size, "%.*f", precision, v). Returns the length written
// (no terminating NUL), or 0 when the text does not fit.
std::size_t FormatFixed(char *buf, std::size_t size, double v, int precision);
// Like snprintf(buf, size, "%.*g", precision, v); same result convention.
std::size_t FormatGeneral(char *buf, std::size_t size, double v, int precision);

std::string FormatFixed(double v, int precision);
std::string FormatGeneral(double v, int precision);

#endif
