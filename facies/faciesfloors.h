#ifndef PENDROVA_FACIES_FACIESFLOORS_H
#define PENDROVA_FACIES_FACIESFLOORS_H

// The engine's two small tolerances.

// A facies Z window is widened by this much on each side, in double, before its bounds
// are rounded to float.
constexpr double kFaciesZMargin = 0.0001;

// The smallest area an outline may be asked to reach: square map units for the polygon
// tree and the view, cells for the extractor's area filter.
constexpr double kFaciesAreaFloor = 0.0001;

#endif
