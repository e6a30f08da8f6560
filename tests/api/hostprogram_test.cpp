// The sample host (GTK, no Qt of its own) runs the library in a real X session
// under Xvfb: the view shows inside the host's window, the printed outlines are the
// ones the library returns in-process, and the host shuts down cleanly.
#include "tests/api/apitesting.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct HostRun {
    int status = -1;
    std::string out;
};

// The host's standard output; its standard error goes to the test's. A host that
// has not ended within a minute is stopped (status 124).
HostRun RunHost(const std::string &arguments)
{
    // xvfb-run -a takes the first free display from -n on; tests that start at the
    // same time must not race for the same one.
    const std::string display = std::to_string(100 + getpid() % 800);
    // The library by its path: under the sanitizers dlopen does not search the
    // program's run path.
    const std::string command = "env -u QT_QPA_PLATFORM NO_AT_BRIDGE=1 xvfb-run -a -n " + display +
                                " -s '-screen 0 1280x1024x24' timeout 60 '" PENDROVA_HOST_PROGRAM
                                "' --library '" PENDROVA_LIBRARY_FILE "' " + arguments;
    HostRun run;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Coloured(QColor c)
{
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 120;
}

class HostProgram : public EmbeddedLibrary
{
};

TEST_F(HostProgram, ShowsTheViewInItsWindowAndPrintsTheOutlines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string shot = QFile::encodeName(dir.filePath("host.png")).toStdString();
    const HostRun run = RunHost("--dilate 1 --area 5000 --smooth 3 --quit-when-shown --screenshot '" +
                                shot + "' '" PENDROVA_SAMPLE_GRID "'");
    EXPECT_EQ(run.status, 0) << "the host ends cleanly after ShutdownQtApplication, once the "
                                "view has shown (124: it never did)";

    // The same grid and parameters in this process.
    ASSERT_TRUE(LoadGridFile(PENDROVA_SAMPLE_GRID));
    SetDilate(1);
    SetFaciesAreaMin(5000.0);
    SetFaciesSmoothTimes(3);
    CreateLines();
    const std::string expected = TakeContourText();
    ASSERT_GT(CountBlocks(expected), 2);
    EXPECT_EQ(run.out, expected);

    // The host's window, 900 × 700, as it was on the screen.
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull()) << "no screenshot";
    ASSERT_EQ(image.size(), QSize(900, 700));
    const int w = image.width(), h = image.height();
    EXPECT_GT(CountColoured(image), w * h / 5) << "the colour map fills much of the window";
    EXPECT_GT(CountBlack(image), 2000) << "axis labels and outlines";

    // The view follows the window's size: its colour scale stands just inside the
    // right edge, and the layout's margin runs along the right and bottom edges.
    int rowsWithScale = 0;
    for (int y = h / 4; y < 3 * h / 4; ++y) {
        for (int x = w - 90; x < w - 30; ++x) {
            if (Coloured(image.pixelColor(x, y))) {
                ++rowsWithScale;
                break;
            }
        }
    }
    EXPECT_GT(rowsWithScale, 9 * (h / 2) / 10);
    const QColor margin = image.pixelColor(w - 1, h - 1);
    for (int y = 0; y < h; ++y)
        for (int x = w - 6; x < w; ++x)
            ASSERT_EQ(image.pixelColor(x, y), margin) << x << "," << y;
    for (int y = h - 6; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(image.pixelColor(x, y), margin) << x << "," << y;
}

TEST(HostProgramFailure, AGridThatCannotBeLoadedIsReported)
{
    const HostRun run = RunHost("--quit-when-shown 'no such grid.kzw'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
}

}  // namespace
