/*
 * Drives the real parameter window through its widgets and times each rerun until its view has
 * painted. CWindowRun finds the widgets by object name, loads a grid through the file dialog and
 * then offers one method per kind of user action. These go through Timed, which first waits for
 * the drawing and then repeats the calculation on a separate engine with the values the form holds
 * by then. BM_WindowRerun plays six such steps and records both times of each as counters.
 */
#include "bench/windowrerun.h"

#include "bench/hostgrids.h"
#include "bench/hostsession.h"
#include "bench/untildrawn.h"

#include "facies/faciesextractor.h"
#include "facies/viewoutlines.h"
#include "grid/surfacegrid.h"
#include "window/mainwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A missing or renamed widget ends the program here, so callers use the pointer unchecked.
template <class T> T *Child(QWidget *window, const char *name)
{
    T *widget = window->findChild<T *>(name);
    if (!widget)
        qFatal("the window has no %s", name);
    return widget;
}

// Chooses `path` in the open dialog that the grid-file button shows.
void OpenGrid(QWidget *window, const std::string &path)
{
    // The dialog takes a relative name from its own folder.
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    // The click may not return while the modal dialog runs its own event loop, so a timer started
    // beforehand answers from inside that loop. It tries every 5 ms until the dialog is the active
    // modal widget.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&file] {
        if (QFileDialog *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            files->selectFile(file);
            // done is protected in QFileDialog but public in QDialog; being virtual, it still runs
            // the file dialog's own version.
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
        }
    });
    answer.start(5);
    Child<QPushButton>(window, "btnKzw")->click();
}

// The parameter window with a grid loaded and its outlines shown, an engine of its
// own beside it that reruns with the form's values.
class CWindowRun
{
public:
    explicit CWindowRun(int n)
        : m_pZMin(Child<QLineEdit>(&m_window, "edit_zMin")),
          m_pZMax(Child<QLineEdit>(&m_window, "edit_zMax")),
          m_pArea(Child<QLineEdit>(&m_window, "edit_minArea")),
          m_pSmooth(Child<QLineEdit>(&m_window, "edit_smoothTimes")),
          m_pSlider(Child<QSlider>(&m_window, "sliderZMin")),
          m_pDilate(Child<QSpinBox>(&m_window, "spinDilate")),
          m_drawn(Child<QCustomPlot>(&m_window, "viewWidget")),
          m_nGrid(n)
    {
        m_window.show();
        QCustomPlot *view = Child<QCustomPlot>(&m_window, "viewWidget");
        const CCell cell = ValueCell(BenchGrid(n));
        // The condition keeps a replot that does not yet show the grid's value from ending the
        // wait.
        m_drawn.Time([this, n] { OpenGrid(&m_window, BenchGridPath(n)); },
                     [view, cell] { return ShowsValueAt(view, cell); });
        m_drawn.Time([this] { Child<QPushButton>(&m_window, "btnExecute")->click(); });
        // The result is dropped: this run keeps the engine's first-use costs out of the measured
        // steps.
        Engine();
    }

    // Milliseconds until drawn, and in `engine` the engine's part.
    double Edit(const QString &zMin, double *engine)
    {
        // setText does not emit editingFinished, so the signal is sent by hand, and only its
        // handling is timed.
        m_pZMin->setText(zMin);
        return Timed([this] { emit m_pZMin->editingFinished(); }, engine);
    }

    double ReleaseSlider(int value, double *engine)
    {
        // Pressing and moving happen before the clock starts; the timed part begins with the
        // release, which emits sliderReleased.
        m_pSlider->setSliderDown(true);
        m_pSlider->setValue(value);
        return Timed([this] { m_pSlider->setSliderDown(false); }, engine);
    }

    double StepDilate(int value, double *engine)
    {
        // The spin box signals only a changed value, so the step must differ from the present
        // count and lie within its range.
        return Timed([this, value] { m_pDilate->setValue(value); }, engine);
    }

    QString ZMinText() const { return m_pZMin->text(); }
    int SliderValue() const { return m_pSlider->value(); }
    int Dilate() const { return m_pDilate->value(); }

private:
    double Timed(const std::function<void()> &action, double *engine)
    {
        // The engine runs second because the action may change the form, and it must read the same
        // values as the window's rerun.
        const double ms = m_drawn.Time(action);
        *engine = Engine();
        return ms;
    }

    // What the window's run does without the view, with the form as it is now.
    double Engine()
    {
        QElapsedTimer clock;
        clock.start();
        // Text that is not a number converts to 0 here and below.
        m_engine.SetParameters(&BenchGrid(m_nGrid), m_pZMin->text().toFloat(),
                               m_pZMax->text().toFloat(), static_cast<unsigned>(m_pDilate->value()));
        m_engine.SetAreaMin(m_pArea->text().toFloat());
        m_engine.SetSmoothTimes(m_pSmooth->text().toUInt(nullptr, 10));
        m_engine.Extract();
        const OutlineSet shown = ViewOutlines(m_engine, m_pArea->text().toFloat());
        // Keeps the compiler from dropping outlines that nothing else reads.
        benchmark::DoNotOptimize(shown.data());
        return static_cast<double>(clock.nsecsElapsed()) * 1e-6;
    }

    // Declared before the widget pointers and m_drawn, whose initialisers search this window.
    MainWidget m_window;
    QLineEdit *m_pZMin, *m_pZMax, *m_pArea, *m_pSmooth;
    QSlider *m_pSlider;
    QSpinBox *m_pDilate;
    CUntilDrawn m_drawn;
    CFaciesExtractor m_engine;
    int m_nGrid;
};

// A negative time marks the benchmark as failed, yet both counters are still written.
void Record(benchmark::State &state, const std::string &name, double ms, double engine)
{
    if (ms < 0)
        state.SkipWithError((name + ": the drawing never came").c_str());
    state.counters[name] = ms;
    state.counters[name + "_engine"] = engine;
}

void BM_WindowRerun(benchmark::State &state, int n)
{
    CWindowRun run(n);
    const QString loadZMin = run.ZMinText();
    // Nine significant digits are enough for a float to survive the trip through text unchanged.
    const QString bandZMin = QString::number(static_cast<double>(BandWindow(n).fZMin), 'g', 9);
    const int loadSlider = run.SliderValue();
    const int dilate = run.Dilate();
    for (auto _ : state) {
        double engine = 0.0, total = 0.0;
        // Captures engine by reference: the measuring call in the argument fills it before this
        // body reads it.
        const auto step = [&](const char *name, double measured) {
            Record(state, name, measured, engine);
            total += measured;
        };
        // Steps come in pairs, out and back, so each pair leaves its control at the loaded value
        // for the next.
        step("edit_band", run.Edit(bandZMin, &engine));
        step("edit_load", run.Edit(loadZMin, &engine));
        // The slider holds whole numbers: a ZMin of 2450.7 is set as 2450.
        step("slider_band", run.ReleaseSlider(static_cast<int>(BandWindow(n).fZMin), &engine));
        step("slider_load", run.ReleaseSlider(loadSlider, &engine));
        step("dilate_up", run.StepDilate(dilate + 1, &engine));
        step("dilate_down", run.StepDilate(dilate, &engine));
        // Google Benchmark takes seconds: 600 ms in total is passed as 0.6.
        state.SetIterationTime(total * 1e-3);
    }
}

} // namespace

void RegisterWindowRerun(int n)
{
    // Manual time leaves the engine runs out of the reported time, which is the sum of the six
    // steps.
    benchmark::RegisterBenchmark(("Window.Rerun/" + std::to_string(n)).c_str(),
                                 [n](benchmark::State &st) { BM_WindowRerun(st, n); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}
