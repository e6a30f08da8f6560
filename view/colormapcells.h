#ifndef PENDROVA_VIEW_COLORMAPCELLS_H
#define PENDROVA_VIEW_COLORMAPCELLS_H

#include "view/viewmarkers.h"

#include <qcustomplot.h>

// Direct access to the cell and alpha arrays of a QCPColorMapData, which QCustomPlot
// keeps protected. Member pointers formed in a derived class reach them legally.
class ColorMapCells : private QCPColorMapData
{
public:
    // The cell array, or null when the data is empty or its allocation failed.
    static double *cells(QCPColorMapData *data) { return data->*(&ColorMapCells::mData); }
    static unsigned char *alpha(QCPColorMapData *data)
    {
        return data->*(&ColorMapCells::mAlpha);
    }
    static void setBounds(QCPColorMapData *data, const QCPRange &bounds)
    {
        data->*(&ColorMapCells::mDataBounds) = bounds;
    }
    static void markModified(QCPColorMapData *data)
    {
        data->*(&ColorMapCells::mDataModified) = true;
    }
    // Gives non-empty data cols × rows cells within the cell array it holds, which has
    // room for `capacity` cells; an alpha array with room for fewer is dropped. The
    // contents are left for the caller to write. False, with the data untouched, when
    // the cells do not fit.
    static bool resizeWithin(QCPColorMapData *data, int cols, int rows, size_t capacity,
                             size_t alphaCapacity)
    {
        const size_t wanted = static_cast<size_t>(cols) * static_cast<size_t>(rows);
        if (cols <= 0 || rows <= 0 || wanted > capacity || !cells(data))
            return false;
        if (alpha(data) && wanted > alphaCapacity)
            data->clearAlpha();
        data->*(&ColorMapCells::mKeySize) = cols;
        data->*(&ColorMapCells::mValueSize) = rows;
        data->*(&ColorMapCells::mIsEmpty) = false;
        markModified(data);
        return true;
    }
};

// The colour map's image state, which QCustomPlot keeps protected.
class ColorMapImage : private QCPColorMap
{
public:
    static bool &invalidated(QCPColorMap *map)
    {
        return map->*(&ColorMapImage::mMapImageInvalidated);
    }
    // Frees the image ahead of a resize, so that the old one and the new one are never
    // held at once.
    static void release(QCPColorMap *map)
    {
        map->*(&ColorMapImage::mMapImage) = QImage();
        map->*(&ColorMapImage::mUndersampledMapImage) = QImage();
        invalidated(map) = true;
    }
};

// Writes every cell of data, row by row in the data's own order, with value(col, row).
// A cell above kTransparentAbove gets alpha 0, every other one full alpha. An alpha
// array of an earlier fill is rewritten in the same pass; without one, one is made only
// when some cell needs it. The data bounds come out as cell by cell writes into
// freshly sized data would leave them: 0 and every value, NaN left out. False when an
// array could not be allocated; the data is then left empty.
template <class CellValue>
bool FillCells(QCPColorMapData *data, CellValue value)
{
    const int cols = data->keySize();
    const int rows = data->valueSize();
    if (data->isEmpty())
        return true;
    double *cells = ColorMapCells::cells(data);
    if (!cells) {
        data->setSize(0, 0);
        return false;
    }
    unsigned char *alpha = ColorMapCells::alpha(data);
    double lower = 0.0;
    double upper = 0.0;
    for (int r = 0; r < rows; ++r) {
        const size_t offset = static_cast<size_t>(r) * static_cast<size_t>(cols);
        double *line = cells + offset;
        for (int c = 0; c < cols; ++c) {
            const double z = value(c, r);
            line[c] = z;
            if (z < lower)
                lower = z;
            if (z > upper)
                upper = z;
            const bool transparent = z > kTransparentAbove;
            if (transparent && !alpha) {
                // Made opaque throughout; the cells before this one are all opaque.
                data->setAlpha(c, r, 0);
                alpha = ColorMapCells::alpha(data);
                if (!alpha) {
                    data->setSize(0, 0);
                    return false;
                }
            }
            if (alpha)
                alpha[offset + static_cast<size_t>(c)] = transparent ? 0 : 255;
        }
    }
    ColorMapCells::setBounds(data, QCPRange(lower, upper));
    ColorMapCells::markModified(data);
    return true;
}

#endif
