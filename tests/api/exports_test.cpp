// The exported functions' lifetime rules: what each does before Qt starts, before
// the view is embedded, after shutdown, and when called twice.
#include "tests/api/apitesting.h"

#include "platform/qwinwidget.h"
#include "view/viewwidget.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <functional>

extern "C" int RunCHostSession(void);

namespace {

// Every call a host may make before EmbedQtWidget, in a process where nothing has
// been called yet.
void CheckNothingBeforeTheController()
{
    ShutdownQtApplication();
    ResizeQtWidget(640, 480);
    DeletePointerArray(nullptr);  // nothing to release: returns, the process stays sound
    EXPECT_FALSE(showDialog(nullptr)) << "no application object yet";
    EmbedQtWidget(nullptr);  // no application object: nothing happens

    int n = -7;
    double d = -7.0;
    EXPECT_FALSE(LoadGridFile("no such file.kzw"));
    const double values[4] = {1, 2, 3, 4};
    EXPECT_FALSE(LoadGrid(2, 2, 0, 0, 1, 1, values, -1e300, 1e300));
    EXPECT_FALSE(GetSurfaceParameter(&n, &n, &d, &d, &d, &d));
    EXPECT_FALSE(GetSurfaceZRange(&d, &d));
    EXPECT_FALSE(GetDilateMax(&n));
    EXPECT_EQ(n, -7);
    EXPECT_EQ(d, -7.0);
    SetFaciesZMin(1.0);
    SetFaciesZMax(2.0);
    SetDilate(3);
    SetFaciesAreaMin(4.0);
    SetFaciesSmoothTimes(5);
    EXPECT_EQ(GetFaciesZMin(), 0.0);
    EXPECT_EQ(GetFaciesZMax(), 0.0);
    EXPECT_EQ(GetDilate(), 0);
    EXPECT_EQ(GetFaciesAreaMin(), 0.0);
    EXPECT_EQ(GetFaciesSmoothTimes(), 0);
    CreateLines();
    ViewBlackWhite();
    ViewColorful();
    EXPECT_EQ(GetContourData(), nullptr);
    EXPECT_EQ(GetContourDataPtr(), nullptr);

    // Qt alone makes no controller either.
    InitializeQtApplication();
    EXPECT_EQ(GetFaciesZMax(), 0.0);

    // The controller's defaults.
    EmbedQtWidget(nullptr);
    EXPECT_EQ(GetFaciesZMin(), 2000.0);
    EXPECT_EQ(GetFaciesZMax(), 10000.0);
    EXPECT_EQ(GetDilate(), 0);
    EXPECT_EQ(GetFaciesAreaMin(), 0.0);
    EXPECT_EQ(GetFaciesSmoothTimes(), 5);
    ShutdownQtApplication();
}

// Runs body in a process of its own, started afresh so that nothing of this one
// carries over: its checks must pass and the process must end cleanly.
void InAFreshProcess(const std::function<void()> &body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

// No earlier test may have made a controller.
TEST(ExportsLifetime, BeforeTheControllerEverythingFailsQuietly)
{
    InAFreshProcess(CheckNothingBeforeTheController);
}

TEST(ExportsLifetime, StartEmbedAndShutdownActOnceEach)
{
    InitializeQtApplication();
    QCoreApplication *app = QCoreApplication::instance();
    ASSERT_NE(app, nullptr);
    InitializeQtApplication();
    EXPECT_EQ(QCoreApplication::instance(), app);

    EmbedQtWidget(nullptr);
    SetFaciesZMin(12.5);
    QPointer<QWinWidget> embedding = EmbeddingWidget();
    EmbedQtWidget(nullptr);  // no second widget, no second controller
    EXPECT_EQ(EmbeddingWidget(), embedding.data());
    EXPECT_EQ(GetFaciesZMin(), 12.5);

    ShutdownQtApplication();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(embedding.isNull());
    ShutdownQtApplication();
}

TEST(ExportsLifetime, EmbeddingHasTheViewInAHorizontalLayout)
{
    InitializeQtApplication();
    EmbedQtWidget(nullptr);
    QWinWidget *embedding = EmbeddingWidget();
    ASSERT_NE(embedding, nullptr);
    EXPECT_EQ(embedding->size(), QSize(1000, 800));
    EXPECT_EQ(embedding->pos(), QPoint(0, 0));
    EXPECT_TRUE(embedding->isVisible());
    EXPECT_NE(qobject_cast<QHBoxLayout *>(embedding->layout()), nullptr);
    ASSERT_NE(EmbeddedViewWidget(), nullptr);
    EXPECT_EQ(embedding->layout()->count(), 1);

    // The widget goes with its layout and the view.
    QPointer<QWidget> view = EmbeddedViewWidget();
    QPointer<QLayout> layout = embedding->layout();
    ShutdownQtApplication();
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(layout.isNull());
}

TEST(ExportsLifetime, ResizeFixesTheSizeAtTheTopLeftCorner)
{
    ResizeQtWidget(640, 480);  // nothing embedded yet in this test: no effect, no crash
    InitializeQtApplication();
    EmbedQtWidget(nullptr);
    QWinWidget *embedding = EmbeddingWidget();
    ASSERT_NE(embedding, nullptr);
    embedding->move(30, 40);

    ResizeQtWidget(640, 480);
    Settle(10);
    EXPECT_EQ(embedding->size(), QSize(640, 480));
    EXPECT_EQ(embedding->minimumSize(), QSize(640, 480));
    EXPECT_EQ(embedding->maximumSize(), QSize(640, 480));
    EXPECT_EQ(embedding->pos(), QPoint(0, 0));
    const QRect inside = embedding->rect().marginsRemoved(embedding->layout()->contentsMargins());
    EXPECT_EQ(EmbeddedViewWidget()->geometry(), inside);

    ResizeQtWidget(-5, -5);
    EXPECT_EQ(embedding->size(), QSize(0, 0));
    ResizeQtWidget(-5, 300);
    EXPECT_EQ(embedding->size(), QSize(0, 300));

    ShutdownQtApplication();
    ResizeQtWidget(320, 240);  // after shutdown: nothing left to resize
}

TEST(ExportsLifetime, AfterShutdownTheControllerKeepsItsGridAndParameters)
{
    InitializeQtApplication();
    EmbedQtWidget(nullptr);
    const HostGrid grid = TwoPlateaus();
    ASSERT_TRUE(grid.Load());
    SetFaciesZMin(5.0);
    SetFaciesZMax(20.0);
    SetDilate(0);
    SetFaciesSmoothTimes(0);
    CreateLines();
    const std::string before = TakeContourText();
    ASSERT_FALSE(before.empty());
    Settle(10);
    ShutdownQtApplication();

    // Parameters and queries go on working.
    EXPECT_EQ(GetFaciesZMin(), 5.0);
    SetFaciesAreaMin(3.0);
    EXPECT_EQ(GetFaciesAreaMin(), 3.0);
    int nx = 0, ny = 0, dilateMax = -1;
    EXPECT_TRUE(GetSurfaceParameter(&nx, &ny, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(nx, 12);
    EXPECT_EQ(ny, 10);
    double zMin = 0, zMax = 0;
    EXPECT_TRUE(GetSurfaceZRange(&zMin, &zMax));
    EXPECT_EQ(zMax, 10.0);
    EXPECT_TRUE(GetDilateMax(&dilateMax));
    EXPECT_EQ(dilateMax, 2);
    EXPECT_EQ(TakeContourText(), before);
    EXPECT_NE(GetContourDataPtr(), nullptr);

    // What draws does nothing, and the loads fail.
    EXPECT_FALSE(grid.Load());
    EXPECT_FALSE(LoadGridFile("no such file.kzw"));
    EXPECT_TRUE(GetSurfaceParameter(&nx, nullptr, nullptr, nullptr, nullptr, nullptr))
        << "a refused load leaves the grid loaded";
    CreateLines();
    ViewBlackWhite();
    ViewColorful();
    EXPECT_EQ(TakeContourText(), before);

    // Embedding without an application object does nothing either.
    EmbedQtWidget(nullptr);
    EXPECT_EQ(GetFaciesZMin(), 5.0);

    // A new start makes a new controller, with the defaults and no grid.
    InitializeQtApplication();
    EmbedQtWidget(nullptr);
    EXPECT_EQ(GetFaciesZMin(), 2000.0);
    EXPECT_EQ(GetFaciesAreaMin(), 0.0);
    EXPECT_FALSE(GetSurfaceParameter(&nx, &ny, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GetContourData(), nullptr);
    ShutdownQtApplication();
}

TEST(ExportsLifetime, ShutdownBeforeTheRedrawFiresIsSafe)
{
    InitializeQtApplication();
    EmbedQtWidget(nullptr);
    ASSERT_TRUE(TwoPlateaus().Load());  // its 5 ms redraw is still pending
    ShutdownQtApplication();
    InitializeQtApplication();
    EmbedQtWidget(nullptr);  // a new view and controller
    Settle(100);  // the old redraw must reach neither the old view nor the old controller
    EXPECT_EQ(EmbeddedView()->grid(), nullptr);
    ShutdownQtApplication();
}

// A host that runs Qt itself, in a process of its own: the library uses the host's
// application and leaves it to the host, which still has it at exit.
TEST(ExportsLifetime, AHostsOwnApplicationServesAndStaysTheHosts)
{
    InAFreshProcess([] {
        int argc = 0;
        auto *hostApp = new QApplication(argc, nullptr);
        InitializeQtApplication();
        EmbedQtWidget(nullptr);
        EXPECT_NE(EmbeddingWidget(), nullptr);
        EXPECT_TRUE(TwoPlateaus().Load());
        ShutdownQtApplication();
        EXPECT_EQ(QCoreApplication::instance(), hostApp);
        EXPECT_EQ(EmbeddingWidget(), nullptr);
        // Again, as a host may start the library more than once.
        InitializeQtApplication();
        EmbedQtWidget(nullptr);
        EXPECT_NE(EmbeddingWidget(), nullptr);
        ShutdownQtApplication();
        EXPECT_EQ(QCoreApplication::instance(), hostApp);
        delete hostApp;
    });
}

// An application without widgets cannot carry the view, and no second one is made.
TEST(ExportsLifetime, AHostsCoreApplicationGetsNoView)
{
    InAFreshProcess([] {
        int argc = 0;
        auto *hostApp = new QCoreApplication(argc, nullptr);
        InitializeQtApplication();
        EmbedQtWidget(nullptr);
        EXPECT_FALSE(showDialog(nullptr));
        EXPECT_EQ(GetFaciesZMax(), 0.0) << "no controller without a view";
        ShutdownQtApplication();
        EXPECT_EQ(QCoreApplication::instance(), hostApp);
        delete hostApp;
    });
}

// A file name is bytes: one that is no text in the locale's encoding still loads,
// in a process of its own that starts in that locale.
TEST(ExportsLifetime, AFileNameThatIsNoTextInTheLocaleLoads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
    const QByteArray savedLocale = qgetenv("LC_ALL");
    for (const char *locale : {"C", "POSIX", "C.UTF-8"}) {
        for (const char *name : {"latin\xe9.kzw", "utf8 \xc3\xa9.kzw", "bad \xff\xfe.kzw"}) {
            SCOPED_TRACE(std::string(locale) + " " + name);
            const std::string path = folder + name;
            ASSERT_TRUE(WriteKzw(TwoPlateaus(), path));
            qputenv("LC_ALL", locale);
            InAFreshProcess([&path] {
                InitializeQtApplication();
                EmbedQtWidget(nullptr);
                EXPECT_TRUE(LoadGridFile(path.c_str()));
                int nx = 0;
                EXPECT_TRUE(GetSurfaceParameter(&nx, nullptr, nullptr, nullptr, nullptr, nullptr));
                EXPECT_EQ(nx, 12);
                ShutdownQtApplication();
            });
        }
    }
    if (savedLocale.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedLocale);
}

namespace {

struct AboutBoxSeen {
    QString title;
    QString text;
};

// Closes the About box from inside its modal loop, the way a user would.
void CloseAboutBoxSoon(AboutBoxSeen *seen)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen->title = box->windowTitle();
            seen->text = box->text();
            box->close();
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

}  // namespace

TEST(ExportsLifetime, AboutBoxReturnsTrueOnceClosed)
{
    for (bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "with an embedded view" : "without a view");
        InitializeQtApplication();
        if (embedded)
            EmbedQtWidget(nullptr);
        AboutBoxSeen seen;
        CloseAboutBoxSoon(&seen);
        EXPECT_TRUE(showDialog(nullptr));
        EXPECT_EQ(seen.title, QStringLiteral("About Tarvel Facies"));
        EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Tarvel Facies Version 1.0\n")))
            << seen.text.toStdString();
        EXPECT_EQ(seen.text.count(QLatin1Char('\n')), 1);
        Settle(10);
        ShutdownQtApplication();
    }
    EXPECT_FALSE(showDialog(nullptr)) << "after shutdown there is no application object";
}

TEST(QWinWidgetTest, ShowCenteredWithoutParentIsAnAnchorAtTheScreenCentre)
{
    InitializeQtApplication();
    {
        QWinWidget anchor(nullptr);
        EXPECT_EQ(anchor.parentWindow(), nullptr);
        anchor.showCentered();
        EXPECT_EQ(anchor.size(), QSize(0, 0));
        EXPECT_EQ(anchor.geometry().topLeft(), QGuiApplication::primaryScreen()->availableGeometry().center());
    }
    ShutdownQtApplication();
}

TEST(QWinWidgetTest, AHandleThePlatformCannotEmbedInGivesATopLevelWidget)
{
    InitializeQtApplication();
    {
        // The offscreen platform has no foreign windows.
        const HWND handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321));
        QWinWidget widget(handle);
        EXPECT_EQ(widget.parentWindow(), handle);
        widget.resize(200, 100);
        widget.show();
        EXPECT_TRUE(widget.isWindow());
        EXPECT_TRUE(widget.isVisible());
    }
    ShutdownQtApplication();
}

// A host written in C, through the public header alone (exports_c.c).
TEST(ExportsFromC, HostSessionFollowsTheHeader)
{
    EXPECT_EQ(RunCHostSession(), 0);
}
