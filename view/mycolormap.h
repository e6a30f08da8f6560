#ifndef PENDROVA_VIEW_MYCOLORMAP_H
#define PENDROVA_VIEW_MYCOLORMAP_H

#include <qcustomplot.h>

#include <QPointer>
#include <QString>

class CSurfaceGrid;

// A QCustomPlot that shows one CSurfaceGrid as a colour map with a colour scale on its
// right. Cells whose value is above kTransparentAbove are drawn fully transparent, so
// the plot's background shows through them. The grid is borrowed: the caller keeps it
// alive until it hands over another one or clears the map.
class MyColorMap : public QCustomPlot
{
    Q_OBJECT

public:
    explicit MyColorMap(QWidget *parent = nullptr);
    ~MyColorMap() override;

    // Removes the graphs and the items (outline segments) and forgets the grid; the
    // colour map and the colour scale stay on screen until the next drawing.
    void clearMap();
    // Drops the colour range the user set on the colour scale.
    void resetZRange();
    // Takes the grid to show; with redraw true draws it at once through updateDraw().
    void setGrid(CSurfaceGrid *grid, bool redraw);
    // Labels of the bottom and left axes for the next drawing ("x" and "y").
    void setAxisLabels(QString xLabel, QString yLabel);

    // Rebuilds the whole plot from the grid.
    virtual void updateDraw();

    CSurfaceGrid *grid() const { return m_pGrid; }
    // The user colour range; (0, 0) when none is stored.
    QCPRange zRange() const { return m_zRange; }
    // Null until the first drawing with a grid.
    QCPColorScale *colorScale() const { return m_pColorScale; }
    // False when the last drawing could not allocate its cells and shows none.
    bool cellsAllocated() const { return m_cellsAllocated; }

protected:
    // Plot-building steps shared by every drawing.
    void setupFrame();
    // The colour map of the last drawing (a new one the first time), sized to
    // (nx − 1) × (ny − 1) cells spanning the grid's nodes; fewer than 2 nodes along an
    // axis give a map without cells. Its cells are kept when the size stays.
    QCPColorMap *layoutColorMap();
    // Removes every plottable, the kept colour map among them.
    void removeColorMap();
    void attachColorScale(QCPColorMap *map);
    void setupMarginGroup();

    // What the map's cells were last filled from; grid is null when they no longer
    // stand for any grid.
    struct CellSource {
        const CSurfaceGrid *grid;
        double lo;
        double hi;
        bool blank;
    };
    bool cellsHold(const CellSource &source) const;
    // Resizes the kept map's data within the arrays it already holds; false when it
    // must allocate new ones.
    bool resizeCellsInPlace(QCPColorMapData *data, int cols, int rows);
    void forgetCells() { m_cells.grid = nullptr; }

    QCPRange m_zRange;
    CSurfaceGrid *m_pGrid;          // borrowed: the loaded or the raster grid
    QCPColorScale *m_pColorScale;   // borrowed: owned by the plot layout
    QString m_xLabel;
    QString m_yLabel;
    QPointer<QCPColorMap> m_pMap;   // borrowed: owned by the plot
    CellSource m_cells;
    // The arrays the kept map's data last allocated, with room for so many cells.
    struct CellBlock {
        const double *cells = nullptr;
        size_t capacity = 0;
        const unsigned char *alpha = nullptr;
        size_t alphaCapacity = 0;
    };
    CellBlock m_cellBlock;
    bool m_cellsAllocated;
    // The grid whose values the last drawing showed, until anything changes what the
    // next drawing would show; null otherwise.
    const CSurfaceGrid *m_valuesDrawnOf;
};

#endif
