#include "api/faciescontroller.h"

#include "api/contourtext.h"
#include "facies/faciesextractor.h"
#include "facies/faciesraster.h"
#include "facies/viewoutlines.h"
#include "common/filenamebytes.h"
#include "common/narrowtofloat.h"
#include "common/overridecursor.h"
#include "view/viewwidget.h"

#include <QByteArray>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <opencv2/core/mat.hpp>

#include <algorithm>
#include <memory>

CFaciesController::CFaciesController(ViewWidget *view)
    : m_dZMin(2000.0),
      m_dZMax(10000.0),
      m_nDilate(0),
      m_dAreaMin(0.0),
      m_nSmoothTimes(5),
      m_pView(view),
      m_pGrid(nullptr),
      m_pExtractor(new CFaciesExtractor)
{
}

CFaciesController::~CFaciesController()
{
    delete m_pGrid;
    delete m_pExtractor;
}

// Releases the loaded grid and fills a new one with read, under the busy cursor.
template <class Read> bool CFaciesController::LoadInto(Read read)
{
    if (!m_pView)
        return false;
    m_pView->resetViewRect();
    delete m_pGrid;
    m_pGrid = new CSurfaceGrid;
    COverrideCursor cursor(Qt::BusyCursor);
    return FinishLoad(read(*m_pGrid));
}

bool CFaciesController::LoadGridFile(QString path)
{
    return LoadGridFileBytes(FileNameBytes(path));
}

bool CFaciesController::LoadGridFileBytes(const QByteArray &fileName)
{
    return LoadInto([&fileName](CSurfaceGrid &grid) {
        return !fileName.isEmpty() && grid.LoadFile(fileName.constData());
    });
}

bool CFaciesController::LoadGrid(int nx, int ny, double xMin, double yMin, double dx,
                                 double dy, const double *values, double zLow,
                                 double zHigh)
{
    const bool missingValues = !values && nx > 0 && ny > 0;
    return LoadInto([&](CSurfaceGrid &grid) {
        return !missingValues && grid.SetData(nx, ny, xMin, yMin, dx, dy, values, zLow, zHigh);
    });
}

// The end that both loads share, under their busy cursor.
bool CFaciesController::FinishLoad(bool loaded)
{
    if (!loaded) {
        // Nothing may keep pointing at the released grid; the screen keeps its
        // picture until the next draw.
        delete m_pGrid;
        m_pGrid = nullptr;
        m_pExtractor->SetParameters(nullptr, 0.0f, 0.0f, 1);
        m_pView->setGrid(nullptr, false);
        return false;
    }
    m_pExtractor->ClearResults();
    m_pExtractor->SetParameters(m_pGrid, 0.0f, 0.0f, 1);
    m_pView->showLoadedGrid(m_pGrid);
    if (!m_pView->cellsAllocated()) {
        // The view could not hold the grid's cells: report the load as failed.
        m_pView->setGrid(nullptr, true);
        return FinishLoad(false);
    }
    ResetParameters();
    // The view is the timer's context: the redraw never outlives it, and it draws
    // whatever grid is loaded when it fires.
    QTimer::singleShot(5, m_pView.data(), [this] {
        if (m_pView)
            m_pView->redrawValues(m_pGrid);
    });
    return true;
}

void CFaciesController::ResetParameters()
{
    if (!m_pGrid)
        return;
    const double *range = m_pGrid->GetZRange();
    const float zMin = NarrowToFloat(range[0]);
    const float zMax = NarrowToFloat(range[1]);
    m_dZMin = (zMin + zMax) / 2.0f;
    m_dZMax = zMax;
    m_nDilate = 2;
}

void CFaciesController::CreateLines()
{
    if (!m_pGrid || !m_pView)
        return;
    COverrideCursor cursor(Qt::WaitCursor);
    m_pView->saveViewRect();  // the user's zoom survives the redraw
    RunExtractor();
    ShowContours();
}

void CFaciesController::RunExtractor()
{
    m_pExtractor->SetParameters(m_pGrid, NarrowToFloat(m_dZMin), NarrowToFloat(m_dZMax),
                                m_nDilate);
    m_pExtractor->SetAreaMin(NarrowToFloat(m_dAreaMin));
    m_pExtractor->SetSmoothTimes(m_nSmoothTimes);
    m_pExtractor->Extract();  // fails only without a grid, ruled out by the caller
}

// The view gets the engine's outlines in map coordinates, filtered here by their
// area in square map units; the host gets the polygon tree's, filtered by the tree.
void CFaciesController::ShowContours()
{
    m_pView->showOutlines(m_pGrid, ViewOutlines(*m_pExtractor, NarrowToFloat(m_dAreaMin)));
}

void CFaciesController::ViewBlackWhite()
{
    if (!m_pView)
        return;
    m_pView->saveViewRect();
    cv::Mat raster;
    if (m_pGrid)
        MakeRangeMask(m_pGrid, NarrowToFloat(m_dZMin), NarrowToFloat(m_dZMax), raster);
    COverrideCursor cursor(Qt::BusyCursor);
    if (m_pGrid && MatToGrid(raster, NarrowToFloat(m_pGrid->GetX(0)),
                             NarrowToFloat(m_pGrid->GetY(0)), NarrowToFloat(m_pGrid->GetDx()),
                             NarrowToFloat(m_pGrid->GetDy()), &m_maskGrid))
        m_pView->showBlackWhite(&m_maskGrid);
}

void CFaciesController::ViewColorful()
{
    if (!m_pView)
        return;
    m_pView->saveViewRect();
    if (!m_pGrid)
        return;
    m_pView->setViewMode(ViewWidget::ModeColorful);
    m_pView->setGrid(m_pGrid, true);
}

char *CFaciesController::GetContourData()
{
    if (!m_pGrid)
        return nullptr;
    m_pExtractor->CreatePolygonTree();
    const std::shared_ptr<OutlineSet> outlines = m_pExtractor->GetResultContours();
    if (!outlines || outlines->empty())
        return nullptr;
    return ContoursToText(*outlines);
}

CPolygonTreeInterface *CFaciesController::GetContourDataPtr()
{
    if (!m_pGrid)
        return nullptr;
    m_pExtractor->CreatePolygonTree();
    CPolygonTreeInterface *tree = m_pExtractor->GetPolygonTree();
    return tree->GetResultPolygons().empty() ? nullptr : tree;
}

bool CFaciesController::GetDilateMax(int *max)
{
    if (!m_pGrid)
        return false;
    if (max)
        *max = std::min(m_pGrid->GetNx(), m_pGrid->GetNy()) / 4;
    return true;
}

bool CFaciesController::GetSurfaceParameter(int *nx, int *ny, double *dx, double *dy,
                                            double *zMin, double *zMax)
{
    if (!m_pGrid)
        return false;
    if (nx)
        *nx = m_pGrid->GetNx();
    if (ny)
        *ny = m_pGrid->GetNy();
    if (dx)
        *dx = m_pGrid->GetDx();
    if (dy)
        *dy = m_pGrid->GetDy();
    return GetSurfaceZRange(zMin, zMax);
}

bool CFaciesController::GetSurfaceZRange(double *zMin, double *zMax)
{
    if (!m_pGrid)
        return false;
    const double *range = m_pGrid->GetZRange();
    if (zMin)
        *zMin = range[0];
    if (zMax)
        *zMax = range[1];
    return true;
}
