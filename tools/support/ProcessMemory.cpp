/*
 * Reads the resident page count, the second field of /proc/self/statm, and scales it by the page
 * size to MB: 25600 pages of 4096 bytes give 100.0; 0 when unreadable or off Linux.
 */
#include "ProcessMemory.h"

#include <QFile>
#include <QList>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

double residentMb()
{
#ifdef Q_OS_LINUX
    // "size resident shared text lib data dt", in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const double pages = fields.size() > 1 ? fields[1].toDouble() : 0;
    return pages * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}
