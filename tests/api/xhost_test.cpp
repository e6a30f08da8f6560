// The exports in a real X session (run under Xvfb) with a host window that Qt did
// not make: a plain Xlib top-level window, the way a non-Qt host has one.
#include "api/exports.h"
#include "platform/qwinwidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <X11/Xlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace {

const char kResizeChild[] = "--resize-child";
const char *g_selfPath = nullptr;

// A mapped top-level X window of the given geometry, on a connection of its own.
class CHostWindow
{
public:
    CHostWindow(int x, int y, int width, int height)
    {
        m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay)
            return;
        const int screen = DefaultScreen(m_pDisplay);
        m_window = XCreateSimpleWindow(m_pDisplay, RootWindow(m_pDisplay, screen), x, y,
                                       static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0,
                                       BlackPixel(m_pDisplay, screen),
                                       WhitePixel(m_pDisplay, screen));
        XSelectInput(m_pDisplay, m_window, StructureNotifyMask);
        XMapWindow(m_pDisplay, m_window);
        XEvent event;
        do
            XNextEvent(m_pDisplay, &event);
        while (event.type != MapNotify);
    }
    ~CHostWindow()
    {
        if (!m_pDisplay)
            return;
        XDestroyWindow(m_pDisplay, m_window);
        XCloseDisplay(m_pDisplay);
    }
    CHostWindow(const CHostWindow &) = delete;
    CHostWindow &operator=(const CHostWindow &) = delete;

    bool IsOpen() const { return m_pDisplay != nullptr; }
    HWND Handle() const { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(m_window)); }

private:
    Display *m_pDisplay = nullptr;  // owns
    Window m_window = 0;
};

// The host's timer: runs action on the About box once it is up, from inside its
// modal loop.
class CAboutBoxTimer
{
public:
    explicit CAboutBoxTimer(std::function<void(QMessageBox *)> action)
    {
        m_pPoll = new QTimer;
        QObject::connect(m_pPoll, &QTimer::timeout, [this, action] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_pPoll->stop();
            action(box);
        });
        m_pPoll->start(20);
    }
    ~CAboutBoxTimer() { delete m_pPoll; }
    CAboutBoxTimer(const CAboutBoxTimer &) = delete;
    CAboutBoxTimer &operator=(const CAboutBoxTimer &) = delete;

private:
    QTimer *m_pPoll;  // owns; deleted by hand, as it may outlive the application
};

QWinWidget *EmbeddingWidget()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *embedding = qobject_cast<QWinWidget *>(w))
            return embedding;
    }
    return nullptr;
}

void Settle(int ms)
{
    QTimer::singleShot(ms, [] {});
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

TEST(HostWindow, AboutBoxIsCentredOverTheHostWindow)
{
    struct Case {
        int x, y, width, height;
    };
    InitializeQtApplication();
    for (const Case &c : {Case{200, 150, 800, 600}, Case{500, 300, 640, 480}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        CHostWindow host(c.x, c.y, c.width, c.height);
        ASSERT_TRUE(host.IsOpen());
        QRect seen;
        CAboutBoxTimer timer([&seen](QMessageBox *box) {
            // Let the window system place it first.
            QTimer::singleShot(200, box, [&seen, box] {
                seen = box->frameGeometry();
                box->close();
            });
        });
        EXPECT_TRUE(showDialog(host.Handle()));
        ASSERT_FALSE(seen.isEmpty());
        // No window manager frames the box here, yet Qt leaves room for a frame
        // (10 pixels at the side, 40 above) when it centres a dialog.
        const QPoint frameRoom(10, 40);
        const QPoint centre(c.x + c.width / 2, c.y + c.height / 2);
        EXPECT_LE((seen.center() + frameRoom - centre).manhattanLength(), 4)
            << "box at " << seen.x() << "," << seen.y() << " " << seen.width() << "x"
            << seen.height();
    }
    ShutdownQtApplication();
}

// The user closes the host's window while the About box is open: the host's close
// handler shuts the library down from inside the box's modal loop.
TEST(HostWindow, ShutdownInsideTheAboutBoxEndsTheBoxThenCompletes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CHostWindow host(100, 100, 800, 600);
            InitializeQtApplication();
            EmbedQtWidget(host.Handle());
            QPointer<QWinWidget> embedding = EmbeddingWidget();
            bool boxWasUp = false;
            bool shown = false;
            {
                CAboutBoxTimer timer([&boxWasUp](QMessageBox *) {
                    boxWasUp = true;
                    ShutdownQtApplication();
                });
                shown = showDialog(host.Handle());
            }
            const bool done = shown && boxWasUp && embedding.isNull() &&
                              QCoreApplication::instance() == nullptr &&
                              !showDialog(host.Handle());
            // Qt starts again as after any shutdown.
            InitializeQtApplication();
            EmbedQtWidget(host.Handle());
            const bool again = EmbeddingWidget() != nullptr;
            ShutdownQtApplication();
            std::exit(done && again ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// In a child process: embeds the view in a host window, asks for the size, paints
// it, and prints the size it got.
int RunResizeChild(int width, int height)
{
    CHostWindow host(0, 0, 1000, 800);
    if (!host.IsOpen())
        return 2;
    InitializeQtApplication();
    EmbedQtWidget(host.Handle());
    ResizeQtWidget(width, height);
    Settle(300);
    const QSize size = EmbeddingWidget()->size();
    std::printf("%d %d\n", size.width(), size.height());
    ShutdownQtApplication();
    return 0;
}

struct ChildRun {
    int status = -1;
    long peakKb = 0;
    QSize size;
};

ChildRun RunChild(int width, int height)
{
    ChildRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        // Unbounded, the view would take all the memory the machine has.
        const rlimit limit{4ul << 30, 4ul << 30};
        setrlimit(RLIMIT_AS, &limit);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        const std::string w = std::to_string(width), h = std::to_string(height);
        execl(g_selfPath, g_selfPath, kResizeChild, w.c_str(), h.c_str(), nullptr);
        _exit(127);
    }
    close(out[1]);
    char buffer[64] = {};
    const ssize_t n = read(out[0], buffer, sizeof buffer - 1);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakKb = usage.ru_maxrss;
    int w = -1, h = -1;
    if (n > 0 && std::sscanf(buffer, "%d %d", &w, &h) == 2)
        run.size = QSize(w, h);
    return run;
}

}  // namespace

TEST(HostWindow, ResizeKeepsRealSizesAndBoundsAbsurdOnes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory makes the peak size meaningless";
#endif
    // The display is 1280 x 1024.
    struct Case {
        const char *name;
        int width, height;
        int expectedWidth, expectedHeight;  // -1: bounded
    };
    for (const Case &c : {Case{"a window", 900, 700, 900, 700},
                          Case{"the whole screen", 1280, 1024, 1280, 1024},
                          Case{"two screens wide", 2560, 1024, 2560, 1024},
                          Case{"negative", -5, -7, 0, 0},
                          Case{"INT_MAX", INT_MAX, INT_MAX, -1, -1},
                          Case{"INT_MAX wide", INT_MAX, 600, -1, 600}}) {
        SCOPED_TRACE(c.name);
        const ChildRun run = RunChild(c.width, c.height);
        EXPECT_EQ(run.status, 0);
        EXPECT_LT(run.peakKb, 400 * 1024) << "peak resident size in kB";
        for (auto side : {std::make_pair(run.size.width(), c.expectedWidth),
                          std::make_pair(run.size.height(), c.expectedHeight)}) {
            if (side.second >= 0)
                EXPECT_EQ(side.first, side.second);
            else
                EXPECT_TRUE(side.first > 0 && side.first <= 8192) << side.first;
        }
    }
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kResizeChild) == 0)
        return RunResizeChild(std::atoi(argv[2]), std::atoi(argv[3]));
    g_selfPath = argv[0];
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
