/*
 * Prints table cells and forms ratios whose -1 result PrintCell shows as a dash.
 */
#include "bench/tablecells.h"

#include <cstdio>

void PrintCell(double v, const char *format)
{
    if (v < 0)
        std::printf(" | -");
    else
        std::printf(format, v);
}

double Ratio(double a, double b)
{
    return a < 0 || b <= 0 ? -1.0 : a / b;
}
