#ifndef PENDROVA_VIEW_OUTLINEITEM_H
#define PENDROVA_VIEW_OUTLINEITEM_H

#include "common/outline.h"

#include <qcustomplot.h>

// All segments of a set of closed outlines as one plot item: each outline of n points
// gives the segments i -> i + 1 and the closing one n − 1 -> 0. Every segment is
// painted as a QCPItemLine of the same pen would paint it (plot coordinates on the
// plot's main axes, clipped to the axis rect, antialiased as items are), so the
// picture is the same as with one line item per segment, at a cost linear in the
// segments.
class OutlineItem : public QCPItemLine
{
    Q_OBJECT

public:
    OutlineItem(QCustomPlot *plot, const OutlineSet &outlines);

    // The outlines drawn, empty ones left out.
    const OutlineSet &outlines() const { return m_outlines; }
    std::size_t segmentCount() const { return m_segments; }

    // Outlines take no part in selection or mouse handling.
    double selectTest(const QPointF &pos, bool onlySelectable,
                      QVariant *details = nullptr) const override;

protected:
    void draw(QCPPainter *painter) override;

private:
    void drawSegment(QCPPainter *painter, const QPointF &a, const QPointF &b,
                     const QRect &clip) const;

    OutlineSet m_outlines;
    std::size_t m_segments;
};

#endif
