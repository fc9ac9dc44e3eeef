// A deleted-then-replaced executable shows as "<path> (deleted)" in /proc; that still counts.
#include "ZqRunningPrograms.h"

#include "ZqActionProcesses.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace ZqRunningPrograms {

// Goes through the numeric folders of /proc and compares the executable of each process of this
// user with the resolved path, until one matches.
bool isRunning(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist; the path is then compared as
    // given.
    const QString wanted = canonical.isEmpty() ? path : canonical;
    const uid_t me = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        struct stat info {};
        // A process that ended since the listing fails stat() and is skipped.
        if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &info) != 0 || info.st_uid != me)
            continue;
        if (ZqAction::executableOfProcess(pid) == wanted)
            return true;
    }
    return false;
}

} // namespace ZqRunningPrograms
