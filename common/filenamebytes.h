#ifndef PENDROVA_PLATFORM_FILENAMEBYTES_H
#define PENDROVA_PLATFORM_FILENAMEBYTES_H

#include <QByteArray>
#include <QString>

// The 8-bit form of a path that the C run-time's fopen expects: GBK bytes on
// Windows (the hosts' code page), the platform's file-name encoding elsewhere.
QByteArray FileNameBytes(const QString &path);

#endif
