#ifndef PENDROVA_BENCH_UNTILDRAWN_H
#define PENDROVA_BENCH_UNTILDRAWN_H

#include <QObject>
#include <QPointer>

#include <functional>

class QCustomPlot;
class QEvent;

// Times what a user waits for on a plot: an action plus the event processing until a
// replot that followed it has reached the screen (the plot's paint event has run).
class CUntilDrawn : public QObject
{
public:
    explicit CUntilDrawn(QCustomPlot *plot);
    ~CUntilDrawn() override;

    // Milliseconds from the start of `action` until a replot after it, for which
    // `shown` holds when it ends (always, when empty), has painted; negative when
    // that takes longer than the time limit.
    double Time(const std::function<void()> &action, const std::function<bool()> &shown = {});

    static const int kLimitMs = 10 * 60 * 1000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QCustomPlot> m_pPlot;
    std::function<bool()> m_shown;
    bool m_bWatching = false;
    bool m_bReplotted = false;
    bool m_bPainted = false;
    bool m_bPaintInReplot = false;
};

#endif
