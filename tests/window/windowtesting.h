#ifndef PENDROVA_TESTS_WINDOW_WINDOWTESTING_H
#define PENDROVA_TESTS_WINDOW_WINDOWTESTING_H

// Helpers of the window tests: the form's widgets by name, answers to the
// window's modal dialogs, grids written to temporary Kzw files, a count of the
// outline runs and the outlines the view draws.

#include "common/outline.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <ostream>
#include <vector>

class CSurfaceGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QWidget;
class ViewWidget;

struct FormWidgets {
    explicit FormWidgets(QWidget *window);
    QPushButton *btnKzw, *btnZoomAll, *btnOrigin, *btnBlackWhite, *btnExecute,
        *btnOutputContours, *btnCancel;
    QLineEdit *editKzw, *edit_zMin, *edit_zMax, *edit_minArea, *edit_smoothTimes;
    QLabel *labelDisp, *label_colNum, *label_rowNum, *label_deltX, *label_deltY, *label_zMin,
        *label_zMax;
    QSlider *sliderZMin, *sliderZMax;
    QSpinBox *spinDilate;
    ViewWidget *viewWidget;
};

// What a modal dialog showed when it was answered.
struct SeenDialog {
    QString className;
    QString title;
    QString text;          // message boxes only
    bool warningIcon;      // message boxes only
    bool okOnly;           // message boxes only: a single OK button
    bool cursorRestored;   // no override cursor was set while it showed
};

// Answers the modal dialogs that open while it lives, in order; a dialog with
// no answer left is recorded and rejected so that no test hangs.
class DialogResponder
{
public:
    DialogResponder();
    ~DialogResponder();
    void chooseFile(const QString &path);     // a QFileDialog: select and accept
    void answer(std::function<void(QWidget *)> answer);
    void cancelFileDialog();
    void pressOk();                           // a QMessageBox
    const std::vector<SeenDialog> &seen() const { return m_seen; }

private:
    void poll();
    std::deque<std::function<void(QWidget *)>> m_answers;
    std::vector<SeenDialog> m_seen;
    // The dialog answered last; a guarded pointer, since the next dialog may be
    // built at the same address once this one is gone.
    QPointer<QWidget> m_pLast;
    QTimer m_timer;
};

// Opens `path` through the window's grid-file button and open dialog; returns
// the dialogs that showed (the open dialog, then any warning box).
std::vector<SeenDialog> OpenThroughDialog(const FormWidgets &form, const QString &path);
// Saves through the output button and the save dialog.
std::vector<SeenDialog> SaveThroughDialog(const FormWidgets &form, const QString &path);
// Clicks `button` and closes the file dialog that it opens, as a cancel; returns
// the dialog's name filters, and in `seen` (when given) every dialog that showed.
QStringList FiltersOfCancelledDialog(QPushButton *button,
                                     std::vector<SeenDialog> *seen = nullptr);

// Writes a grid to a Kzw file; z(col, row) gives the values.
bool WriteGridFile(const QString &path, int nx, int ny, double x0, double y0, double dx,
                   double dy, const std::function<double(int, int)> &z);
QString JacksboroPath();

// Counts the outline drawings (the view's timing line) and when they happened.
class DrawCounter
{
public:
    DrawCounter();
    ~DrawCounter();
    int count() const;
    std::vector<qint64> times() const;  // milliseconds on `clock`
    // Runs the event loop until at least n drawings happened (at most timeoutMs).
    bool waitFor(int n, int timeoutMs = 5000) const;
    QElapsedTimer clock;
};

// Runs the event loop for a fixed time: for checks that something does NOT happen
// (and to let queued replots run). Never a wait for something that must happen.
void Settle(int ms = 30);
// Runs the event loop until done() holds, at most timeoutMs; whether it held.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 5000);
// After a load: waits until the delayed redraw has replaced the blank first
// drawing (some cell of the colour map shows a value) and its replot ran.
bool WaitForValues(ViewWidget *view);

// The points of the outlines the view draws, in order.
std::vector<QPointF> DrawnPoints(const ViewWidget *view);
std::vector<QPointF> PointsOf(const OutlineSet &outlines);

// The outlines of a run through an engine of the test's own, in map coordinates,
// keeping those of at least three points whose area reaches `areaFloor`.
OutlineSet ExpectedShown(CSurfaceGrid *grid, float zMin, float zMax, unsigned dilate,
                         unsigned smooth, double areaFloor);

// Readable QStrings in failure messages.
void PrintTo(const QString &text, std::ostream *out);

#endif
