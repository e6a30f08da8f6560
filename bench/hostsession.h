#ifndef PENDROVA_BENCH_HOSTSESSION_H
#define PENDROVA_BENCH_HOSTSESSION_H

#include "bench/hostgrids.h"
#include "bench/untildrawn.h"

#include <QPointer>
#include <qcustomplot.h>

#include <memory>
#include <string>

// True when the plot's colour map shows a value (no blank) at `cell`.
bool ShowsValueAt(QCustomPlot *plot, CCell cell);

// The library driven through its exported functions in the order of the sample
// host, its embedded view found in this process so that every call is timed until
// drawn. Each step returns milliseconds, negative when its drawing never came.
class CHostSession
{
public:
    // The one session of the program: Qt started and a top-level view embedded.
    static CHostSession &Get();

    // Starts Qt and embeds a view when none is embedded.
    void Start();
    QCustomPlot *View() const { return m_pView; }

    // Until the values (not the blank first frame) have painted.
    double LoadGridFile(const std::string &path, CCell valueCell);
    double LoadGrid(int nx, int ny, const double *values, double zLow, double zHigh);
    // CreateLines and, when `text` is set, GetContourData and DeletePointerArray.
    double CreateLines(bool text);
    double SetWindowAndCreateLines(CZWindow window);
    double ViewBlackWhite();
    double ViewColorful();
    // ShutdownQtApplication alone (it draws nothing); Qt and the view start again
    // afterwards, untimed.
    double Shutdown();

private:
    CHostSession() = default;
    double Drawn(const std::function<void()> &call, const std::function<bool()> &shown = {});

    QPointer<QCustomPlot> m_pView;
    std::unique_ptr<CUntilDrawn> m_pDrawn;
};

#endif
