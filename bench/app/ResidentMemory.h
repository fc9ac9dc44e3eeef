// The resident memory of another process, as the benches print it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// VmRSS of a process in MB (of 2^20 bytes), -1 when it cannot be read.
inline double residentMbOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}
