/*
 * Encodes paths as file-name bytes; on Windows a host's local 8-bit path is decoded to a QString
 * first.
 */
#include "common/filenamebytes.h"

#include <QFile>
#include <QTextCodec>

QByteArray FileNameBytes(const QString &path)
{
#ifdef _WIN32
    if (QTextCodec *gbk = QTextCodec::codecForName("GBK"))
        return gbk->fromUnicode(path);
    // Reached only when Qt offers no GBK codec.
    return path.toLocal8Bit();
#else
    return QFile::encodeName(path);
#endif
}

QByteArray HostFileNameBytes(const char *path)
{
#ifdef _WIN32
    return FileNameBytes(QString::fromLocal8Bit(path));
#else
    return QByteArray(path);
#endif
}
