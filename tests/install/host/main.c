/* Outlines a small grid through the installed library and prints the "Pline." text:
   a 12 x 12 grid at 0 with a 4 x 4 block at 10 in the middle. The load sets the facies
   Z window to the middle and the top of the Z range, so the block is outlined. */
#include "api/exports.h"

#include <stdio.h>

int main(void)
{
    enum { N = 12 };
    double values[N * N];
    for (int row = 0; row < N; ++row)
        for (int col = 0; col < N; ++col)
            values[row * N + col] = (row >= 4 && row < 8 && col >= 4 && col < 8) ? 10.0 : 0.0;

    InitializeQtApplication();
    EmbedQtWidget(NULL);
    if (!LoadGrid(N, N, 0.0, 0.0, 10.0, 10.0, values, -1000.0, 1000.0)) {
        fprintf(stderr, "LoadGrid failed\n");
        return 1;
    }
    int nx = 0, ny = 0;
    if (!GetSurfaceParameter(&nx, &ny, NULL, NULL, NULL, NULL) || nx != N || ny != N) {
        fprintf(stderr, "GetSurfaceParameter gave %d x %d\n", nx, ny);
        return 1;
    }
    CreateLines();
    char *text = GetContourData();
    if (!text) {
        fprintf(stderr, "no outlines\n");
        return 1;
    }
    fputs(text, stdout);
    DeletePointerArray(text);
    ShutdownQtApplication();
    return 0;
}
