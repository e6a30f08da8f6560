#ifndef PENDROVA_VIEW_VIEWMARKERS_H
#define PENDROVA_VIEW_VIEWMARKERS_H

// Written into every cell the view leaves undrawn.
constexpr double kBlankCell = 1e20;
// Cells above this value are drawn fully transparent.
constexpr double kTransparentAbove = 1e19;

#endif
