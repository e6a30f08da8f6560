#ifndef PENDROVA_PLATFORM_QWINWIDGET_H
#define PENDROVA_PLATFORM_QWINWIDGET_H

#include "platform/exportmacro.h"
#include "platform/win32types.h"

#include <QWidget>

class QWindow;

// A Qt widget that lives as the native child of a window that Qt did not make: the
// host's window. It has no Qt parent; its position is relative to the host's window
// and it goes, with its layout and child widgets, when it is deleted. With a null
// handle, or on a platform that cannot embed (offscreen), it is a top-level widget.
class PENDROVA_API QWinWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QWinWidget(HWND parentWindow, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QWinWidget() override;

    // The host's window given at construction (null for a top-level widget).
    HWND parentWindow() const { return m_hParent; }

    // Shows the widget as an empty anchor at the centre of the host's window (of the
    // screen without one), so that a dialog parented to it opens centred there. Over
    // a host's window the anchor becomes a top-level window kept above the host's.
    void showCentered();

private:
    HWND m_hParent;       // borrowed: the host's window, or null
    QWindow *m_pForeign;  // owns: Qt's wrapper of the host's window, or null
};

#endif
