/*
 * Copies the non-empty outlines at construction, then on each repaint walks them, turns their
 * points into pixels and strokes the clipped segments one by one. Pixels are computed afresh in
 * draw(), so a zoom or resize needs no update here. Leaving out empty outlines is what lets draw()
 * call front() without a check.
 */
#include "view/outlineitem.h"

#include <QtMath>

OutlineItem::OutlineItem(QCustomPlot *plot, const OutlineSet &outlines)
    : QCPItemLine(plot), m_outlines(), m_segments(0)
{
    for (const Outline &outline : outlines) {
        if (outline.empty())
            continue;
        m_outlines.push_back(outline);
        // A closed outline has as many segments as points; a single point counts 1, though
        // drawSegment skips its zero-length line.
        m_segments += outline.size();
    }
}

double OutlineItem::selectTest(const QPointF &, bool, QVariant *) const
{
    // QCustomPlot reads a negative distance as no hit.
    return -1;
}

void OutlineItem::draw(QCPPainter *painter)
{
    QCPAxis *keyAxis = start->keyAxis();
    QCPAxis *valueAxis = start->valueAxis();
    if (!keyAxis || !valueAxis)
        return;
    // The line item's own padding of its clip rect: the pen width, no line endings.
    const int pad = qCeil(mainPen().widthF());
    const QRect clip = clipRect().adjusted(-pad, -pad, pad, pad);
    painter->setPen(mainPen());
    auto pixel = [keyAxis, valueAxis](const cv::Point2f &p) {
        return QPointF(keyAxis->coordToPixel(static_cast<double>(p.x)),
                       valueAxis->coordToPixel(static_cast<double>(p.y)));
    };
    for (const Outline &outline : m_outlines) {
        const QPointF first = pixel(outline.front());
        QPointF from = first;
        for (std::size_t i = 1; i < outline.size(); ++i) {
            const QPointF to = pixel(outline[i]);
            drawSegment(painter, from, to, clip);
            from = to;
        }
        drawSegment(painter, from, first, clip);
    }
}

void OutlineItem::drawSegment(QCPPainter *painter, const QPointF &a, const QPointF &b,
                              const QRect &clip) const
{
    const QCPVector2D from(a);
    const QCPVector2D to(b);
    if (qFuzzyIsNull((from - to).lengthSquared()))
        return;
    // A segment wholly outside the clip comes back as a null line.
    const QLineF line = getRectClippedLine(from, to, clip);
    if (!line.isNull())
        painter->drawLine(line);
}
