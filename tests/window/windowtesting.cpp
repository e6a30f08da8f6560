/*
 * Drives the window under test from outside, through its real widgets and modal dialogs. A modal
 * dialog holds up the test code inside the click that opened it, so a timer running in the
 * dialog's own event loop records it and plays the next queued answer; answers must therefore be
 * queued before the click. Drawings are counted by intercepting a line of the Qt message log,
 * which goes through one global record. The remaining helpers write grids, wait on the event loop
 * and turn outlines into points that tests can compare.
 */
#include "windowtesting.h"

#include "facies/faciesextractor.h"
#include "grid/surfacegrid.h"
#include "view/outlineitem.h"
#include "view/viewwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <opencv2/imgproc.hpp>

// The search covers all descendants and needs both the type and the object name to match. qFatal
// ends the program, so callers never get null.
template <class T> static T *child(QWidget *window, const char *name)
{
    T *widget = window->findChild<T *>(name);
    if (!widget)
        qFatal("the form has no %s", name);
    return widget;
}

// The pointers are borrowed from the window and are valid only as long as its widgets live.
FormWidgets::FormWidgets(QWidget *w)
    : btnKzw(child<QPushButton>(w, "btnKzw")),
      btnZoomAll(child<QPushButton>(w, "btnZoomAll")),
      btnOrigin(child<QPushButton>(w, "btnOrigin")),
      btnBlackWhite(child<QPushButton>(w, "btnBlackWhite")),
      btnExecute(child<QPushButton>(w, "btnExecute")),
      btnOutputContours(child<QPushButton>(w, "btnOutputContours")),
      btnCancel(child<QPushButton>(w, "btnCancel")),
      editKzw(child<QLineEdit>(w, "editKzw")),
      edit_zMin(child<QLineEdit>(w, "edit_zMin")),
      edit_zMax(child<QLineEdit>(w, "edit_zMax")),
      edit_minArea(child<QLineEdit>(w, "edit_minArea")),
      edit_smoothTimes(child<QLineEdit>(w, "edit_smoothTimes")),
      labelDisp(child<QLabel>(w, "labelDisp")),
      label_colNum(child<QLabel>(w, "label_colNum")),
      label_rowNum(child<QLabel>(w, "label_rowNum")),
      label_deltX(child<QLabel>(w, "label_deltX")),
      label_deltY(child<QLabel>(w, "label_deltY")),
      label_zMin(child<QLabel>(w, "label_zMin")),
      label_zMax(child<QLabel>(w, "label_zMax")),
      sliderZMin(child<QSlider>(w, "sliderZMin")),
      sliderZMax(child<QSlider>(w, "sliderZMax")),
      spinDilate(child<QSpinBox>(w, "spinDilate")),
      viewWidget(child<ViewWidget>(w, "viewWidget"))
{
}

// The timer is a member, so polling stops and the connection goes when the responder is destroyed.
DialogResponder::DialogResponder()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(5);
}

DialogResponder::~DialogResponder() = default;

void DialogResponder::answer(std::function<void(QWidget *)> answer)
{
    m_answers.push_back(std::move(answer));
}

void DialogResponder::chooseFile(const QString &path)
{
    // The path is captured by value because the answer runs later, from poll(). A dialog of
    // another kind is closed, so that its event loop ends.
    m_answers.push_back([path](QWidget *dialog) {
        QFileDialog *files = qobject_cast<QFileDialog *>(dialog);
        if (!files) {
            dialog->close();
            return;
        }
        // The cast that follows is needed because done() is public in QDialog but protected in
        // QFileDialog; the call is virtual, so the file dialog's own version still runs.
        files->selectFile(path);
        // Past the dialog's own checks: the window must cope with whatever comes back.
        static_cast<QDialog *>(files)->done(QDialog::Accepted);
    });
}

void DialogResponder::cancelFileDialog()
{
    m_answers.push_back([](QWidget *dialog) { dialog->close(); });
}

void DialogResponder::pressOk()
{
    m_answers.push_back([](QWidget *dialog) {
        if (QMessageBox *box = qobject_cast<QMessageBox *>(dialog))
            box->button(QMessageBox::Ok)->click();
        else
            dialog->close();
    });
}

void DialogResponder::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    // An answered dialog can still be the active one at the next tick; without the m_pLast test it
    // would be recorded twice and use up the answer meant for its successor.
    if (!dialog || dialog == m_pLast || !dialog->isVisible())
        return;
    m_pLast = dialog;
    SeenDialog seen{dialog->metaObject()->className(), dialog->windowTitle(), QString(), false,
                    false, QGuiApplication::overrideCursor() == nullptr};
    if (QMessageBox *box = qobject_cast<QMessageBox *>(dialog)) {
        seen.text = box->text();
        seen.warningIcon = box->icon() == QMessageBox::Warning;
        seen.okOnly = box->buttons().size() == 1 && box->button(QMessageBox::Ok);
    }
    // Recorded before the answer runs, while the dialog is still open.
    m_seen.push_back(seen);
    if (m_answers.empty()) {
        dialog->close();
        return;
    }
    // Copied and removed before the call: if the answer runs an event loop, a nested poll() must
    // find the next answer at the front.
    const std::function<void(QWidget *)> answer = m_answers.front();
    m_answers.pop_front();
    answer(dialog);
}

// Clicks `button`, chooses `path` in the file dialog and confirms any box after it.
static std::vector<SeenDialog> ChooseThroughDialog(QPushButton *button, const QString &path)
{
    // The responder must outlive the click. When no box follows the file dialog, the second answer
    // is left unused and goes with the responder.
    DialogResponder responder;
    responder.chooseFile(path);
    responder.pressOk();
    QTest::mouseClick(button, Qt::LeftButton);
    return responder.seen();
}

std::vector<SeenDialog> OpenThroughDialog(const FormWidgets &form, const QString &path)
{
    return ChooseThroughDialog(form.btnKzw, path);
}

std::vector<SeenDialog> SaveThroughDialog(const FormWidgets &form, const QString &path)
{
    return ChooseThroughDialog(form.btnOutputContours, path);
}

QStringList FiltersOfCancelledDialog(QPushButton *button, std::vector<SeenDialog> *seen)
{
    QStringList filters;
    DialogResponder responder;
    // `filters` is captured by reference, which holds because it is declared before the responder
    // and outlives it.
    responder.answer([&filters](QWidget *dialog) {
        if (QFileDialog *files = qobject_cast<QFileDialog *>(dialog))
            filters = files->nameFilters();
        dialog->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    if (seen)
        *seen = responder.seen();
    return filters;
}

bool WriteGridFile(const QString &path, int nx, int ny, double x0, double y0, double dx,
                   double dy, const std::function<double(int, int)> &z)
{
    // Values are stored row by row: with nx = 3, column 2 of row 1 goes to index 5. Widening
    // before the product keeps it from overflowing int.
    std::vector<double> values(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
    for (int row = 0; row < ny; ++row)
        for (int col = 0; col < nx; ++col)
            values[static_cast<std::size_t>(row) * nx + col] = z(col, row);
    CSurfaceGrid grid;
    if (!grid.SetData(nx, ny, x0, y0, dx, dy, values.data(), -1e20, 1e20))
        return false;
    return grid.SaveFile(QFile::encodeName(path).constData());
}

QString JacksboroPath()
{
    // The macro must be a plain string literal, as it is joined to the file name at compile time.
    return QStringLiteral(PENDROVA_TEST_DATA_DIR "/jacksboro_fault_dem.kzw");
}

namespace {
// Global because a Qt message handler is a plain function and cannot carry an object.
struct DrawLog {
    QtMessageHandler previous = nullptr;
    std::vector<qint64> times;
    QElapsedTimer *clock = nullptr;
};
DrawLog g_drawLog;

// A timing line is consumed here and not passed on; other messages go to the handler that was
// installed before.
void countDraws(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("drawcontours time elapsed")))
        g_drawLog.times.push_back(g_drawLog.clock->elapsed());
    else if (g_drawLog.previous)
        g_drawLog.previous(type, context, message);
}
}  // namespace

// The clock and the log are set up before the handler goes in, since the handler reads both. Only
// one counter may live at a time: a second would clear the first one's times and record countDraws
// as its own predecessor.
DrawCounter::DrawCounter()
{
    clock.start();
    g_drawLog.times.clear();
    g_drawLog.clock = &clock;
    g_drawLog.previous = qInstallMessageHandler(countDraws);
}

DrawCounter::~DrawCounter()
{
    // The handler is removed first, so that no timing line can arrive once the clock pointer is
    // null.
    qInstallMessageHandler(g_drawLog.previous);
    g_drawLog.clock = nullptr;
}

int DrawCounter::count() const
{
    return static_cast<int>(g_drawLog.times.size());
}

std::vector<qint64> DrawCounter::times() const
{
    return g_drawLog.times;
}

bool DrawCounter::waitFor(int n, int timeoutMs) const
{
    // Counts from construction, not from this call: if n drawings have already happened, it
    // returns true without waiting for another.
    return WaitFor([this, n] { return count() >= n; }, timeoutMs);
}

void Settle(int ms)
{
    QTest::qWait(ms);
    // qWait may sleep through its last round on a loaded machine: one more.
    QCoreApplication::processEvents();
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// True at the first cell below 1e19; NaN fails the comparison and does not count. The colour map
// must be the view's first plottable.
static bool showsValues(ViewWidget *view)
{
    if (view->plottableCount() < 1)
        return false;
    const QCPColorMap *map = qobject_cast<QCPColorMap *>(view->plottable(0));
    if (!map)
        return false;
    QCPColorMapData *data = map->data();
    for (int c = 0; c < data->keySize(); ++c)
        for (int r = 0; r < data->valueSize(); ++r)
            if (data->cell(c, r) < 1e19)
                return true;
    return false;
}

bool WaitForValues(ViewWidget *view)
{
    if (!WaitFor([view] { return showsValues(view); }))
        return false;
    // The cells can hold values while their replot is still queued, so the event loop gets another
    // pass.
    Settle(0);
    return true;
}

std::vector<QPointF> DrawnPoints(const ViewWidget *view)
{
    const OutlineItem *item = view->outlineItem();
    // A view without an outline item gives the same empty list as one whose item has no outlines.
    return item ? PointsOf(item->outlines()) : std::vector<QPointF>();
}

// The borders between outlines are lost: outlines of 3 and 4 points give 7 points in a row.
// Widening float to double is exact, so results can be compared for equality.
std::vector<QPointF> PointsOf(const OutlineSet &outlines)
{
    std::vector<QPointF> points;
    for (const Outline &outline : outlines)
        for (const cv::Point2f &p : outline)
            points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
    return points;
}

OutlineSet ExpectedShown(CSurfaceGrid *grid, float zMin, float zMax, unsigned dilate,
                         unsigned smooth, double areaFloor)
{
    CFaciesExtractor engine;
    engine.SetParameters(grid, zMin, zMax, dilate);
    engine.SetSmoothTimes(smooth);
    engine.Extract();
    OutlineSet world;
    engine.ContoursToWorld(engine.GetContours(), world, 0);
    OutlineSet shown;
    // The size test comes first, so contourArea sees only real polygons. Its unsigned form ignores
    // the winding direction. The triangle (0,0), (10,0), (10,2.5) has area 12.5: a floor of 12.5
    // keeps it, 13 drops it.
    for (const Outline &outline : world)
        if (outline.size() >= 3 &&
            cv::contourArea(outline, false) >= areaFloor)
            shown.push_back(outline);
    return shown;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of QString.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
