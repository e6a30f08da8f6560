/* A host written in C: the calling order of a host through the public header alone.
   Compiled as strict C99, so that the header stays plain C. */
#include "api/exports.h"

#include <stddef.h>
#include <string.h>

/* 6 x 6 nodes at 0 with a plateau of 10 on nodes (1..3, 1..3): one outline for the
   window (5, 20). */
static void plateau(double *values)
{
    int col, row;
    for (row = 0; row < 6; ++row)
        for (col = 0; col < 6; ++col)
            values[row * 6 + col] = (col >= 1 && col <= 3 && row >= 1 && row <= 3) ? 10.0 : 0.0;
}

/* 0 when every step gave what the header promises, else the number of the first
   step that did not. */
int RunCHostSession(void)
{
    double values[36];
    int nx = 0, ny = 0;
    double dx = 0.0, dy = 0.0, zMin = 0.0, zMax = 0.0;
    char *text;
    int result = 0;

    plateau(values);
    InitializeQtApplication();
    EmbedQtWidget(NULL);
    if (!LoadGrid(6, 6, 0.0, 0.0, 1.0, 1.0, values, -1e300, 1e300))
        result = 1;
    else if (!GetSurfaceParameter(&nx, &ny, &dx, &dy, &zMin, &zMax) || nx != 6 || ny != 6 ||
             zMax != 10.0)
        result = 2;
    else {
        SetFaciesZMin(5.0);
        SetFaciesZMax(20.0);
        SetDilate(0);
        SetFaciesSmoothTimes(0);
        CreateLines();
        text = GetContourData();
        if (!text || strncmp(text, "Pline.1\r\n", 9) != 0)
            result = 3;
        DeletePointerArray(text);
        if (result == 0 && GetContourDataPtr() == NULL)
            result = 4;
    }
    ShutdownQtApplication();
    return result;
}
