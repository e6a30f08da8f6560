#ifndef PENDROVA_API_EXPORTS_H
#define PENDROVA_API_EXPORTS_H

/* Pendrova: facies outlines of a surface grid, for a desktop host.

   Calling order. InitializeQtApplication, then EmbedQtWidget with the host's window;
   then load a grid (LoadGridFile or LoadGrid), set the parameters (a load resets
   ZMin, ZMax and the dilation count, so set them after it), CreateLines, and take the
   outlines with GetContourData or GetContourDataPtr. ShutdownQtApplication at the
   end. ResizeQtWidget after each size change of the host's window.

   The controller. Everything between EmbedQtWidget and the outlines works on one
   controller that EmbedQtWidget creates. Before it exists, the functions that need it
   do nothing: bool results are false, pointers null, getters 0. After
   ShutdownQtApplication it keeps its grid and parameters: getters, setters and
   queries go on working, while loads, CreateLines and the two view switches do
   nothing (the loads return false) until the next InitializeQtApplication and
   EmbedQtWidget start afresh with a new controller; the old one is released then.

   One thread. Call every function on the thread that called InitializeQtApplication:
   the host's user-interface thread. The library starts no thread and runs no event
   loop of its own (the About box of showDialog excepted); its windows and its timers
   are served by the host's message loop on that thread (a GLib main loop on Linux).

   Memory. The text of GetContourData comes from the library's allocator: give it
   back to DeletePointerArray, never to free() or delete. The polygon tree of
   GetContourDataPtr stays owned by the library.

   Nothing is thrown across this interface; failures are the results documented
   below. Paths are NUL-terminated 8-bit strings: on Windows in the system's local
   encoding, elsewhere the file name's bytes as the file system has them. */

#include "platform/exportmacro.h"
#include "platform/win32types.h"

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the Qt application object, once; later calls do nothing. In a host that
   runs Qt itself, the host's QApplication serves instead and stays the host's
   (ShutdownQtApplication never deletes it); a host application without widgets
   (QCoreApplication, QGuiApplication) cannot carry the view, and then EmbedQtWidget
   and showDialog do nothing. */
PENDROVA_API void InitializeQtApplication(void);

/* Embeds the map view as a 1000 x 800 child of the window `parent` (null: a top-level
   window of its own) and creates the controller. Needs InitializeQtApplication; does
   nothing without it, and nothing while a view is embedded. */
PENDROVA_API void EmbedQtWidget(HWND parent);

/* Gives the embedded view exactly width x height pixels at the top left corner of
   the host's window. A negative side becomes 0; a side beyond twice the virtual
   desktop's (at least 2048 pixels) becomes that bound. Does nothing while no view is
   embedded. */
PENDROVA_API void ResizeQtWidget(int width, int height);

/* Deletes the embedded view, then the Qt application object (not the host's). A
   second call does nothing. The controller stays, with its grid and parameters.
   Called while the About box is open (say from the host's close handler), it closes
   the box and deletes the view at once, and the application object when showDialog
   returns. */
PENDROVA_API void ShutdownQtApplication(void);

/* Shows the modal About box centred over `parent` (may be null) and returns true
   once the user has closed it. Needs InitializeQtApplication: false without it. */
PENDROVA_API bool showDialog(HWND parent);

/* Loads a Kzw grid file and shows it; resets ZMin, ZMax and the dilation count from
   its Z range. False when the file cannot be opened or read whole, when `path` is
   null, or without a controller or a view; after a failed load no grid is loaded. */
PENDROVA_API bool LoadGridFile(const char *path);

/* Loads a grid of nx columns by ny rows from `values` (nx * ny doubles, row 0 at
   yMin first, columns fastest) and shows it; the values are copied, the host keeps
   its array. Only values within [zLow, zHigh] count as valid; 1e31 marks a node
   without data. Resets ZMin, ZMax and the dilation count like LoadGridFile. False
   for counts the grid refuses (negative, or more than 2^31 - 1 values), for null
   `values` with nodes to read, or without a controller or a view. */
PENDROVA_API bool LoadGrid(int nx, int ny, double xMin, double yMin, double dx, double dy,
                           const double *values, double zLow, double zHigh);

/* The loaded grid's counts, steps and Z range (no origin). False, writing nothing,
   without a grid. A null output is skipped. */
PENDROVA_API bool GetSurfaceParameter(int *nx, int *ny, double *dx, double *dy,
                                      double *zMin, double *zMax);

/* The loaded grid's Z range: that of the file's header, or the one LoadGrid found.
   False, writing nothing, without a grid. A null output is skipped. */
PENDROVA_API bool GetSurfaceZRange(double *zMin, double *zMax);

/* The largest dilation count offered for the loaded grid: min(nx, ny) / 4. False,
   writing nothing, without a grid. A null output is skipped. */
PENDROVA_API bool GetDilateMax(int *max);

/* The five facies parameters. The getters return the stored value unchanged, 0
   without a controller; the setters store without a test, and reach the engine only
   at the next CreateLines. ZMin and ZMax bound the facies Z window (a load sets them
   to the middle and the top of the grid's Z range). The dilation count (a load sets
   2) and the smoothing passes (5 at first) are unsigned counts passed as int: their
   bit pattern is kept, so -1 comes back as -1; a count negative as an int means no
   smoothing. The minimum area is in square map units (0 at first). */
PENDROVA_API double GetFaciesZMin(void);
PENDROVA_API void SetFaciesZMin(double zMin);
PENDROVA_API double GetFaciesZMax(void);
PENDROVA_API void SetFaciesZMax(double zMax);
PENDROVA_API int GetDilate(void);
PENDROVA_API void SetDilate(int dilate);
PENDROVA_API double GetFaciesAreaMin(void);
PENDROVA_API void SetFaciesAreaMin(double areaMin);
PENDROVA_API int GetFaciesSmoothTimes(void);
PENDROVA_API void SetFaciesSmoothTimes(int smoothTimes);

/* Outlines the facies of the current parameters and shows them over the grid.
   Does nothing without a grid or without a view. */
PENDROVA_API void CreateLines(void);

/* Shows the black-and-white facies raster of the current Z window (no dilation).
   Does nothing without a grid or without a view. */
PENDROVA_API void ViewBlackWhite(void);

/* Shows the loaded grid as a colour map. Does nothing without a grid or a view. */
PENDROVA_API void ViewColorful(void);

/* The outlines of the last CreateLines as "Pline." text (a block per outline: a
   header line "Pline.<n>", one "x,y" line per point, an empty line; CR LF line ends)
   in a new NUL-terminated array, or null when there are none or no grid is loaded.
   The host owns the array and hands it back to DeletePointerArray; it must not
   free() or delete it. Each call returns a new array. */
PENDROVA_API char *GetContourData(void);

/* The library's polygon tree of the last CreateLines (a CPolygonTreeInterface), or
   null when it holds no polygon or no grid is loaded. Owned by the library: never
   release it. It stays valid until an EmbedQtWidget after ShutdownQtApplication
   replaces the controller; its content is rebuilt by each GetContourData and
   GetContourDataPtr and emptied by each CreateLines. */
PENDROVA_API void *GetContourDataPtr(void);

/* Releases an array returned by GetContourData. Null is allowed and does nothing. */
PENDROVA_API void DeletePointerArray(void *p);

#ifdef __cplusplus
}
#endif

#endif
