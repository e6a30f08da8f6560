#include "api/qthost.h"

#include "api/faciescontroller.h"
#include "platform/qwinwidget.h"
#include "view/viewwidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSizePolicy>

#include <algorithm>
#include <vector>

QApplication *g_pApp = nullptr;
QWinWidget *g_pWinWidget = nullptr;
CFaciesController *g_pController = nullptr;

// The About boxes' anchors, innermost last, while their modal loops run; and
// whether a shutdown asked for inside them waits for the outermost to return.
static std::vector<QWinWidget *> s_aboutAnchors;
static bool s_bShutdownPending = false;
// Whether g_pApp is the library's own, or the host's.
static bool s_bOwnsApp = false;

void InitializeQt()
{
    // Asked inside an About box after a shutdown there: the application stays.
    s_bShutdownPending = false;
    if (g_pApp)
        return;
    if (QCoreApplication *running = QCoreApplication::instance()) {
        // The host runs Qt itself: its application serves, and stays the host's.
        // One without widgets cannot carry the view, and there can be no second.
        g_pApp = qobject_cast<QApplication *>(running);
        s_bOwnsApp = false;
        return;
    }
    // The application object keeps a reference to the count: it must outlive it.
    static int s_nArgc = 0;
    g_pApp = new QApplication(s_nArgc, nullptr);
    s_bOwnsApp = true;
}

void EmbedView(HWND parent)
{
    if (!g_pApp || g_pWinWidget || s_bShutdownPending)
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

// The largest embedding on each side: twice the virtual desktop, and never less
// than 2048 pixels. Any window the host can have fits; what goes beyond it would only
// cost memory (the view and its buffers grow with the area).
static QSize maxEmbeddingSize()
{
    QSize desktop;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualSize();
    return QSize(std::max(2048, 2 * desktop.width()), std::max(2048, 2 * desktop.height()));
}

void ResizeEmbedding(int width, int height)
{
    if (!g_pWinWidget)
        return;
    const QSize bound = maxEmbeddingSize();
    g_pWinWidget->setFixedSize(std::clamp(width, 0, bound.width()),
                               std::clamp(height, 0, bound.height()));
    g_pWinWidget->move(0, 0);
}

void ShutdownQt()
{
    if (!s_aboutAnchors.empty()) {
        // The application cannot go from inside a modal loop it runs: the view goes
        // now, the boxes end, and ShowAbout finishes the shutdown once they are done.
        delete g_pWinWidget;
        g_pWinWidget = nullptr;
        for (QWinWidget *anchor : s_aboutAnchors) {
            for (QMessageBox *box : anchor->findChildren<QMessageBox *>())
                box->done(QMessageBox::Ok);
        }
        s_bShutdownPending = true;
        return;
    }
    if (g_pWinWidget) {
        delete g_pWinWidget;
        g_pWinWidget = nullptr;
    }
    if (g_pApp) {
        if (s_bOwnsApp)
            delete g_pApp;
        g_pApp = nullptr;
    }
}

bool ShowAbout(HWND parent)
{
    if (!g_pApp || s_bShutdownPending)
        return false;
    {
        QWinWidget anchor(parent);
        anchor.showCentered();
        s_aboutAnchors.push_back(&anchor);
        struct Pop {
            ~Pop() { s_aboutAnchors.pop_back(); }
        } pop;
        QMessageBox::about(&anchor, QStringLiteral("About Tarvel Facies"),
                           QStringLiteral("Tarvel Facies Version 1.0\n"
                                          "Outlines of sedimentary facies on surface grids."));
    }
    if (s_bShutdownPending && s_aboutAnchors.empty()) {
        s_bShutdownPending = false;
        ShutdownQt();
    }
    return true;
}
