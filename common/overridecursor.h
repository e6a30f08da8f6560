#ifndef PENDROVA_PLATFORM_OVERRIDECURSOR_H
#define PENDROVA_PLATFORM_OVERRIDECURSOR_H

#include <QCursor>
#include <QGuiApplication>

// Holds one entry of the application's override cursor stack for its scope, so
// every path restores exactly what it set; end a scope before a message box.
class COverrideCursor
{
public:
    explicit COverrideCursor(Qt::CursorShape shape)
    {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~COverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    COverrideCursor(const COverrideCursor &) = delete;
    COverrideCursor &operator=(const COverrideCursor &) = delete;
};

#endif
