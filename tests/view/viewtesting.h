#ifndef PENDROVA_TESTS_VIEW_VIEWTESTING_H
#define PENDROVA_TESTS_VIEW_VIEWTESTING_H

#include "view/viewwidget.h"

#include "tests/view/testgrids.h"

#include <QSize>
#include <QWidget>

// The plot's one colour map, or null when it holds none or something else.
inline QCPColorMap *colorMapOf(QCustomPlot &plot)
{
    return plot.plottableCount() == 1 ? qobject_cast<QCPColorMap *>(plot.plottable(0)) : nullptr;
}

// Puts a view of viewSize at the top left of window, shows the window at windowSize
// and lets the first layout pass run. The window owns the view.
inline ViewWidget *showView(QWidget &window, QSize windowSize, QSize viewSize)
{
    window.resize(windowSize);
    ViewWidget *view = new ViewWidget(&window);
    view->setGeometry(QRect(QPoint(0, 0), viewSize));
    window.show();
    settle();
    return view;
}

#endif
