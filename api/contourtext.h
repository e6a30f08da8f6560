#ifndef PENDROVA_API_CONTOURTEXT_H
#define PENDROVA_API_CONTOURTEXT_H

#include "common/outline.h"

#include <cstddef>

// The "Pline." text handed to the host: per outline i a line "Pline." i+1, one line
// "x,y" per point (%.6f with a point as separator in every locale), then an empty
// line; CR LF ends every line. Returns a NUL-terminated array made with new[], which
// the caller releases with delete[]. An empty set gives a text of length 0.
char *ContoursToText(const OutlineSet &outlines);

// Appends the NUL-terminated s to *buffer, an array of *capacity + 1 bytes made with
// new[], zero past its *length text bytes. While the text would reach the capacity,
// the capacity doubles and the array is replaced by a zeroed one of the new size.
void AppendText(const char *s, std::size_t *capacity, std::size_t *length, char **buffer);

#endif
