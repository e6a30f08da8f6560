// Opens the parameter window on its own, for trying the library by hand.
//   pendrova_launcher [--quit-when-shown]
#include "window/mainwidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Opens the Pendrova parameter window.");
    parser.addHelpOption();
    const QCommandLineOption quitWhenShown(
        "quit-when-shown", "Quit, with status 0, once the window shows on the screen "
                           "(default: run until the window is closed).");
    parser.addOption(quitWhenShown);
    parser.process(app);

    MainWidget window;
    window.show();
    // Qt paints a window when the screen first exposes it.
    QTimer shown;
    if (parser.isSet(quitWhenShown)) {
        QObject::connect(&shown, &QTimer::timeout, [&] {
            if (window.windowHandle() && window.windowHandle()->isExposed())
                app.quit();
        });
        shown.start(20);
    }
    return app.exec();
}
