#include "bench/untildrawn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <qcustomplot.h>

CUntilDrawn::CUntilDrawn(QCustomPlot *plot) : m_pPlot(plot)
{
    connect(plot, &QCustomPlot::beforeReplot, this, [this] { m_bPaintInReplot = false; });
    // A replot that refreshes at once paints before it ends.
    connect(plot, &QCustomPlot::afterReplot, this, [this] {
        if (m_bWatching && (!m_shown || m_shown())) {
            m_bReplotted = true;
            m_bPainted = m_bPaintInReplot;
        }
    });
    plot->installEventFilter(this);
}

CUntilDrawn::~CUntilDrawn()
{
    if (m_pPlot)
        m_pPlot->removeEventFilter(this);
}

double CUntilDrawn::Time(const std::function<void()> &action, const std::function<bool()> &shown)
{
    m_shown = shown;
    m_bReplotted = false;
    m_bPainted = false;
    m_bWatching = true;
    // Wakes the loop now and then, so that the limit is seen when nothing happens.
    QTimer wake;
    wake.start(100);
    QElapsedTimer clock;
    clock.start();
    action();
    // The paint event runs inside processEvents, so it has ended when this sees it.
    while (!m_bPainted && clock.elapsed() < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
    m_bWatching = false;
    return m_bPainted ? ms : -1.0;
}

bool CUntilDrawn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pPlot && event->type() == QEvent::Paint) {
        m_bPaintInReplot = true;
        if (m_bReplotted)
            m_bPainted = true;
    }
    return false;
}
