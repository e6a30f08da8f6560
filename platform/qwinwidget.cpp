#include "platform/qwinwidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#ifndef _WIN32
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#endif

// The host's window in screen coordinates, asked of the window system (Qt keeps no
// geometry for a window it did not make); empty when it cannot tell.
static QRect hostWindowRect(HWND window)
{
#ifdef _WIN32
    RECT r;
    if (!GetWindowRect(window, &r))
        return QRect();
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
#else
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QRect();
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QRect rect;
    if (!xcb_connection_has_error(connection)) {
        const auto id = static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(window));
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
        if (geometry) {
            xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0),
                nullptr);
            if (origin)
                rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
            std::free(origin);
            std::free(geometry);
        }
    }
    xcb_disconnect(connection);
    return rect;
#endif
}

QWinWidget::QWinWidget(HWND parentWindow, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), m_hParent(parentWindow), m_pForeign(nullptr)
{
    if (!m_hParent)
        return;
    // Null when the platform has no foreign windows: the widget stays top-level.
    m_pForeign = QWindow::fromWinId(reinterpret_cast<WId>(m_hParent));
    if (!m_pForeign)
        return;
    // Made now, so that every geometry given from here on is relative to the host.
    winId();
    windowHandle()->setParent(m_pForeign);
}

QWinWidget::~QWinWidget()
{
    if (!m_pForeign)
        return;
    // A QWindow deletes its child windows, and ours belongs to this widget: take it
    // out from under the wrapper (unmapped, so nothing flashes) before the wrapper
    // goes. The host's own window is left as it is.
    if (QWindow *own = windowHandle()) {
        hide();
        own->setParent(nullptr);
    }
    delete m_pForeign;
}

void QWinWidget::showCentered()
{
    QPoint centre;
    const QRect host = m_pForeign ? hostWindowRect(m_hParent) : QRect();
    if (host.isValid()) {
        // A dialog takes its position from its parent's window, which must be a
        // top-level one: the anchor leaves the host's window for a top-level of its
        // own, at the host's centre on the screen, that stays above the host.
        windowHandle()->setParent(nullptr);
        windowHandle()->setTransientParent(m_pForeign);
        centre = host.topLeft() + QPoint(host.width() / 2, host.height() / 2);
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        centre = screen->availableGeometry().center();
    }
    // An empty widget is never mapped: it only gives a dialog its centre.
    setGeometry(QRect(centre, QSize(0, 0)));
    show();
}
