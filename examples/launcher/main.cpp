// Opens the parameter window on its own, for trying the library by hand.
#include "window/mainwidget.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainWidget window;
    window.show();
    return app.exec();
}
