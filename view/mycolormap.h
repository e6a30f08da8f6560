#ifndef PENDROVA_VIEW_MYCOLORMAP_H
#define PENDROVA_VIEW_MYCOLORMAP_H

#include <qcustomplot.h>

#include <QString>

class CSurfaceGrid;

// A QCustomPlot that shows one CSurfaceGrid as a colour map with a colour scale on its
// right. Cells whose value is above 1e19 are drawn fully transparent, so the plot's
// background shows through them. The grid is borrowed: the caller keeps it alive
// until it hands over another one or clears the map.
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

protected:
    // Plot-building steps shared by every drawing.
    void setupFrame();
    // A new colour map of (nx − 1) × (ny − 1) cells spanning the grid's nodes; fewer
    // than 2 nodes along an axis give a map without cells.
    QCPColorMap *layoutColorMap();
    // Writes one cell; a value above 1e19 gets alpha 0, any other full alpha.
    static void setCellValue(QCPColorMapData *data, int col, int row, double z);
    void attachColorScale(QCPColorMap *map);
    void setupMarginGroup();

    QCPRange m_zRange;
    CSurfaceGrid *m_pGrid;          // borrowed: the loaded or the raster grid
    QCPColorScale *m_pColorScale;   // borrowed: owned by the plot layout
    QString m_xLabel;
    QString m_yLabel;
};

#endif
