#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Kibibytes of a "VmHWM:" (peak) or "VmRSS:" (now) line of /proc/self/status; -1 when the
// line is not there.
inline long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted(key);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}
