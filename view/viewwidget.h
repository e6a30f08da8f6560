#ifndef PENDROVA_VIEW_VIEWWIDGET_H
#define PENDROVA_VIEW_VIEWWIDGET_H

#include "common/outline.h"
#include "view/mycolormap.h"

#include <QRectF>

class OutlineItem;
class QResizeEvent;

// The map view: draws a grid as a colour map (or the black-and-white facies raster),
// optionally with outlines in map coordinates over it, leaves blank every cell outside
// the grid's Z range, keeps the user's colour range and zoom across redraws, and fits
// the visible range so that a map unit takes as many pixels in x as in y.
class ViewWidget : public MyColorMap
{
    Q_OBJECT

public:
    // Plain ints, as callers pass them to setViewMode.
    enum ViewMode { ModeColorful = 0, ModeBlackWhite = 1, ModeContours = 2 };

    explicit ViewWidget(QWidget *parent = nullptr);
    ~ViewWidget() override;

    // Stored as given; nothing is drawn.
    void setViewMode(int mode);
    // Outlines in map coordinates for ModeContours; nothing is drawn.
    void setContours(const OutlineSet &contours);
    void clearContours();
    // Remembers the visible axis ranges for the next fit (height negative: top is the
    // upper y end); resetViewRect forgets them, so the next fit shows the whole grid.
    void saveViewRect();
    void resetViewRect();
    // Fits the axis ranges to the saved range clipped to the grid's node extent (or
    // the whole extent) at equal scale, keeping the lower-left corner; no grid, no-op.
    void setEqualScale();
    void updateDraw() override;
    // Replaces the outlines on the plot by one black segment per pair of neighbouring
    // points of each outline, the closing one included.
    void drawContours();
    // The outlines on the plot, or null when none are drawn.
    const OutlineItem *outlineItem() const;

    // The callers' drawing sequences.
    // A newly loaded grid: no user colour range, and the colour map's frame (axes,
    // colour scale, equal-scale fit) with every cell blank.
    void showLoadedGrid(CSurfaceGrid *grid);
    // The grid with its values in the current mode, after showLoadedGrid; nothing
    // without a grid or when a drawing since has shown this grid's values already.
    void redrawValues(CSurfaceGrid *grid);
    void showBlackWhite(CSurfaceGrid *raster);
    void showOutlines(CSurfaceGrid *grid, const OutlineSet &outlines);

    int viewMode() const { return m_viewMode; }
    const OutlineSet &contours() const { return m_contours; }
    QRectF viewRect() const { return m_viewRect; }

    // While true every drawing leaves every cell blank: the colour map is laid out
    // but not shown.
    bool m_blankData;

protected:
    void resizeEvent(QResizeEvent *event) override;

protected slots:
    // Stores a colour range the user set on the scale, except in ModeBlackWhite.
    void slotScaleRangeChanged(QCPRange newRange);

private:
    int m_viewMode;
    OutlineSet m_contours;
    QRectF m_viewRect;
};

#endif
