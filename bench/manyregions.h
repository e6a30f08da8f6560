#ifndef PENDROVA_BENCH_MANYREGIONS_H
#define PENDROVA_BENCH_MANYREGIONS_H

#include <vector>

// Grids of many small facies regions (squares of 2 x 2 nodes, 2 nodes apart), sized
// so that the view draws about 10^4, 10^5 and 10^6 outline segments, timed through
// CreateLines, ViewBlackWhite, ViewColorful and a second CreateLines until drawn.
// A size whose run would take longer than PENDROVA_BENCH_REGION_BUDGET_S seconds
// (60 unless set), judged from the size before it as if the cost grew with the
// square of the segments, is skipped with a note.
std::vector<int> RegionSegmentTargets();
void RegisterManyRegions();

#endif
