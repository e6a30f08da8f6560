// The widgets need a QApplication; offscreen, so the tests run without a display.
#include <gtest/gtest.h>

#include <QApplication>

// Under AddressSanitizer: record whole allocation stacks, so that the leak check can
// tell the objects Qt's offscreen platform never releases (suppressed by their caller,
// QGuiApplicationPrivate::createPlatformIntegration) from ours. Qt's libraries have no
// frame pointers, and the fast unwinder stops inside them.
extern "C" __attribute__((visibility("default"))) const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
