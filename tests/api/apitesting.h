#ifndef PENDROVA_TESTS_API_APITESTING_H
#define PENDROVA_TESTS_API_APITESTING_H

// Helpers of the host-interface tests: they drive the library only through its
// exported functions, as a host does, and look at the result through Qt.

#include "api/exports.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class QWinWidget;
class ViewWidget;

// A grid as a host hands it to LoadGrid.
struct HostGrid {
    int nx = 0, ny = 0;
    double xMin = 0.0, yMin = 0.0, dx = 1.0, dy = 1.0;
    std::vector<double> values;  // row 0 first, columns fastest

    bool Load() const;
    void Set(int col, int row, double z) { values[static_cast<size_t>(row) * nx + col] = z; }
};

// nx × ny nodes, all z.
HostGrid FlatGrid(int nx, int ny, double z);
// 12 × 10 nodes at 0 with a plateau of 10 on nodes (2..5, 2..5) and one of 10 on
// nodes (8..9, 6..7): two separate regions for the window (5, 20).
HostGrid TwoPlateaus();

// nx × ny nodes with z = col: a ramp that the colour map draws in every colour.
HostGrid RampGrid(int nx, int ny);

// Writes the grid as a Kzw file through the grid layer; false when it cannot.
bool WriteKzw(const HostGrid &grid, const std::string &path);

// Runs the host's message loop for ms milliseconds (the library's timers and
// queued replots fire there).
void Settle(int ms);
// Runs it until done() holds, at most timeoutMs milliseconds; whether it held.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 10000);

// The library's embedding widget, its view (as a widget, and as the view class for
// its inline accessors), and a picture of both.
QWinWidget *EmbeddingWidget();
QWidget *EmbeddedViewWidget();
ViewWidget *EmbeddedView();
QImage Picture();
// Pixels of the colour map's spectrum (strongly coloured), and nearly black ones.
int CountColoured(const QImage &image);
int CountBlack(const QImage &image);

// The outline text as a string, released as a host releases it; "" for null.
std::string TakeContourText();
int CountBlocks(const std::string &text);

// Qt started and the view embedded in a top-level window (no host window exists
// offscreen); shut down afterwards.
class EmbeddedLibrary : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

#endif
