#ifndef PENDROVA_PLATFORM_FILENAMEBYTES_H
#define PENDROVA_PLATFORM_FILENAMEBYTES_H

#include <QByteArray>
#include <QString>

// The 8-bit form of a path that the C run-time's fopen expects: GBK bytes on
// Windows (the hosts' code page), the platform's file-name encoding elsewhere.
QByteArray FileNameBytes(const QString &path);

// The same bytes for a NUL-terminated path that a host hands over in its local 8-bit
// encoding: GBK on Windows; elsewhere the host's bytes unchanged, since a file name
// there is bytes and need not be text in any encoding.
QByteArray HostFileNameBytes(const char *path);

#endif
