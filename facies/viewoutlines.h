#ifndef PENDROVA_FACIES_VIEWOUTLINES_H
#define PENDROVA_FACIES_VIEWOUTLINES_H

#include "common/outline.h"
#include "facies/faciesfloors.h"

class CFaciesExtractor;

// The outlines a view shows: the extractor's outlines in map coordinates, keeping
// those of at least 3 points whose area (square map units) is at least areaMin,
// floored at kFaciesAreaFloor. The polygon tree filters the host's outlines on its own.
OutlineSet ViewOutlines(CFaciesExtractor &extractor, float areaMin);

#endif
