// Opening a grid file and the links between edits, sliders, spin box and view.
#include "window/mainwidget.h"

#include "grid/surfacegrid.h"
#include "view/viewwidget.h"
#include "windowtesting.h"

#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Values rising with the node index from zLow at node (0, 0) to zHigh at the last one.
std::function<double(int, int)> ramp(int nx, int ny, double zLow, double zHigh)
{
    return [=](int col, int row) {
        const int last = nx * ny - 1;
        const int i = row * nx + col;
        return i == last ? zHigh : zLow + (zHigh - zLow) * i / last;
    };
}

class MainWidgetLoadTest : public ::testing::Test
{
protected:
    MainWidgetLoadTest() : form(&window) {}

    QString rampFile(const char *name, int nx, int ny, double dx, double dy, double zLow,
                     double zHigh)
    {
        const QString path = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(WriteGridFile(path, nx, ny, 0.0, 0.0, dx, dy, ramp(nx, ny, zLow, zHigh)));
        return path;
    }
    void open(const QString &path)
    {
        ASSERT_EQ(OpenThroughDialog(form, path).size(), 1u) << "a warning box showed";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        ASSERT_TRUE(WaitForValues(form.viewWidget)) << "the values were never drawn";
    }
    static void finish(QLineEdit *edit, const char *text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Outline drawings started by `action`: waits for the `expected` ones, then
    // gives any further ones quietMs to show.
    int runsOf(const std::function<void()> &action, int expected, int quietMs = 30)
    {
        DrawCounter draws;
        action();
        draws.waitFor(expected);
        Settle(quietMs);
        return draws.count();
    }

    QTemporaryDir dir;
    MainWidget window;
    FormWidgets form;
};

}  // namespace

TEST_F(MainWidgetLoadTest, FillsControlsFromTheGrid)
{
    struct Case {
        const char *name;
        int nx, ny;
        double dx, dy, zLow, zHigh;
        int low, high, lowerPos;
        const char *lowerEdit, *upperEdit;
        int spinMax, spinValue;
        const char *dxText, *dyText, *zMinText, *zMaxText;
    };
    const Case cases[] = {
        {"2400 to 2500", 10, 10, 25, 50, 2400.0, 2500.0, 2400, 2500, 2450, "2450", "2500", 2, 2,
         "25", "50", "2400", "2500"},
        {"sum 4901.6 truncated", 10, 10, 1, 1, 2400.7, 2500.9, 2400, 2500, 2450, "2450", "2500",
         2, 2, "1", "1", "2400.7", "2500.9"},
        {"-3 to 0 halves toward zero", 10, 10, 1, 1, -3.0, 0.0, -3, 0, -1, "-1", "0", 2, 2, "1",
         "1", "-3", "0"},
        {"5 by 30 nodes", 5, 30, 0.5, 1e-7, 0.0, 10.0, 0, 10, 5, "5", "10", 1, 1, "0.5", "1e-07",
         "0", "10"},
        {"under 4 columns", 3, 10, 1, 1, 0.0, 10.0, 0, 10, 5, "5", "10", 0, 0, "1", "1", "0",
         "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = rampFile("ramp.kzw", c.nx, c.ny, c.dx, c.dy, c.zLow, c.zHigh);
        open(path);
        EXPECT_EQ(form.editKzw->text(), path);
        for (QSlider *slider : {form.sliderZMin, form.sliderZMax}) {
            EXPECT_EQ(slider->minimum(), c.low);
            EXPECT_EQ(slider->maximum(), c.high);
        }
        EXPECT_EQ(form.sliderZMin->value(), c.lowerPos);
        EXPECT_EQ(form.sliderZMax->value(), c.high);
        EXPECT_EQ(form.edit_zMin->text(), c.lowerEdit);
        EXPECT_EQ(form.edit_zMax->text(), c.upperEdit);
        EXPECT_EQ(form.spinDilate->minimum(), 0);
        EXPECT_EQ(form.spinDilate->maximum(), c.spinMax);
        EXPECT_EQ(form.spinDilate->value(), c.spinValue);
        EXPECT_EQ(form.label_colNum->text(), QString::number(c.nx));
        EXPECT_EQ(form.label_rowNum->text(), QString::number(c.ny));
        EXPECT_EQ(form.label_deltX->text(), c.dxText);
        EXPECT_EQ(form.label_deltY->text(), c.dyText);
        EXPECT_EQ(form.label_zMin->text(), c.zMinText);
        EXPECT_EQ(form.label_zMax->text(), c.zMaxText);
        EXPECT_TRUE(form.btnBlackWhite->isEnabled());
        EXPECT_TRUE(form.btnExecute->isEnabled());
        EXPECT_FALSE(form.btnOutputContours->isEnabled());
    }
}

// Z values beyond the int range of slider positions saturate instead of overflowing.
TEST_F(MainWidgetLoadTest, ZBeyondTheIntRangeSaturates)
{
    open(rampFile("huge.kzw", 10, 10, 1, 1, -1e15, 1e15));
    EXPECT_EQ(form.sliderZMin->minimum(), INT_MIN);
    EXPECT_EQ(form.sliderZMax->maximum(), INT_MAX);
    EXPECT_EQ(form.edit_zMax->text(), QString::number(INT_MAX));
}

// Without a valid value the Z range is (1e300, -1e300): narrowed to float it is
// (inf, -inf), and the sliders saturate instead of converting out of range.
TEST_F(MainWidgetLoadTest, AGridWithoutValidValuesLoadsWithInfiniteBounds)
{
    const QString path = QDir(dir.path()).filePath("blank.kzw");
    ASSERT_TRUE(WriteGridFile(path, 10, 10, 0.0, 0.0, 1.0, 1.0, [](int, int) { return 1e31; }));
    ASSERT_EQ(OpenThroughDialog(form, path).size(), 1u) << "a warning box showed";
    EXPECT_EQ(form.label_zMin->text(), "inf");
    EXPECT_EQ(form.label_zMax->text(), "-inf");
    // The lower end lies above the upper one: the slider takes both at INT_MAX.
    for (QSlider *slider : {form.sliderZMin, form.sliderZMax}) {
        EXPECT_EQ(slider->minimum(), INT_MAX);
        EXPECT_EQ(slider->maximum(), INT_MAX);
    }
    EXPECT_EQ(form.edit_zMin->text(), "0");  // inf + -inf is no number: 0
    EXPECT_EQ(form.edit_zMax->text(), QString::number(INT_MIN));
    QTest::mouseClick(form.btnExecute, Qt::LeftButton);
    EXPECT_EQ(form.viewWidget->viewMode(), ViewWidget::ModeContours);
    EXPECT_TRUE(DrawnPoints(form.viewWidget).empty());
}

// The first draw has every cell blank; the values follow from the event loop.
TEST_F(MainWidgetLoadTest, DrawsBlankFirstThenTheValues)
{
    OpenThroughDialog(form, rampFile("ramp.kzw", 10, 10, 1, 1, 100.0, 200.0));
    ViewWidget *view = form.viewWidget;
    EXPECT_FALSE(view->m_blankData);
    ASSERT_EQ(view->plottableCount(), 1);
    QCPColorMap *map = qobject_cast<QCPColorMap *>(view->plottable(0));
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->visible()) << "no cell is shown";
    ASSERT_TRUE(WaitForValues(view)) << "the values were never drawn";
    map = qobject_cast<QCPColorMap *>(view->plottable(0));
    ASSERT_NE(map, nullptr);
    EXPECT_DOUBLE_EQ(map->data()->cell(0, 0), 100.0);
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeColorful);
}

TEST_F(MainWidgetLoadTest, CancelledDialogChangesNothing)
{
    DialogResponder responder;
    responder.cancelFileDialog();
    QTest::mouseClick(form.btnKzw, Qt::LeftButton);
    ASSERT_EQ(responder.seen().size(), 1u);
    EXPECT_EQ(responder.seen()[0].className, "QFileDialog");
    EXPECT_EQ(responder.seen()[0].title, QString::fromUtf8("打开文件"));
    EXPECT_TRUE(form.editKzw->text().isEmpty());
    EXPECT_FALSE(form.btnExecute->isEnabled());
}

TEST_F(MainWidgetLoadTest, OpenDialogOffersKzwFiles)
{
    EXPECT_EQ(FiltersOfCancelledDialog(form.btnKzw), QStringList{"Kzw files(*.kzw)"});
}

TEST_F(MainWidgetLoadTest, EditMovesSliderRoundingHalvesUp)
{
    open(rampFile("ramp.kzw", 20, 20, 1, 1, -10.0, 10.0));
    struct Case { const char *typed; int position; const char *kept; };
    const Case cases[] = {{"2.5", 3, "2.5"}, {"-2.5", -2, "-2.5"}, {"-2.6", -3, "-2.6"},
                          {"7.4", 7, "7.4"}, {"abc", 0, "abc"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        finish(form.edit_zMin, c.typed);
        EXPECT_EQ(form.sliderZMin->value(), c.position);
        EXPECT_EQ(form.edit_zMin->text(), c.kept);
    }
}

TEST_F(MainWidgetLoadTest, EditAndSliderFollowEachOther)
{
    open(rampFile("ramp.kzw", 20, 20, 1, 1, 2400.0, 2600.0));
    // In order: each step starts where the one before it left the controls.
    struct Step {
        const char *what;
        QLineEdit *edit;
        QSlider *slider;
        const char *typed;
        int position;
        const char *shown;
    };
    const Step steps[] = {
        {"within the range the finer typed value stays (a run uses it)", form.edit_zMin,
         form.sliderZMin, "2500.6", 2501, "2500.6"},
        {"beyond the range the slider stops at its end and the edit shows it",
         form.edit_zMin, form.sliderZMin, "9999", 2600, "2600"},
        {"unless the slider already stood there: then the typed value stays",
         form.edit_zMax, form.sliderZMax, "9999", 2600, "9999"},
        {"text that is no number counts as 0, below the range", form.edit_zMin,
         form.sliderZMin, "abc", 2400, "2400"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        finish(step.edit, step.typed);
        EXPECT_EQ(step.slider->value(), step.position);
        EXPECT_EQ(step.edit->text(), step.shown);
    }

    // The slider writes its edit only beyond a difference of 1.0.
    form.edit_zMax->setText("2550.5");
    form.sliderZMax->setValue(2551);
    EXPECT_EQ(form.edit_zMax->text(), "2550.5");
    form.sliderZMax->setValue(2552);
    EXPECT_EQ(form.edit_zMax->text(), "2552");
}

TEST_F(MainWidgetLoadTest, LargeSliderPositionsReachTheEditInExponentForm)
{
    open(rampFile("high.kzw", 10, 10, 1, 1, 1e6, 2e6));
    form.sliderZMax->setValue(1234567);
    EXPECT_EQ(form.edit_zMax->text(), "1.23457e+06");
}

TEST_F(MainWidgetLoadTest, LinksRedrawTheCheckedView)
{
    open(rampFile("ramp.kzw", 30, 30, 1, 1, 0.0, 900.0));
    ViewWidget *view = form.viewWidget;
    QSignalSpy replots(view, &QCustomPlot::beforeReplot);

    // Nothing checked but the colour map: a finished edit moves the slider only.
    EXPECT_EQ(runsOf([&] { finish(form.edit_zMin, "600"); }, 0), 0);
    EXPECT_EQ(form.sliderZMin->value(), 600);

    // Black and white checked: dragging redraws the raster of the dragged window.
    QTest::mouseClick(form.btnBlackWhite, Qt::LeftButton);
    Settle();
    ASSERT_EQ(view->viewMode(), ViewWidget::ModeBlackWhite);
    auto marked = [view] {
        int n = 0;
        for (int r = 0; r < view->grid()->GetNy(); ++r)
            for (int c = 0; c < view->grid()->GetNx(); ++c)
                n += view->grid()->GetValue(c, r) > 0 ? 1 : 0;
        return n;
    };
    const int before = marked();
    // A move signals before the change of position, so each step draws the
    // window that the step before it left in the edit.
    form.sliderZMin->setSliderDown(true);
    form.sliderZMin->setSliderPosition(300);
    EXPECT_EQ(form.edit_zMin->text(), "300");
    EXPECT_EQ(marked(), before);
    form.sliderZMin->setSliderPosition(299);
    form.sliderZMin->setSliderDown(false);
    EXPECT_GT(marked(), before);

    // Keyboard steps only update the edit.
    Settle();
    replots.clear();
    form.sliderZMin->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Settle();
    EXPECT_EQ(form.edit_zMin->text(), QString::number(form.sliderZMin->value()));
    EXPECT_EQ(replots.count(), 0);

    // Outlines checked: a finished edit, a released slider, the area and the
    // smoothing edits each rerun once.
    QTest::mouseClick(form.btnExecute, Qt::LeftButton);
    EXPECT_EQ(runsOf([&] { finish(form.edit_zMin, "500"); }, 1), 1);
    EXPECT_EQ(runsOf([&] {
                  form.sliderZMax->setSliderDown(true);
                  form.sliderZMax->setSliderPosition(850);
                  form.sliderZMax->setSliderDown(false);
              }, 1),
              1);
    EXPECT_EQ(runsOf([&] { finish(form.edit_minArea, "2"); }, 1), 1);
    EXPECT_EQ(runsOf([&] { finish(form.edit_smoothTimes, "3"); }, 1), 1);
    EXPECT_EQ(
        runsOf([&] { form.sliderZMax->triggerAction(QAbstractSlider::SliderSingleStepSub); }, 0),
        0);

    // Back on the colour map the area edit starts nothing.
    QTest::mouseClick(form.btnOrigin, Qt::LeftButton);
    EXPECT_EQ(runsOf([&] { finish(form.edit_minArea, "1"); }, 0), 0);
    EXPECT_EQ(runsOf([&] { form.spinDilate->setValue(1); }, 0, 200), 0);
}

TEST_F(MainWidgetLoadTest, EachSpinChangeRerunsAfter100Ms)
{
    open(rampFile("ramp.kzw", 30, 30, 1, 1, 0.0, 900.0));
    QTest::mouseClick(form.btnExecute, Qt::LeftButton);

    DrawCounter draws;
    std::vector<qint64> changed;
    for (int value : {1, 0, 3}) {
        form.spinDilate->setValue(value);
        changed.push_back(draws.clock.elapsed());
    }
    EXPECT_EQ(draws.count(), 0) << "no run inside the change";
    ASSERT_TRUE(draws.waitFor(3));
    Settle(150);  // time for a fourth, which must not come
    ASSERT_EQ(draws.count(), 3);
    // However late the loop gets to them, no run comes before the 100 ms of its
    // change (timer start and clock read are a few ms apart, hence 95).
    const std::vector<qint64> runs = draws.times();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GE(runs[i] - changed[i], 95) << "run " << i;
}

// The 5 ms redraw and the reruns are bound to the window: once it is gone they
// do nothing (a sanitizer build would see a use after free).
TEST_F(MainWidgetLoadTest, PendingTimersDieWithTheWindow)
{
    const QString path = rampFile("ramp.kzw", 30, 30, 1, 1, 0.0, 900.0);
    auto doomed = std::make_unique<MainWidget>();
    FormWidgets doomedForm(doomed.get());
    ASSERT_EQ(OpenThroughDialog(doomedForm, path).size(), 1u);
    QTest::mouseClick(doomedForm.btnExecute, Qt::LeftButton);
    doomedForm.spinDilate->setValue(1);
    ASSERT_EQ(OpenThroughDialog(doomedForm, path).size(), 1u);  // another 5 ms redraw
    DrawCounter draws;
    doomed.reset();
    Settle(200);
    EXPECT_EQ(draws.count(), 0);
}

TEST_F(MainWidgetLoadTest, RepeatedLoadsNeverDoubleALink)
{
    const QString first = rampFile("first.kzw", 30, 30, 1, 1, 0.0, 900.0);
    const QString second = rampFile("second.kzw", 40, 40, 1, 1, 0.0, 1600.0);
    open(first);
    open(first);
    QTest::mouseClick(form.btnExecute, Qt::LeftButton);
    open(second);

    // Loading does not touch the checked view; the next change reruns on the new grid.
    EXPECT_TRUE(form.btnExecute->isChecked());
    EXPECT_EQ(form.viewWidget->viewMode(), ViewWidget::ModeColorful);
    EXPECT_EQ(runsOf([&] { finish(form.edit_minArea, "0"); }, 1), 1);
    EXPECT_EQ(form.viewWidget->viewMode(), ViewWidget::ModeContours);
    EXPECT_EQ(form.viewWidget->grid()->GetNx(), 40);

    EXPECT_EQ(runsOf([&] { finish(form.edit_zMin, "1000"); }, 1), 1);
    EXPECT_EQ(runsOf([&] { finish(form.edit_smoothTimes, "2"); }, 1), 1);
    EXPECT_EQ(runsOf([&] { form.spinDilate->setValue(3); }, 1, 150), 1);
    EXPECT_EQ(runsOf([&] {
                  form.sliderZMin->setSliderDown(true);
                  form.sliderZMin->setSliderPosition(900);
                  form.sliderZMin->setSliderDown(false);
              }, 1),
              1);
}

// The file goes away between the dialog and the read.
TEST_F(MainWidgetLoadTest, FailedLoadAfterAGoodOne)
{
    const QString good = rampFile("good.kzw", 30, 30, 1, 1, 0.0, 900.0);
    open(good);
    QTest::mouseClick(form.btnExecute, Qt::LeftButton);
    ASSERT_TRUE(form.btnOutputContours->isEnabled());
    const int plottables = form.viewWidget->plottableCount();

    const QString gone = rampFile("gone.kzw", 10, 10, 1, 1, 0.0, 10.0);
    DialogResponder responder;
    responder.answer([gone](QWidget *dialog) {
        QFileDialog *files = qobject_cast<QFileDialog *>(dialog);
        files->selectFile(gone);
        static_cast<QDialog *>(files)->done(QDialog::Accepted);
        QFile::remove(gone);
    });
    responder.pressOk();
    QTest::mouseClick(form.btnKzw, Qt::LeftButton);

    ASSERT_EQ(responder.seen().size(), 2u);
    const SeenDialog &box = responder.seen()[1];
    EXPECT_EQ(box.title, QString::fromUtf8("警告"));
    EXPECT_EQ(box.text, QString::fromUtf8("所选文件无法打开"));
    EXPECT_TRUE(box.warningIcon);
    EXPECT_TRUE(box.okOnly);
    EXPECT_TRUE(box.cursorRestored);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // No grid any more; the window keeps what it showed, now unlinked.
    EXPECT_EQ(form.editKzw->text(), gone);
    EXPECT_EQ(form.viewWidget->grid(), nullptr);
    EXPECT_EQ(form.viewWidget->plottableCount(), plottables) << "the picture stays";
    EXPECT_EQ(form.label_colNum->text(), "30");
    EXPECT_TRUE(form.btnExecute->isEnabled());
    EXPECT_TRUE(form.btnOutputContours->isEnabled());
    const int position = form.sliderZMin->value();
    finish(form.edit_zMin, "100");
    EXPECT_EQ(form.sliderZMin->value(), position);

    EXPECT_EQ(runsOf([&] { QTest::mouseClick(form.btnExecute, Qt::LeftButton); }, 0), 0);
    EXPECT_EQ(runsOf([&] { form.spinDilate->setValue(1); }, 0, 200), 0);
    QTest::mouseClick(form.btnBlackWhite, Qt::LeftButton);
    EXPECT_EQ(form.viewWidget->grid(), nullptr);

    DialogResponder none;
    QTest::mouseClick(form.btnOutputContours, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(none.seen().empty()) << "saving without a grid opens nothing";
}

TEST_F(MainWidgetLoadTest, OpensAPathWithChineseCharacters)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("网格数据")));
    const QString path = QDir(dir.path()).filePath(QString::fromUtf8("网格数据/测试网格.kzw"));
    ASSERT_TRUE(WriteGridFile(path, 12, 9, 0, 0, 1, 1, ramp(12, 9, 0, 50)));
    open(path);
    EXPECT_EQ(form.editKzw->text(), path);
    EXPECT_EQ(form.label_colNum->text(), "12");
    EXPECT_EQ(form.label_rowNum->text(), "9");
    ASSERT_NE(form.viewWidget->grid(), nullptr);
}
