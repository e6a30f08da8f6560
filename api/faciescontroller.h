#ifndef PENDROVA_API_FACIESCONTROLLER_H
#define PENDROVA_API_FACIESCONTROLLER_H

#include "grid/surfacegrid.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class CFaciesExtractor;
class CPolygonTreeInterface;
class ViewWidget;

// The one object behind the exported functions: it holds the host's five facies
// parameters, owns the loaded grid, the outline engine and the grid of the
// black-and-white raster, and drives the embedded view, which it does not own. It
// outlives its view; once the view is gone, the operations that draw do nothing and
// the loads return false, while the parameters and the queries go on working.
class CFaciesController
{
public:
    explicit CFaciesController(ViewWidget *view);
    ~CFaciesController();
    CFaciesController(const CFaciesController &) = delete;
    CFaciesController &operator=(const CFaciesController &) = delete;

    // Both load into a new grid and show it; false when the file cannot be read
    // whole (or the counts are refused), and then no grid is loaded.
    bool LoadGridFile(QString path);
    // The same with the path as the bytes the file system gets.
    bool LoadGridFileBytes(const QByteArray &fileName);
    bool LoadGrid(int nx, int ny, double xMin, double yMin, double dx, double dy,
                  const double *values, double zLow, double zHigh);

    void CreateLines();
    void ViewBlackWhite();
    void ViewColorful();

    // A new "Pline." text array that the host releases, or null without outlines.
    char *GetContourData();
    // The engine's polygon tree (the engine keeps it), or null without polygons.
    CPolygonTreeInterface *GetContourDataPtr();

    // Without a grid: false, nothing written. Null outputs are skipped.
    bool GetDilateMax(int *max);
    bool GetSurfaceParameter(int *nx, int *ny, double *dx, double *dy, double *zMin,
                             double *zMax);
    bool GetSurfaceZRange(double *zMin, double *zMax);

    // The host's parameters, read and written by the exports without a test; they
    // reach the engine only in CreateLines. A load resets the first three.
    double m_dZMin;
    double m_dZMax;
    std::uint32_t m_nDilate;
    double m_dAreaMin;  // square map units
    std::uint32_t m_nSmoothTimes;

private:
    template <class Read> bool LoadInto(Read read);
    bool FinishLoad(bool loaded);
    void ResetParameters();
    void RunExtractor();
    void ShowContours();

    QPointer<ViewWidget> m_pView;    // borrowed: belongs to the embedding widget
    CSurfaceGrid *m_pGrid;           // owns: the loaded grid, or null
    CFaciesExtractor *m_pExtractor;  // owns: never null
    CSurfaceGrid m_maskGrid;         // the black-and-white raster as a grid
};

#endif
