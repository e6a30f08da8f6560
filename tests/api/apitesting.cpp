/*
 * Builds small grids, hands them to the library, and reads the outcome back from the widget tree,
 * the drawn pixels and the outline text. The fixture starts Qt before it embeds a view, and the
 * widget finders depend on that order because they search QApplication's top-level widgets. Settle
 * and WaitFor turn the event loop by hand, so timers and queued redraws take effect between a call
 * and its check.
 */
#include "tests/api/apitesting.h"

#include "grid/surfacegrid.h"
#include "platform/qwinwidget.h"
#include "view/viewwidget.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>

#include <algorithm>

bool HostGrid::Load() const
{
    return LoadGrid(nx, ny, xMin, yMin, dx, dy, values.data(), -1e300, 1e300);
}

HostGrid FlatGrid(int nx, int ny, double z)
{
    HostGrid grid;
    grid.nx = nx;
    grid.ny = ny;
    // The cast comes first so that the product is formed in size_t, not int.
    grid.values.assign(static_cast<size_t>(nx) * ny, z);
    return grid;
}

HostGrid TwoPlateaus()
{
    // Columns 6 and 7 stay at 0, which keeps the two plateaus apart.
    HostGrid grid = FlatGrid(12, 10, 0.0);
    for (int row = 2; row <= 5; ++row)
        for (int col = 2; col <= 5; ++col)
            grid.Set(col, row, 10.0);
    for (int row = 6; row <= 7; ++row)
        for (int col = 8; col <= 9; ++col)
            grid.Set(col, row, 10.0);
    return grid;
}

HostGrid RampGrid(int nx, int ny)
{
    HostGrid grid = FlatGrid(nx, ny, 0.0);
    for (int row = 0; row < ny; ++row)
        for (int col = 0; col < nx; ++col)
            grid.Set(col, row, col);
    return grid;
}

bool WriteKzw(const HostGrid &grid, const std::string &path)
{
    CSurfaceGrid out;
    // ComputeZRange cuts the ±1e300 bounds to ±kGridValueLimit, so blank nodes stay out of the Z
    // range. A refused grid is never saved.
    return out.SetData(grid.nx, grid.ny, grid.xMin, grid.yMin, grid.dx, grid.dy,
                       grid.values.data(), -1e300, 1e300) &&
           out.SaveFile(path.c_str());
}

void Settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Runs at least one round, even for ms = 0; the sleep keeps the wait from spinning.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    } while (clock.elapsed() < ms);
    // A replot that the last round queued.
    QCoreApplication::processEvents();
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero timeout.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        Settle(10);
    }
    return true;
}

QWinWidget *EmbeddingWidget()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *embedding = qobject_cast<QWinWidget *>(w))
            return embedding;
    }
    return nullptr;
}

QWidget *EmbeddedViewWidget()
{
    QWinWidget *embedding = EmbeddingWidget();
    if (!embedding)
        return nullptr;
    for (QWidget *child :
         embedding->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qstrcmp(child->metaObject()->className(), "ViewWidget") == 0)
            return child;
    }
    return nullptr;
}

// The view class lives hidden inside the library: found by its class name and read
// through its inline accessors only.
ViewWidget *EmbeddedView()
{
    // The cast is unchecked and rests on the class name compared in EmbeddedViewWidget; null stays
    // null.
    return static_cast<ViewWidget *>(EmbeddedViewWidget());
}

QImage Picture()
{
    QWinWidget *embedding = EmbeddingWidget();
    return embedding ? embedding->grab().toImage() : QImage();
}

int CountColoured(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int hi = std::max({c.red(), c.green(), c.blue()});
            const int lo = std::min({c.red(), c.green(), c.blue()});
            // Pure red gives 255 - 0 = 255 and counts; any grey gives 0, and a pale (255, 200,
            // 200) only 55.
            if (hi - lo > 120)
                ++n;
        }
    }
    return n;
}

int CountBlack(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 40 && c.green() < 40 && c.blue() < 40)
                ++n;
        }
    }
    return n;
}

std::string TakeContourText()
{
    char *text = GetContourData();
    // Copied before the array is released.
    std::string s = text ? text : "";
    DeletePointerArray(text);
    return s;
}

int CountBlocks(const std::string &text)
{
    int n = 0;
    for (size_t at = text.find("Pline."); at != std::string::npos; at = text.find("Pline.", at + 1))
        ++n;
    return n;
}

void EmbeddedLibrary::SetUp()
{
    InitializeQtApplication();
    EmbedQtWidget(nullptr);
    ASSERT_NE(EmbeddedViewWidget(), nullptr);
}

void EmbeddedLibrary::TearDown()
{
    Settle(10);  // let a pending redraw fire while the view exists
    ShutdownQtApplication();
}
