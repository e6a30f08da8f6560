#include "api/qthost.h"

#include "api/faciescontroller.h"
#include "platform/qwinwidget.h"
#include "view/viewwidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSizePolicy>

QApplication *g_pApp = nullptr;
QWinWidget *g_pWinWidget = nullptr;
CFaciesController *g_pController = nullptr;

void InitializeQt()
{
    if (g_pApp)
        return;
    // The application object keeps a reference to the count: it must outlive it.
    static int s_nArgc = 0;
    g_pApp = new QApplication(s_nArgc, nullptr);
}

void EmbedView(HWND parent)
{
    if (!g_pApp || g_pWinWidget)
        return;
    g_pWinWidget = new QWinWidget(parent);
    g_pWinWidget->resize(1000, 800);
    auto *layout = new QHBoxLayout;
    g_pWinWidget->setLayout(layout);
    auto *view = new ViewWidget(nullptr);
    layout->addWidget(view, 0);
    g_pWinWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view->resize(g_pWinWidget->size());
    view->move(0, 0);
    g_pWinWidget->move(0, 0);
    g_pWinWidget->show();

    // A controller from an earlier embedding has lost its view and can no longer be
    // reached by the host.
    delete g_pController;
    g_pController = new CFaciesController(view);
}

void ResizeEmbedding(int width, int height)
{
    if (!g_pWinWidget)
        return;
    g_pWinWidget->setFixedSize(width, height);
    g_pWinWidget->move(0, 0);
}

void ShutdownQt()
{
    if (g_pWinWidget) {
        delete g_pWinWidget;
        g_pWinWidget = nullptr;
    }
    if (g_pApp) {
        delete g_pApp;
        g_pApp = nullptr;
    }
}

bool ShowAbout(HWND parent)
{
    if (!g_pApp)
        return false;
    QWinWidget anchor(parent);
    anchor.showCentered();
    QMessageBox::about(&anchor, QStringLiteral("About Tarvel Facies"),
                       QStringLiteral("Tarvel Facies Version 1.0\n"
                                      "Outlines of sedimentary facies on surface grids."));
    return true;
}
