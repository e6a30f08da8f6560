#ifndef PENDROVA_API_QTHOST_H
#define PENDROVA_API_QTHOST_H

#include "platform/win32types.h"

class CFaciesController;
class QApplication;
class QWinWidget;

// The Qt side of the host interface: the application object's lifetime inside the
// host, the embedding widget with its view, the controller bound to that view, and
// the About box. All null while the library is loaded and Qt not started.
extern QApplication *g_pApp;                // owns, from InitializeQt to ShutdownQt,
                                            // unless it is the host's
extern QWinWidget *g_pWinWidget;            // owns, from EmbedView to ShutdownQt
extern CFaciesController *g_pController;    // owns, from the first EmbedView on

// Creates the application object once, or takes the one the host runs.
void InitializeQt();
// With an application object and no embedding widget yet: embeds a new view in the
// host's window and binds a new controller to it (the one it replaces, whose view
// is gone, is released).
void EmbedView(HWND parent);
// Fixed size at the top left corner of the host's window; without a widget, nothing.
void ResizeEmbedding(int width, int height);
// Deletes the embedding widget (the view with it), then the application object
// unless it is the host's. Inside an About box, ends the box first and finishes when
// ShowAbout returns.
void ShutdownQt();
// The modal About box over the host's window; false without an application object.
bool ShowAbout(HWND parent);

#endif
