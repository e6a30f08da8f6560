// The window's start-up, view buttons, outline run, zoom-all and cursor read-out.
#include "window/mainwidget.h"

#include "grid/surfacegrid.h"
#include "view/viewwidget.h"
#include "windowtesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Two discs on a 61 x 61 grid of 0.001 map units: for the window -1 .. 12 the
// one at (42, 42) has radius 12 cells (about 4.5e-4 square units), the one at
// (15, 15) radius 3 (about 2.8e-5), below the 0.0001 floor.
double discs(int col, int row)
{
    const double a = std::hypot(col - 15.0, row - 15.0);
    const double b = std::hypot(col - 42.0, row - 42.0);
    // The factor 4 makes the first disc small: 4a reaches 12 at a = 3, while b reaches it at 12.
    // Both centres have the value 0, so the lower bound -1 cuts nothing and only the 12 shapes the
    // discs. The centres are about 38 cells apart, more than 3 + 12, so the discs stay separate.
    return std::min(4.0 * a, b);
}

class MainWidgetTest : public ::testing::Test
{
protected:
    MainWidgetTest() : form(&window) {}

    QString gridFile(const char *name, int nx, int ny, double x0, double y0, double dx, double dy,
                     const std::function<double(int, int)> &z)
    {
        const QString path = QDir(dir.path()).filePath(name);
        // A failed write is reported here but the path is still returned; the test goes on to the
        // load.
        EXPECT_TRUE(WriteGridFile(path, nx, ny, x0, y0, dx, dy, z));
        return path;
    }
    // 61 nodes make 60 steps of 0.001, so the map covers 500 .. 500.06 by 200 .. 200.06.
    QString discsFile() { return gridFile("discs.kzw", 61, 61, 500.0, 200.0, 0.001, 0.001, discs); }
    // Opens the discs with the Z window -1 .. 12 in the edits; `grid` gets the same
    // grid for runs of the test's own engine, `dilate` the spin box's count.
    void openDiscs(CSurfaceGrid &grid, unsigned &dilate)
    {
        const QString path = discsFile();
        // An ASSERT inside open() only leaves open(); the wrapper passes the failure on, so that
        // this helper stops too. Its own callers wrap it in the same way.
        ASSERT_NO_FATAL_FAILURE(open(path));
        ASSERT_TRUE(grid.LoadFile(QFile::encodeName(path).constData()));
        // Has to follow the load, which overwrites both edits with values from the grid's Z range.
        // setText does not count as a finished edit, so the sliders stay put and the window takes
        // effect with the next run.
        form.edit_zMin->setText("-1");
        form.edit_zMax->setText("12");
        // Read after the load as well, since loading sets the spin box from the size of the grid.
        dilate = static_cast<unsigned>(form.spinDilate->value());
    }
    void open(const QString &path)
    {
        const std::vector<SeenDialog> seen = OpenThroughDialog(form, path);
        ASSERT_EQ(seen.size(), 1u) << "a warning box showed";
        ASSERT_TRUE(WaitForValues(form.viewWidget)) << "the values were never drawn";
    }
    void moveMouse(QPoint at)
    {
        // The position is in the view's own pixels. sendEvent delivers before it returns, so the
        // label can be checked right after the call.
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.viewWidget, &move);
    }
    void runWith(const char *minArea, const char *smooth)
    {
        // Filling the edits starts no run; the click at the end takes both values together.
        form.edit_minArea->setText(minArea);
        form.edit_smoothTimes->setText(smooth);
        QTest::mouseClick(form.btnExecute, Qt::LeftButton);
        // A null override cursor means that every wait cursor set during the run has been taken
        // off again.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    QTemporaryDir dir;
    MainWidget window;
    // Initialised from the address of the window, so it has to be declared after it.
    FormWidgets form;
};

}  // namespace

TEST_F(MainWidgetTest, StartsWithoutGridAndItsOwnTexts)
{
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("沉积相轮廓识别 Beta"));
    EXPECT_EQ(form.edit_zMin->text(), "2000");
    EXPECT_EQ(form.edit_zMax->text(), "10000");
    EXPECT_FALSE(form.btnBlackWhite->isEnabled());
    EXPECT_FALSE(form.btnExecute->isEnabled());
    EXPECT_FALSE(form.btnOutputContours->isEnabled());
    for (QPushButton *b : {form.btnKzw, form.btnZoomAll, form.btnCancel, form.btnOrigin})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Before the first load the edits and sliders do not match: the edits say 2000 and 10000, the
    // sliders stand at 0 and 2000. Only a load brings them together.
    EXPECT_EQ(form.sliderZMin->minimum(), 0);
    EXPECT_EQ(form.sliderZMin->maximum(), 2000);
    EXPECT_EQ(form.sliderZMin->value(), 0);
    EXPECT_EQ(form.sliderZMax->maximum(), 2000);
    EXPECT_EQ(form.sliderZMax->value(), 2000);
    EXPECT_EQ(form.labelDisp->alignment(), Qt::AlignRight | Qt::AlignVCenter);

    QButtonGroup *group = window.findChild<QButtonGroup *>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->exclusive());
    // The ids have to be assigned explicitly, since QButtonGroup hands out negative ones by
    // itself. They follow the order colour map, black and white, outlines.
    EXPECT_EQ(group->id(form.btnOrigin), 0);
    EXPECT_EQ(group->id(form.btnBlackWhite), 1);
    EXPECT_EQ(group->id(form.btnExecute), 2);
    EXPECT_TRUE(form.btnOrigin->isChecked());
}

TEST_F(MainWidgetTest, WithoutGridButtonsDrawNothing)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(form.btnOrigin, Qt::LeftButton);
    // Both clicks reach code that would normally use the grid; with none loaded they must leave
    // the view empty.
    QTest::mouseClick(form.btnZoomAll, Qt::LeftButton);
    Settle();
    EXPECT_EQ(form.viewWidget->plottableCount(), 0);
    EXPECT_EQ(form.viewWidget->grid(), nullptr);

    moveMouse(form.viewWidget->rect().center());
    // Without a grid the read-out is the position alone. The value would follow on a second line,
    // hence the check for a line break.
    EXPECT_TRUE(form.labelDisp->text().startsWith("x:"));
    EXPECT_FALSE(form.labelDisp->text().contains('\n'));
}

TEST_F(MainWidgetTest, ViewButtonsSwitchModeAndGrid)
{
    open(discsFile());
    ViewWidget *view = form.viewWidget;
    ASSERT_NE(view->grid(), nullptr);
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeColorful);
    EXPECT_EQ(view->grid()->GetNx(), 61);

    QTest::mouseClick(form.btnBlackWhite, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeBlackWhite);
    EXPECT_EQ(view->grid()->GetNx(), 60) << "the raster grid has one node fewer";
    // The raster has a value for each of the 60 gaps between 61 columns, yet its first X is that
    // of the first node, not half a cell further on.
    EXPECT_DOUBLE_EQ(view->grid()->GetX(0), 500.0);

    // The black and white view produces nothing to save; only an outline run enables the button.
    EXPECT_FALSE(form.btnOutputContours->isEnabled());
    QTest::mouseClick(form.btnExecute, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeContours);
    // Back to 61 nodes: the outline view works on the loaded grid again, not on the raster that
    // was shown before.
    EXPECT_EQ(view->grid()->GetNx(), 61);
    EXPECT_GT(view->itemCount(), 0);
    EXPECT_TRUE(form.btnOutputContours->isEnabled());

    QTest::mouseClick(form.btnOrigin, Qt::LeftButton);
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeColorful);
    EXPECT_EQ(view->grid()->GetNx(), 61);
    // The outlines are drawn as items, so a count of zero shows that leaving the outline view
    // removed them.
    EXPECT_EQ(view->itemCount(), 0);
    EXPECT_TRUE(form.btnOutputContours->isEnabled()) << "stays enabled until the next load";
}

// Three nodes by two give a raster of one row, which cannot become a grid.
TEST_F(MainWidgetTest, BlackWhiteRefusedForARasterUnderTwoByTwo)
{
    open(gridFile("thin.kzw", 3, 2, 0, 0, 1, 1, [](int c, int r) { return c + r; }));
    ViewWidget *view = form.viewWidget;
    // The pointers are kept to show that the refused click left the very same grid and colour map
    // in place, rather than building equal new ones.
    CSurfaceGrid *shown = view->grid();
    QCPAbstractPlottable *map = view->plottable(0);
    ASSERT_NE(shown, nullptr);

    QTest::mouseClick(form.btnBlackWhite, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The button group has already moved the check mark when the raster is refused, so the checked
    // button and the view mode differ from here on.
    EXPECT_TRUE(form.btnBlackWhite->isChecked());
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeColorful);
    EXPECT_EQ(view->grid(), shown);
    EXPECT_EQ(view->plottable(0), map);
}

TEST_F(MainWidgetTest, ZoomAllFitsTheWholeGrid)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A kept range must be wider than one map unit: steps of 1 here.
    open(gridFile("wide.kzw", 61, 61, 500.0, 200.0, 1.0, 1.0, discs));
    ViewWidget *view = form.viewWidget;

    // Zoom in, keep that range through a redraw, then ask for the whole map.
    view->xAxis->setRange(520, 530);
    view->yAxis->setRange(220, 230);
    QTest::mouseClick(form.btnOrigin, Qt::LeftButton);
    Settle();
    // Shows that the redraw kept the zoomed range. Had it gone back to the whole map, which starts
    // at 500, the zoom-all click below would have nothing left to change.
    ASSERT_GT(view->xAxis->range().lower, 510);

    QTest::mouseClick(form.btnZoomAll, Qt::LeftButton);
    Settle();
    const QCPRange x = view->xAxis->range();
    const QCPRange y = view->yAxis->range();
    EXPECT_NEAR(x.lower, 500.0, 1e-9);
    EXPECT_NEAR(y.lower, 200.0, 1e-9);
    // The fit starts exactly at the grid's lower left corner, but equal scaling may stretch one
    // axis past the far edge at 500 + 60 = 560, so the upper ends have only a lower bound.
    EXPECT_GE(x.upper, 560 - 1e-9);
    EXPECT_GE(y.upper, 260 - 1e-9);
    const QRect area = view->axisRect()->rect();
    // Map units per pixel have to agree on both axes, or the map would look distorted.
    EXPECT_NEAR(x.size() / area.width(), y.size() / area.height(), 1e-9);
}

TEST_F(MainWidgetTest, ReadOutShowsPositionAndValue)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Case { double z; const char *line; };
    // Eight significant digits in 'g' format: 1234567.891 is rounded to 1234567.9, nine digits
    // before the point call for an exponent, and so does a value below 0.0001.
    const Case cases[] = {{1234567.891, "z:1234567.9"},
                          {123456789.0, "z:1.2345679e+08"},
                          {0.000012345678912, "z:1.2345679e-05"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Near x = 123456789 every position has the same eight digits.
        open(gridFile("flat.kzw", 11, 11, 123456789.0, 0.0, 0.01, 0.01,
                      [&c](int, int) { return c.z; }));
        ViewWidget *view = form.viewWidget;
        // The event carries whole pixels.
        const QPoint inside(qRound(view->xAxis->coordToPixel(123456789.05)),
                            qRound(view->yAxis->coordToPixel(0.05)));
        moveMouse(inside);
        // The expected y comes from the rounded pixel, not from 0.05, because the label can only
        // know the pixel of the event.
        const QString y = QString::number(view->yAxis->pixelToCoord(inside.y()), 'g', 8);
        EXPECT_EQ(form.labelDisp->text(), "x:1.2345679e+08, y:" + y + "\n" + c.line);

        // The equal-scale fit widens one axis: its far edge lies beyond the grid.
        const QRect area = view->axisRect()->rect();
        // The slack of 1e-6 absorbs rounding: near 1.2e8 neighbouring doubles are about 1.5e-8
        // apart.
        const bool xWidened = view->xAxis->range().upper > 123456789.1 + 1e-6;
        // Goes to the far end of the widened axis, one pixel inside the axis rectangle. Pixel rows
        // count downwards, so the largest y is at the top.
        const QPoint outside = xWidened ? QPoint(area.right() - 1, inside.y())
                                        : QPoint(inside.x(), area.top() + 1);
        // Makes sure the chosen pixel really lies off the grid; otherwise the missing value line
        // below would have another cause.
        ASSERT_TRUE(view->xAxis->pixelToCoord(outside.x()) > 123456789.1 ||
                    view->yAxis->pixelToCoord(outside.y()) > 0.1);
        moveMouse(outside);
        EXPECT_TRUE(form.labelDisp->text().startsWith("x:1.2345679e+08, y:"));
        EXPECT_FALSE(form.labelDisp->text().contains('\n'));
    }
}

// The view's own floor: 0.0001 square map units for 0, negative or non-numeric
// text; the small disc never shows, the large one always does.
TEST_F(MainWidgetTest, AreaFloorForZeroNegativeOrText)
{
    CSurfaceGrid grid;
    unsigned dilate = 0;
    ASSERT_NO_FATAL_FAILURE(openDiscs(grid, dilate));

    // With no minimum both discs are found, and 0.0001 leaves the large one. This proves that the
    // fixture can tell a working floor from a missing one.
    ASSERT_EQ(ExpectedShown(&grid, -1, 12, dilate, 5, 0.0).size(), 2u)
        << "the fixture should give two discs";
    const OutlineSet large = ExpectedShown(&grid, -1, 12, dilate, 5, 0.0001f);
    ASSERT_EQ(large.size(), 1u);

    for (const char *text : {"0", "-5", "abc", "0.00005"}) {
        SCOPED_TRACE(text);
        runWith(text, "5");
        EXPECT_EQ(DrawnPoints(form.viewWidget), PointsOf(large));
    }
}

TEST_F(MainWidgetTest, NegativeOrFractionalSmoothingGivesNoPasses)
{
    CSurfaceGrid grid;
    unsigned dilate = 0;
    ASSERT_NO_FATAL_FAILURE(openDiscs(grid, dilate));
    // The reference for zero passes, built with the 0.0001 floor because the runs below type 0 as
    // their area and get that floor.
    const std::vector<QPointF> unsmoothed =
        PointsOf(ExpectedShown(&grid, -1, 12, dilate, 0, 0.0001f));
    ASSERT_NE(unsmoothed, PointsOf(ExpectedShown(&grid, -1, 12, dilate, 5, 0.0001f)))
        << "smoothing should change the fixture's outlines";

    // Covers a negative number, a fraction, plain text and the 0 that all of them must equal. In
    // particular 2.5 must not be cut to 2 passes.
    for (const char *text : {"-2", "2.5", "x", "0"}) {
        SCOPED_TRACE(text);
        runWith("0", text);
        EXPECT_EQ(DrawnPoints(form.viewWidget), unsmoothed);
    }
}

TEST_F(MainWidgetTest, CancelQuitsTheApplication)
{
    // exec() blocks, and a quit requested before it starts has no effect, so the click is left to
    // a timer that fires inside the loop.
    QTimer click;
    click.setSingleShot(true);
    QObject::connect(&click, &QTimer::timeout,
                     [this] { QTest::mouseClick(form.btnCancel, Qt::LeftButton); });
    // If the button does not quit, the loop ends after five seconds with code 1 and the test fails
    // instead of hanging. The timer is local, so after a normal quit it cannot fire into a later
    // test.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    click.start(0);
    giveUp.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}
