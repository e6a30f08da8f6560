/*
 * Forwards the C interface to the Qt host functions and to the controller in g_pController.
 * Start-up, embedding, resizing, shutdown, the About box and the release of text go through
 * guarded alone, since they need no controller. The rest go through withController, which tests
 * the pointer first. An exception ends as the same failure value as a missing controller, or as
 * nothing from a void export.
 */
#include "api/exports.h"

#include "api/exportguard.h"
#include "api/faciescontroller.h"
#include "api/qthost.h"
#include "common/filenamebytes.h"

#include <cstdint>

namespace {

// The exports that need the controller: before EmbedQtWidget made one, the failure
// value, or nothing.
template <class R, class F> R withController(R onFailure, F &&body) noexcept
{
    return guarded(onFailure, [&]() -> R {
        // The pointer is read anew in each call, because EmbedQtWidget may have replaced the
        // controller since the last one.
        return g_pController ? body(*g_pController) : onFailure;
    });
}

template <class F> void withController(F &&body) noexcept
{
    guarded([&] {
        if (g_pController)
            body(*g_pController);
    });
}

}  // namespace

void InitializeQtApplication(void)
{
    guarded([] { InitializeQt(); });
}

void EmbedQtWidget(HWND parent)
{
    guarded([&] { EmbedView(parent); });
}

void ResizeQtWidget(int width, int height)
{
    guarded([&] { ResizeEmbedding(width, height); });
}

void ShutdownQtApplication(void)
{
    guarded([] { ShutdownQt(); });
}

bool showDialog(HWND parent)
{
    // Returns only when the modal loop ends, so other exports, even ShutdownQtApplication, can be
    // called while this one is still on the stack.
    return guarded(false, [&] { return ShowAbout(parent); });
}

bool LoadGridFile(const char *path)
{
    return withController(false, [&](CFaciesController &c) {
        // The null test must stay first: && keeps a null path from reaching HostFileNameBytes. The
        // conversion runs inside the guard, so an exception from it gives false too.
        return path && c.LoadGridFileBytes(HostFileNameBytes(path));
    });
}

bool LoadGrid(int nx, int ny, double xMin, double yMin, double dx, double dy,
              const double *values, double zLow, double zHigh)
{
    return withController(false, [&](CFaciesController &c) {
        return c.LoadGrid(nx, ny, xMin, yMin, dx, dy, values, zLow, zHigh);
    });
}

bool GetSurfaceParameter(int *nx, int *ny, double *dx, double *dy, double *zMin,
                         double *zMax)
{
    return withController(false, [&](CFaciesController &c) {
        return c.GetSurfaceParameter(nx, ny, dx, dy, zMin, zMax);
    });
}

bool GetSurfaceZRange(double *zMin, double *zMax)
{
    return withController(false, [&](CFaciesController &c) {
        return c.GetSurfaceZRange(zMin, zMax);
    });
}

bool GetDilateMax(int *max)
{
    // A grid of 3 x 50 nodes gives true with a maximum of 0.
    return withController(false, [&](CFaciesController &c) { return c.GetDilateMax(max); });
}

double GetFaciesZMin(void)
{
    return withController(0.0, [](CFaciesController &c) { return c.m_dZMin; });
}

void SetFaciesZMin(double zMin)
{
    withController([&](CFaciesController &c) { c.m_dZMin = zMin; });
}

double GetFaciesZMax(void)
{
    return withController(0.0, [](CFaciesController &c) { return c.m_dZMax; });
}

void SetFaciesZMax(double zMax)
{
    withController([&](CFaciesController &c) { c.m_dZMax = zMax; });
}

// The counts are unsigned: the int's bit pattern goes in and comes back unchanged.
int GetDilate(void)
{
    return withController(0, [](CFaciesController &c) { return static_cast<int>(c.m_nDilate); });
}

void SetDilate(int dilate)
{
    // With a 32-bit int, -1 is stored as 4294967295, and GetDilate casts it back to -1.
    withController([&](CFaciesController &c) { c.m_nDilate = static_cast<std::uint32_t>(dilate); });
}

double GetFaciesAreaMin(void)
{
    return withController(0.0, [](CFaciesController &c) { return c.m_dAreaMin; });
}

void SetFaciesAreaMin(double areaMin)
{
    withController([&](CFaciesController &c) { c.m_dAreaMin = areaMin; });
}

int GetFaciesSmoothTimes(void)
{
    return withController(0, [](CFaciesController &c) {
        return static_cast<int>(c.m_nSmoothTimes);
    });
}

void SetFaciesSmoothTimes(int smoothTimes)
{
    withController([&](CFaciesController &c) {
        c.m_nSmoothTimes = static_cast<std::uint32_t>(smoothTimes);
    });
}

void CreateLines(void)
{
    withController([](CFaciesController &c) { c.CreateLines(); });
}

void ViewBlackWhite(void)
{
    withController([](CFaciesController &c) { c.ViewBlackWhite(); });
}

void ViewColorful(void)
{
    withController([](CFaciesController &c) { c.ViewColorful(); });
}

char *GetContourData(void)
{
    // The cast makes R a char *; a bare nullptr would make it std::nullptr_t, which cannot carry
    // the text.
    return withController(static_cast<char *>(nullptr),
                          [](CFaciesController &c) { return c.GetContourData(); });
}

void *GetContourDataPtr(void)
{
    return withController(static_cast<void *>(nullptr), [](CFaciesController &c) {
        return static_cast<void *>(c.GetContourDataPtr());
    });
}

// The text was made with new[] in this library; it is released here too.
void DeletePointerArray(void *p)
{
    // The cast restores the element type the array was made with, as delete[] on a void * is
    // undefined.
    guarded([&] { delete[] static_cast<char *>(p); });
}
