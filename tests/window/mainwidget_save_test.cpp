// Saving the outlines as a Kzv file, and the whole window flow on a real grid.
#include "window/mainwidget.h"

#include "facies/faciesextractor.h"
#include "grid/surfacegrid.h"
#include "view/viewwidget.h"
#include "windowtesting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Gives an empty array both for a file with no bytes and for one that does not open, so a check
// against QByteArray() needs another sign that the save succeeded.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Opened without QIODevice::Text, so the \r\n line ends are compared byte for byte.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Kzv text of an outline set, spelled out with printf in the C locale.
QByteArray kzvText(const OutlineSet &outlines)
{
    QByteArray text;
    char line[128];
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        const Outline &o = outlines[i];
        // A skipped outline still uses up its number: sizes 4, 2 and 5 give the headers Pline.0
        // and Pline.2.
        if (o.size() < 3)
            continue;
        std::snprintf(line, sizeof line, "Pline.%d\r\n", static_cast<int>(i));
        text += line;
        // Runs one past the last point, and the modulo turns that index into 0: a triangle gives
        // four lines, the fourth repeating the first to close the ring.
        for (std::size_t k = 0; k <= o.size(); ++k) {
            const cv::Point2f &p = o[k % o.size()];
            // Twelve digits show the float widened to double, not the short decimal: 0.1f comes
            // out as 0.10000000149.
            std::snprintf(line, sizeof line, "%.12g,%.12g\r\n", static_cast<double>(p.x),
                          static_cast<double>(p.y));
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

class MainWidgetSaveTest : public ::testing::Test
{
protected:
    MainWidgetSaveTest() : form(&window) {}

    QString path(const char *name) const { return QDir(dir.path()).filePath(QString::fromUtf8(name)); }
    void openAndRun(const QString &grid)
    {
        // One dialog seen means the file dialog alone; a second would be the warning box of a
        // failed load.
        ASSERT_EQ(OpenThroughDialog(form, grid).size(), 1u) << "the grid did not open";
        // A load draws blank cells first and the values from the event loop, so the run waits
        // until they are there.
        ASSERT_TRUE(WaitForValues(form.viewWidget)) << "the values were never drawn";
        QTest::mouseClick(form.btnExecute, Qt::LeftButton);
        ASSERT_TRUE(form.btnOutputContours->isEnabled());
    }
    QString smallGrid()
    {
        const QString file = path("small.kzw");
        // Squared distance in cells from node (15, 12): 0 there and at most 225 + 289 = 514, at
        // node (0, 29). The load therefore puts 257 and 514, the middle and the top of the range,
        // into the Z edits.
        EXPECT_TRUE(WriteGridFile(file, 30, 30, 100, 200, 2, 2, [](int c, int r) {
            return (c - 15) * (c - 15) + (r - 12) * (r - 12);
        }));
        return file;
    }
    static void expectBox(const std::vector<SeenDialog> &seen, const char *title, const char *text)
    {
        // Must stay an ASSERT: the lines below index seen[1], which a save without a message box
        // would not have.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].className, "QFileDialog");
        EXPECT_EQ(seen[0].title, QString::fromUtf8("保存文件"));
        EXPECT_EQ(seen[1].title, title);
        EXPECT_EQ(seen[1].text, QString::fromUtf8(text));
        EXPECT_TRUE(seen[1].warningIcon);
        EXPECT_TRUE(seen[1].okOnly);
        EXPECT_TRUE(seen[1].cursorRestored);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // Declared first and so destroyed last: the window is gone before its files are removed.
    QTemporaryDir dir;
    MainWidget window;
    FormWidgets form;
};

}  // namespace

// Load the real grid, run, save, and compare the file with the result polygons
// that an engine of the test's own builds for the same parameters.
TEST_F(MainWidgetSaveTest, WholeFlowOnTheRealGrid)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A copy, so that the picture shows a neutral path.
    const QString gridCopy = path("jacksboro_fault_dem.kzw");
    ASSERT_TRUE(QFile::copy(JacksboroPath(), gridCopy));
    // Typed before the load, which has to leave this edit alone; the engine below uses the same
    // 0.00002.
    form.edit_minArea->setText("0.00002");
    openAndRun(gridCopy);
    Settle(100);

    // A picture of the whole window for people to look at.
    const QImage picture = window.grab().toImage();
    EXPECT_TRUE(picture.save(PENDROVA_PICTURE_DIR "/mainwidget.png"));
    int black = 0;
    // Samples every second pixel both ways, a quarter of the picture, and counts exact black only.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            black += picture.pixelColor(x, y) == Qt::black ? 1 : 0;
    EXPECT_GT(black, 100) << "no outlines in the picture";

    const QString file = path("jacksboro.kzv");
    expectBox(SaveThroughDialog(form, file), "Result", "输出轮廓线完成!");

    CSurfaceGrid grid;
    ASSERT_TRUE(grid.LoadFile(QFile::encodeName(gridCopy).constData()));
    CFaciesExtractor engine;
    // Z window and dilation are read back from the form, so both sides use whatever the load put
    // there.
    engine.SetParameters(&grid, form.edit_zMin->text().toFloat(), form.edit_zMax->text().toFloat(),
                         static_cast<unsigned>(form.spinDilate->value()));
    engine.SetAreaMin(0.00002f);
    // The test never fills the smoothing edit, so this 5 has to equal the value the form starts
    // with.
    engine.SetSmoothTimes(5);
    engine.Extract();
    engine.CreatePolygonTree();
    const std::shared_ptr<OutlineSet> result = engine.GetResultContours();
    ASSERT_TRUE(result);
    // An empty result would make the expected text empty, and the comparison would then say
    // nothing about the outlines.
    ASSERT_FALSE(result->empty()) << "the run should give outlines";
    const QByteArray expected = kzvText(*result);
    EXPECT_EQ(readAll(file), expected);
}

TEST_F(MainWidgetSaveTest, SavesToAChinesePathAndReplacesTheFile)
{
    openAndRun(smallGrid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("输出")));
    const QString file = path("输出/轮廓线.kzv");
    expectBox(SaveThroughDialog(form, file), "Result", "输出轮廓线完成!");
    const QByteArray first = readAll(file);
    ASSERT_TRUE(first.startsWith("Pline."));

    // A minimum area above every outline leaves an empty file, never an appended one.
    form.edit_minArea->setText("1e9");
    // setText emits no editingFinished and nobody clicks the run button, so the save itself has to
    // pick up the new minimum.
    expectBox(SaveThroughDialog(form, file), "Result", "输出轮廓线完成!");
    EXPECT_EQ(readAll(file), QByteArray());
}

TEST_F(MainWidgetSaveTest, UnwritablePathShowsTheFailureBox)
{
    openAndRun(smallGrid());
    expectBox(SaveThroughDialog(form, path("no such folder/out.kzv")), "Warnning",
              "输出轮廓线失败!");
    // Here the target is an existing directory, which cannot be opened as a file.
    expectBox(SaveThroughDialog(form, dir.path()), "Warnning", "输出轮廓线失败!");
}

TEST_F(MainWidgetSaveTest, CancelledDialogWritesNothing)
{
    openAndRun(smallGrid());
    std::vector<SeenDialog> seen;
    const QStringList filters = FiltersOfCancelledDialog(form.btnOutputContours, &seen);
    ASSERT_EQ(seen.size(), 1u) << "no message after a cancel";
    EXPECT_EQ(filters, QStringList{"Kzv files(*.kzv)"});
    // Lists all files left in the directory, so output under whatever name would show up beside
    // the grid.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"small.kzw"});
}
