#include "common/numberformat.h"

#include <charconv>
#include <cmath>
#include <cstring>

// std::to_chars never consults the locale and rounds exactly as printf does;
// only the texts of infinities and NaNs need printf's spelling.
static std::size_t formatSpecial(char *buf, std::size_t size, double v)
{
    const char *text = std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan")
                                     : (v < 0 ? "-inf" : "inf");
    const std::size_t n = std::strlen(text);
    if (n > size)
        return 0;
    std::memcpy(buf, text, n);
    return n;
}

static std::size_t format(char *buf, std::size_t size, double v, std::chars_format fmt,
                          int precision)
{
    if (!std::isfinite(v))
        return formatSpecial(buf, size, v);
    const std::to_chars_result r = std::to_chars(buf, buf + size, v, fmt, precision);
    return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buf) : 0;
}

std::size_t FormatFixed(char *buf, std::size_t size, double v, int precision)
{
    return format(buf, size, v, std::chars_format::fixed, precision);
}

std::size_t FormatGeneral(char *buf, std::size_t size, double v, int precision)
{
    if (precision == 0)
        precision = 1;  // as printf's %.0g
    return format(buf, size, v, std::chars_format::general, precision);
}

std::string FormatFixed(double v, int precision)
{
    char buf[400];  // %.f of DBL_MAX needs 309 digits before the point
    return std::string(buf, FormatFixed(buf, sizeof buf, v, precision < 60 ? precision : 60));
}

std::string FormatGeneral(double v, int precision)
{
    char buf[128];
    return std::string(buf, FormatGeneral(buf, sizeof buf, v, precision < 60 ? precision : 60));
}
