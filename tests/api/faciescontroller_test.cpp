// The controller behind the exports: loads, parameters, outlines, the two views,
// the queries, and the override cursor, driven as a host drives them.
#include "tests/api/apitesting.h"

#include "grid/surfacegrid.h"
#include "platform/geometry/polygontreeinterface.h"
#include "view/viewwidget.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>

namespace {

// Adds a temporary folder to the embedded library, for tests that load from files. The tests act
// through the exported functions and then look at the results from both sides: what the queries
// return, and what the view holds or has drawn.
class Controller : public EmbeddedLibrary
{
protected:
    void SetUp() override
    {
        EmbeddedLibrary::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    // A path in the test's own folder, as 8-bit text in the local encoding.
    std::string PathOf(const QString &name) const
    {
        // encodeName gives the bytes the file system uses, which is the form LoadGridFile takes.
        return QFile::encodeName(m_dir.filePath(name)).toStdString();
    }

    // The window (5, 20) over TwoPlateaus, with nothing that moves the outlines.
    static void PlateauParameters()
    {
        // Call this after a load, never before: a load replaces the window and the dilation.
        // Smoothing and minimum area survive a load, so they are set here too, to keep values from
        // earlier calls out of the result.
        SetFaciesZMin(5.0);
        SetFaciesZMax(20.0);
        SetDilate(0);
        SetFaciesSmoothTimes(0);
        SetFaciesAreaMin(0.0);
    }

    // The loaded grid's counts and Z range, as GetSurfaceParameter hands them out.
    static void ExpectHeader(int nx, int ny, double zMin, double zMax)
    {
        int n[2] = {0, 0};
        double z[2] = {0, 0};
        // The two steps are passed as null, which the query skips. A failed ASSERT here leaves
        // only this helper, so a caller that must stop as well wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(GetSurfaceParameter(&n[0], &n[1], nullptr, nullptr, &z[0], &z[1]));
        EXPECT_EQ(n[0], nx);
        EXPECT_EQ(n[1], ny);
        EXPECT_EQ(z[0], zMin);
        EXPECT_EQ(z[1], zMax);
    }

    // Removes the folder and its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(Controller, ALoadResetsTheWindowAndDilationButNotAreaOrSmoothing)
{
    // All five values differ from what the load sets, so each one that is reset shows.
    SetFaciesZMin(1.0);
    SetFaciesZMax(2.0);
    SetDilate(9);
    SetFaciesAreaMin(7.5);
    SetFaciesSmoothTimes(3);
    HostGrid grid = FlatGrid(2, 2, 100.0);
    grid.Set(1, 1, 1234.5678);
    ASSERT_TRUE(grid.Load());

    // Single precision: the float ends of the range, their mean in float.
    EXPECT_EQ(GetFaciesZMin(), 667.28387451171875);
    // 1234.5678 becomes 1234.5677490234375 as a float, and (100 + 1234.5677490234375) / 2 =
    // 667.28387451171875 is the lower end. The window therefore covers the upper half of the value
    // range.
    EXPECT_EQ(GetFaciesZMax(), 1234.5677490234375);
    EXPECT_EQ(GetDilate(), 2);
    EXPECT_EQ(GetFaciesAreaMin(), 7.5);
    EXPECT_EQ(GetFaciesSmoothTimes(), 3);

    // Values set after the load stay until the next one.
    SetFaciesZMin(-3.25);
    // As a float 1e300 would be infinite, so getting it back shows that the setter, unlike the
    // load, keeps double precision.
    SetFaciesZMax(1e300);
    SetDilate(4);
    EXPECT_EQ(GetFaciesZMin(), -3.25);
    EXPECT_EQ(GetFaciesZMax(), 1e300);
    EXPECT_EQ(GetDilate(), 4);
}

TEST_F(Controller, CountsKeepTheirBitPatternAndNegativeCountsAreHarmless)
{
    for (int n : {-1, 0, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(n);
        SetDilate(n);
        SetFaciesSmoothTimes(n);
        EXPECT_EQ(GetDilate(), n);
        EXPECT_EQ(GetFaciesSmoothTimes(), n);
    }
    // The load and PlateauParameters both set the dilation, so the negative counts have to come
    // after them.
    ASSERT_TRUE(TwoPlateaus().Load());
    PlateauParameters();
    SetDilate(-1);  // the engine caps the dilation
    SetFaciesSmoothTimes(-1);  // a negative count: no smoothing
    CreateLines();
    EXPECT_EQ(CountBlocks(TakeContourText()), 1) << "the dilation merges both plateaus";
}

TEST_F(Controller, AGridWithoutValidValuesGivesInfiniteBoundsAndNoOutlines)
{
    // A node at 1e31 does not count towards the value range. With no node left, the range comes
    // back inverted, minimum 1e300 and maximum -1e300.
    ASSERT_TRUE(FlatGrid(4, 4, 1e31).Load());
    double zMin = 0, zMax = 0;
    ASSERT_TRUE(GetSurfaceZRange(&zMin, &zMax));
    EXPECT_EQ(zMin, 1e300);
    EXPECT_EQ(zMax, -1e300);
    // In single precision the inverted bounds are +infinity and -infinity, and their mean is NaN.
    // NaN equals nothing, itself included, hence isnan and not a comparison.
    EXPECT_TRUE(std::isnan(GetFaciesZMin()));
    EXPECT_EQ(GetFaciesZMax(), -std::numeric_limits<double>::infinity());
    CreateLines();
    EXPECT_EQ(GetContourData(), nullptr);
    EXPECT_EQ(GetContourDataPtr(), nullptr);
}

TEST_F(Controller, QueriesDescribeTheLoadedGrid)
{
    int nx = 0, ny = 0, dilateMax = -1;
    double dx = 0, dy = 0, zMin = 0, zMax = 0;
    EXPECT_FALSE(GetSurfaceParameter(&nx, &ny, &dx, &dy, &zMin, &zMax));
    EXPECT_FALSE(GetDilateMax(&dilateMax));
    // A failed query leaves its output as it was.
    EXPECT_EQ(dilateMax, -1);

    // Counts and steps differ between x and y, so swapped outputs would show. The 1e31 at node (0,
    // 0) must stay out of the range, which leaves 8 as the maximum.
    HostGrid grid = FlatGrid(10, 7, 3.0);
    grid.dx = 2.5;
    grid.dy = 0.5;
    grid.Set(4, 4, 8.0);
    grid.Set(0, 0, 1e31);
    ASSERT_TRUE(grid.Load());
    ASSERT_TRUE(GetSurfaceParameter(&nx, &ny, &dx, &dy, &zMin, &zMax));
    EXPECT_EQ(nx, 10);
    EXPECT_EQ(ny, 7);
    EXPECT_EQ(dx, 2.5);
    EXPECT_EQ(dy, 0.5);
    EXPECT_EQ(zMin, 3.0);
    EXPECT_EQ(zMax, 8.0);
    EXPECT_TRUE(GetDilateMax(&dilateMax));
    EXPECT_EQ(dilateMax, 1);
    EXPECT_TRUE(GetDilateMax(nullptr)) << "a null output is skipped";

    ASSERT_TRUE(FlatGrid(3, 20, 1.0).Load());
    EXPECT_TRUE(GetDilateMax(&dilateMax));
    // A limit of 0 is still a successful query: the return value tells whether a grid is loaded,
    // not whether dilation is possible.
    EXPECT_EQ(dilateMax, 0);
}

TEST_F(Controller, NoOutlinesBeforeCreateLines)
{
    // Loading alone traces nothing, so both ways of fetching outlines give null until CreateLines
    // has run.
    ASSERT_TRUE(TwoPlateaus().Load());
    EXPECT_EQ(GetContourData(), nullptr);
    EXPECT_EQ(GetContourDataPtr(), nullptr);
}

TEST_F(Controller, CreateLinesHandsTheTreeOutlinesToTheHost)
{
    ASSERT_TRUE(TwoPlateaus().Load());
    PlateauParameters();
    CreateLines();
    const std::string text = TakeContourText();
    EXPECT_EQ(CountBlocks(text), 2);
    EXPECT_EQ(text.rfind("Pline.1\r\n", 0), 0u) << text;
    // The last point line ends with one pair and the blank line closing the block is the other.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_EQ(TakeContourText(), text) << "each call gives a new copy of the same text";

    // The export hands out an untyped pointer, so the cast has to name exactly the type behind it.
    // The tree stays with the engine and is not released here, unlike the text, which is a new
    // array on each call.
    auto *tree = static_cast<CPolygonTreeInterface *>(GetContourDataPtr());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetResultPolygons().size(), 2u);
    EXPECT_EQ(GetContourDataPtr(), tree) << "always the engine's one tree";

    // The minimum area reaches the engine only at the next CreateLines.
    SetFaciesAreaMin(1e9);
    EXPECT_EQ(TakeContourText(), text);
    // 1e9 is larger than both plateaus, so nothing remains. An empty result is reported as null
    // here, although ContoursToText itself turns an empty set into an empty string.
    CreateLines();
    EXPECT_EQ(GetContourData(), nullptr);
    EXPECT_EQ(GetContourDataPtr(), nullptr);
}

TEST_F(Controller, TheViewShowsOutlinesOfAtLeastThreePointsAndTheMinimumArea)
{
    // In map units: plateau A (nodes 2..5) traces as a 3 × 3 square of area 9 dx·dy,
    // plateau B (nodes 8..9) as a 1 × 1 square of area dx·dy.
    struct Case {
        const char *name;
        double step, areaMin;
        size_t shown;
    };
    // At step 1 the areas are 9 and 1, and the limit is inclusive, so 9.0 keeps A while 9.0001
    // drops it. At step 0.005 one cell is 0.000025: A has 9 × 0.000025 = 0.000225 and passes the
    // floor of 0.0001, B has 0.000025 and does not. The floor applies whenever the requested area
    // is below it, as 0 and -4 are.
    for (const Case &c : {Case{"area equal to A's is shown", 1.0, 9.0, 1},
                          Case{"just above A's hides A", 1.0, 9.0001, 0},
                          Case{"B's area shows both", 1.0, 1.0, 2},
                          Case{"below 0.0001 hidden even at area 0", 0.005, 0.0, 1},
                          Case{"a negative area means 0.0001", 0.005, -4.0, 1}}) {
        SCOPED_TRACE(c.name);
        HostGrid grid = TwoPlateaus();
        grid.dx = grid.dy = c.step;
        ASSERT_TRUE(grid.Load());
        // Has to follow the load, which would replace the window; the minimum area of the case
        // then overrides the 0 set here.
        PlateauParameters();
        SetFaciesAreaMin(c.areaMin);
        CreateLines();
        ViewWidget *view = EmbeddedView();
        EXPECT_EQ(view->viewMode(), ViewWidget::ModeContours);
        EXPECT_EQ(view->contours().size(), c.shown);
        for (const Outline &outline : view->contours())
            EXPECT_GE(outline.size(), 3u);
    }
}

TEST_F(Controller, ALineOfTwoPointsIsNeverShown)
{
    HostGrid grid = FlatGrid(8, 6, 0.0);
    // Such a line misses both limits: it has fewer than three points, and its area of 0 is below
    // the floor of 0.0001.
    grid.Set(2, 2, 10.0);  // two cells side by side: traced as two points
    grid.Set(3, 2, 10.0);
    ASSERT_TRUE(grid.Load());
    PlateauParameters();
    CreateLines();
    EXPECT_TRUE(EmbeddedView()->contours().empty());
}

TEST_F(Controller, TheViewFollowsTheLoadAndTheTwoViewSwitches)
{
    ASSERT_TRUE(RampGrid(30, 20).Load());
    ViewWidget *view = EmbeddedView();
    // The mode changes within the call, but the picture follows later from a timer. Modes are
    // therefore checked at once and pixels through WaitFor.
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeColorful);
    EXPECT_TRUE(WaitFor([] { return CountColoured(Picture()) > 200000; }))
        << "the values, drawn from the timer";
    // Taken before the outlines are drawn: the black pixels already in this picture are the
    // baseline for the two counts below.
    const QImage colourful = Picture();

    CreateLines();  // the upper half of the ramp, from the load's window
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeContours);
    EXPECT_EQ(view->contours().size(), 1u);
    const int blackBefore = CountBlack(colourful);
    EXPECT_TRUE(WaitFor([&] { return CountBlack(Picture()) > blackBefore + 300; }))
        << "the outline is drawn";

    ViewBlackWhite();
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeBlackWhite);
    EXPECT_TRUE(WaitFor([&] { return CountBlack(Picture()) > blackBefore + 100000; }))
        << "unmarked cells are black";
    // Valid only after the wait above, which makes sure that the black and white picture has
    // replaced the coloured one.
    EXPECT_EQ(CountColoured(Picture()), 0);
    ASSERT_NE(view->grid(), nullptr);
    EXPECT_EQ(view->grid()->GetNx(), 29) << "the raster grid has one node fewer";

    ViewColorful();
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeColorful);
    // Back to the 30 nodes of the loaded grid: the view switches between two grids, not only
    // between two ways of drawing.
    EXPECT_EQ(view->grid()->GetNx(), 30);
    EXPECT_TRUE(WaitFor([] { return CountColoured(Picture()) > 200000; }));
}

TEST_F(Controller, WithoutAGridTheViewOperationsChangeNothing)
{
    // Without a grid the view keeps the mode it starts in and is given no grid to draw.
    ViewWidget *view = EmbeddedView();
    CreateLines();
    ViewBlackWhite();
    ViewColorful();
    EXPECT_EQ(view->viewMode(), ViewWidget::ModeColorful);
    EXPECT_EQ(view->grid(), nullptr);
}

TEST_F(Controller, TheBlackAndWhiteViewOfAGridTwoNodesHighIsRefused)
{
    // The raster grid is one node smaller, so two rows would leave it a single one. The call is
    // refused and the mode set by the load stays.
    ASSERT_TRUE(FlatGrid(6, 2, 1.0).Load());
    ViewBlackWhite();
    EXPECT_EQ(EmbeddedView()->viewMode(), ViewWidget::ModeColorful);
}

TEST_F(Controller, AFailedFileLoadAfterAGoodOneLeavesNoGrid)
{
    const std::string good = PathOf("good.kzw");
    ASSERT_TRUE(WriteKzw(TwoPlateaus(), good));
    ASSERT_TRUE(LoadGridFile(good.c_str()));
    PlateauParameters();
    CreateLines();
    // Lets the pending redraw finish, so that the picture taken next is final and can be compared
    // after the failed load.
    Settle(20);
    const QImage before = Picture();

    // With the view embedded, a failed load drops the previous grid and its outlines. This differs
    // from a load refused after shutdown, which leaves the old grid in place.
    EXPECT_FALSE(LoadGridFile(PathOf("missing.kzw").c_str()));
    EXPECT_EQ(EmbeddedView()->grid(), nullptr) << "the view lets go of the released grid";
    EXPECT_EQ(Picture(), before) << "the screen keeps its picture until the next draw";
    int nx = 0;
    EXPECT_FALSE(GetSurfaceParameter(&nx, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetDilateMax(&nx));
    EXPECT_EQ(GetContourData(), nullptr);
    EXPECT_EQ(GetContourDataPtr(), nullptr);
    // Must be harmless with the grid gone, and must not give the view a grid again.
    CreateLines();
    EXPECT_EQ(EmbeddedView()->grid(), nullptr);
    EXPECT_FALSE(LoadGridFile(nullptr));

    // A failed load does not block the next one.
    ASSERT_TRUE(LoadGridFile(good.c_str()));
    EXPECT_TRUE(GetSurfaceParameter(&nx, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(nx, 12);
}

TEST_F(Controller, AFileTheGridRefusesIsAFailedLoad)
{
    const std::string good = PathOf("good.kzw");
    ASSERT_TRUE(WriteKzw(TwoPlateaus(), good));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A header of 99 bytes and 12 × 10 = 120 doubles, 1059 bytes in all. The cuts below rely on
    // this: 50 bytes end inside the header, and 8 bytes less than the whole drop exactly the last
    // value.
    ASSERT_EQ(bytes.size(), 99u + 8u * 120u);

    struct Case {
        const char *name;
        std::string content;
    };
    std::string negative = bytes;
    negative[3] = '\xff';  // nx = -244 and more
    negative[6] = '\xff';
    for (const Case &c : {Case{"empty", ""}, Case{"inside the header", bytes.substr(0, 50)},
                          Case{"inside the values", bytes.substr(0, bytes.size() - 8)},
                          Case{"negative count", negative}}) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, so that the refused file has a grid to take away.
        ASSERT_TRUE(LoadGridFile(good.c_str()));
        const std::string path = PathOf("refused.kzw");
        // The stream is a temporary: it is destroyed at the end of this statement, so the file is
        // flushed and closed before the load opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        EXPECT_FALSE(LoadGridFile(path.c_str()));
        // Only the return value matters, so both outputs are null; false means that no grid is
        // loaded.
        EXPECT_FALSE(GetSurfaceZRange(nullptr, nullptr));
        EXPECT_EQ(EmbeddedView()->grid(), nullptr);
    }
}

TEST_F(Controller, LoadGridWithCountsTheGridRefusesIsAFailedLoad)
{
    const double values[4] = {1, 2, 3, 4};
    struct Case {
        const char *name;
        int nx, ny;
        const double *values;
    };
    // 65536 × 65536 is 2^32, which does not fit in 32 bits and would wrap to 0. The array holds
    // only 4 values, so the counts have to be refused before any value is read.
    for (const Case &c : {Case{"negative", -2, 2, values}, Case{"too many", 65536, 65536, values},
                          Case{"no values", 2, 2, nullptr}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TwoPlateaus().Load());
        EXPECT_FALSE(LoadGrid(c.nx, c.ny, 0, 0, 1, 1, c.values, -1e300, 1e300));
        EXPECT_FALSE(GetSurfaceZRange(nullptr, nullptr));
        EXPECT_EQ(EmbeddedView()->grid(), nullptr);
    }
}

TEST_F(Controller, ARedrawAfterAFailedLoadFindsNoGrid)
{
    const HostGrid ramp = RampGrid(30, 20);
    ASSERT_TRUE(ramp.Load());
    // The first load must be fully on screen, since its coloured pixels are the measure for the
    // last check.
    ASSERT_TRUE(WaitFor([] { return CountColoured(Picture()) > 200000; }));
    const int drawn = CountColoured(Picture());

    ASSERT_TRUE(ramp.Load());  // its redraw is pending
    // Runs before the event loop gets a turn, so the timer of the second load fires only in
    // Settle, when its grid is already gone.
    EXPECT_FALSE(LoadGridFile(PathOf("missing.kzw").c_str()));
    Settle(100);
    EXPECT_EQ(EmbeddedView()->grid(), nullptr);
    // Only the blank frame of the second load (colour scale, no cells) was drawn.
    EXPECT_LT(CountColoured(Picture()), drawn / 4);
}

TEST_F(Controller, APathWithChineseCharactersOpens)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("沉积相")));
    // Folder and file name both hold characters outside ASCII, and the file name a space as well.
    const std::string path = PathOf(QStringLiteral("沉积相/网格 1.kzw"));
    HostGrid grid = FlatGrid(9, 5, 2.0);
    grid.Set(3, 3, 6.0);
    ASSERT_TRUE(WriteKzw(grid, path));
    ASSERT_TRUE(LoadGridFile(path.c_str()));
    ExpectHeader(9, 5, 2.0, 6.0);
}

TEST_F(Controller, ARealGridFromAFile)
{
    ASSERT_TRUE(LoadGridFile(PENDROVA_TEST_DATA_DIR "/jacksboro_fault_dem.kzw"));
    ASSERT_NO_FATAL_FAILURE(ExpectHeader(403, 344, 236.0, 1076.0));
    // The mean of the range, (236 + 1076) / 2, as after any load.
    EXPECT_EQ(GetFaciesZMin(), 656.0);
    // A window 47 high out of a range of 840.
    SetFaciesZMin(492.0);
    SetFaciesZMax(539.0);
    CreateLines();
    const std::string text = TakeContourText();
    EXPECT_GT(CountBlocks(text), 2) << "a narrow band gives several outlines";
}

// Every operation that sets the override cursor restores it exactly once: a cursor
// the host set before the call is on top again afterwards.
TEST_F(Controller, TheOverrideCursorIsRestoredExactlyOnceOnEveryPath)
{
    const std::string good = PathOf("good.kzw");
    ASSERT_TRUE(WriteKzw(TwoPlateaus(), good));
    const HostGrid plateaus = TwoPlateaus();
    const double values[1] = {0};
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    // The cases run in order on one embedded view, so a case starts with whatever grid the one
    // before it left.
    const Case cases[] = {
        {"file load", [&] { LoadGridFile(good.c_str()); }},
        {"failed file load", [&] { LoadGridFile(PathOf("missing.kzw").c_str()); }},
        {"array load", [&] { plateaus.Load(); }},
        {"refused array load", [&] { LoadGrid(-1, 1, 0, 0, 1, 1, values, 0, 1); }},
        {"outlines", [] { CreateLines(); }},
        {"black and white", [] { ViewBlackWhite(); }},
        {"refused black and white", [&] {
             // This load is part of the case: a grid two nodes high is what makes the next call be
             // refused.
             FlatGrid(6, 2, 1.0).Load();
             ViewBlackWhite();
         }},
        {"colour map", [] { ViewColorful(); }},
        {"outlines without a grid", [&] {
             // The failed load removes the grid, so the two calls after it take their early way
             // out.
             LoadGridFile(PathOf("missing.kzw").c_str());
             CreateLines();
             ViewBlackWhite();
         }},
    };
    ASSERT_TRUE(plateaus.Load());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Qt keeps override cursors on a stack. If the call restores too seldom, its own cursor is
        // left on top of the cross; if it restores too often, the cross is gone.
        QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
        c.call();
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "restored once too often";
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QGuiApplication::restoreOverrideCursor();
        // With the cross removed the stack must be empty, so nothing carries over into the next
        // case.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

}  // namespace
