#ifndef PENDROVA_BENCH_TABLECELLS_H
#define PENDROVA_BENCH_TABLECELLS_H

// Cells of the summary tables, in Markdown.

// " | " and v in `format` (which starts with " | "), or " | -" when v is negative
// (not measured).
void PrintCell(double v, const char *format = " | %.1f");
// a / b, or -1 when either was not measured (negative) or b is not positive.
double Ratio(double a, double b);

#endif
