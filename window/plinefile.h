#ifndef PENDROVA_WINDOW_PLINEFILE_H
#define PENDROVA_WINDOW_PLINEFILE_H

#include "common/outline.h"

// Writes outlines (map coordinates) as a Kzv outline file: per outline i of at
// least 3 points, the line "Pline.i", one "x,y" line per point in "%.12g" with a
// point as decimal separator, the first point again and an empty line. Shorter
// outlines write nothing but keep their number. Every line ends CR LF on every
// platform; an existing file is replaced. False when the file cannot be opened,
// or when a write or the close fails.
bool WritePlineFile(const OutlineSet &contours, const char *path);

#endif
