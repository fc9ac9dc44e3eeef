/*
 * Turns a process ID into its executable's path through the /proc link; the path may name a file
 * since deleted or replaced.
 */
#include "ZqActionProcesses.h"

#include <QFileInfo>

namespace ZqAction {

QString executableOfProcess(qint64 pid)
{
    if (pid <= 0)
        return QString();
    QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (target.isEmpty())
        return QString();
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

} // namespace ZqAction
