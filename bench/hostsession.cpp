/*
 * Drives the exported functions and times each until its result is painted. The steps go through
 * Drawn, which makes sure a view exists and hands the call, with an optional test of what is
 * shown, to the CUntilDrawn made for that view. Shutdown is the exception: it uses its own clock,
 * then starts a new view for the next step. The view and its timer are the shared state and must
 * be replaced together.
 */
#include "bench/hostsession.h"

#include "api/exports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <qcustomplot.h>

bool ShowsValueAt(QCustomPlot *plot, CCell cell)
{
    for (int i = 0; i < plot->plottableCount(); ++i) {
        QCPColorMap *map = qobject_cast<QCPColorMap *>(plot->plottable(i));
        if (!map)
            continue;
        QCPColorMapData *data = map->data();
        // The size checks come first because QCustomPlot returns 0 for a cell outside the map,
        // which would pass as a value.
        if (cell.nCol < data->keySize() && cell.nRow < data->valueSize() &&
            data->cell(cell.nCol, cell.nRow) < 1e19 && data->alpha(cell.nCol, cell.nRow) > 0)
            return true;
    }
    return false;
}

CHostSession &CHostSession::Get()
{
    static CHostSession session;
    return session;
}

void CHostSession::Start()
{
    // A QPointer turns null when its widget is destroyed, so this returns early only while the
    // view lives.
    if (m_pView)
        return;
    InitializeQtApplication();
    EmbedQtWidget(nullptr);
    // The library's view: the only ViewWidget under the embedding top-level widget.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // Plots that are windows themselves, MainWidget windows and hidden windows are passed
        // over, leaving the embedding widget to be searched.
        if (top->inherits("QCustomPlot") || top->inherits("MainWidget") || !top->isVisible())
            continue;
        for (QCustomPlot *plot : top->findChildren<QCustomPlot *>())
            if (plot->inherits("ViewWidget"))
                m_pView = plot;
    }
    if (!m_pView)
        qFatal("the embedded view was not found");
    m_pDrawn = std::make_unique<CUntilDrawn>(m_pView);
    // The first layout and paint of the new window.
    QCoreApplication::processEvents();
}

double CHostSession::Drawn(const std::function<void()> &call, const std::function<bool()> &shown)
{
    // Starting happens before the timed call, so a missing view does not add its creation to the
    // result.
    Start();
    return m_pDrawn->Time(call, shown);
}

double CHostSession::LoadGridFile(const std::string &path, CCell valueCell)
{
    // The leading :: is needed: inside a member function the plain name would find the method, not
    // the exported function.
    return Drawn([&path] { ::LoadGridFile(path.c_str()); },
                 [this, valueCell] { return ShowsValueAt(m_pView, valueCell); });
}

double CHostSession::LoadGrid(int nx, int ny, const double *values, double zLow, double zHigh)
{
    // Waits for a value in cell 0, 0, so the first of the values must not be blank.
    return Drawn([=] { ::LoadGrid(nx, ny, 0.0, 0.0, 1.0, 1.0, values, zLow, zHigh); },
                 [this] { return ShowsValueAt(m_pView, {0, 0}); });
}

double CHostSession::CreateLines(bool text)
{
    return Drawn([text] {
        ::CreateLines();
        if (text)
            DeletePointerArray(GetContourData());
    });
}

double CHostSession::SetWindowAndCreateLines(CZWindow window)
{
    // The limits are set outside the call given to Drawn; the time is that of CreateLines and its
    // text.
    SetFaciesZMin(static_cast<double>(window.fZMin));
    SetFaciesZMax(static_cast<double>(window.fZMax));
    return CreateLines(true);
}

double CHostSession::ViewBlackWhite()
{
    return Drawn([] { ::ViewBlackWhite(); });
}

double CHostSession::ViewColorful()
{
    return Drawn([] { ::ViewColorful(); });
}

double CHostSession::Shutdown()
{
    Start();
    // The timer is tied to the view, so it goes before the view does.
    m_pDrawn.reset();
    QElapsedTimer clock;
    clock.start();
    ShutdownQtApplication();
    const double ms = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
    Start();
    return ms;
}
