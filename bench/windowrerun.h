#ifndef PENDROVA_BENCH_WINDOWRERUN_H
#define PENDROVA_BENCH_WINDOWRERUN_H

// The parameter window's reruns on the speed-test grid of size n, from the user's
// action until drawn, each beside the engine's part of it (Extract and the outlines
// the view gets, with the form's values) timed right after it: an edit of ZMin
// confirmed, a release of the ZMin slider, and a step of the dilation spin box,
// whose rerun waits for the window's 100 ms timer (included in its time).
void RegisterWindowRerun(int n);

#endif
