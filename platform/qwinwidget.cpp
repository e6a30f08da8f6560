#include "platform/qwinwidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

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
    if (m_pForeign) {
        const QSize parentSize = m_pForeign->geometry().size();
        centre = QPoint(parentSize.width() / 2, parentSize.height() / 2);
    } else {
        QScreen *screen = QGuiApplication::primaryScreen();
        if (screen)
            centre = screen->availableGeometry().center();
    }
    // An empty widget is never mapped: it only gives a dialog its centre.
    setGeometry(QRect(centre, QSize(0, 0)));
    show();
}
