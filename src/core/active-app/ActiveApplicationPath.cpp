// A process whose executable was replaced shows "<path> (deleted)"; the path still names it.
#include "ActiveApplicationPath.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ActiveApplicationPath {

namespace {
// Compared with QString::size, so it counts UTF-16 units, not encoded bytes; 4096 passes and 4097
// is refused.
constexpr qsizetype maxPathLength = 4096;
}

// Runs the checks on the text alone first and touches the file system only for a path that passed
// them. `why` is written on refusal only, so it keeps its earlier content on success.
std::optional<QString> validatedReportedPath(const QString &path, QString *why)
{
    auto refuse = [why](const QString &reason) -> std::optional<QString> {
        if (why != nullptr)
            *why = reason;
        return std::nullopt;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("The path is empty; give the active application's executable."));
    if (path.size() > maxPathLength)
        return refuse(QStringLiteral("The path is longer than %1 characters.").arg(maxPathLength));
    // Stands before the refusals that quote the path, so a line break or escape character never
    // gets into their sentences.
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control)
            return refuse(QStringLiteral("The path holds control characters."));
    }
    if (!path.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("The path \"%1\" is not absolute; give the full path.").arg(path));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return refuse(QStringLiteral("No file exists at \"%1\".").arg(path));
    // Symbolic links and ".." parts are resolved, so the result can differ from the path given,
    // and two names for one file compare equal.
    return info.canonicalFilePath();
}

// `otherUser` is written only once the process folder has been found, as true or false; the
// earlier refusals leave it alone, so the caller has to initialise it.
std::optional<QString> executableOfProcess(qint64 pid, uint uid, QString *why, bool *otherUser, const QString &procRoot)
{
    auto refuse = [why](const QString &reason) -> std::optional<QString> {
        if (why != nullptr)
            *why = reason;
        return std::nullopt;
    };
    // PID 0 names no process; numbers beyond the kernel's pid range cannot exist.
    if (pid <= 0 || pid > 4194304)
        return refuse(QStringLiteral("%1 is not a process number.").arg(pid));
    const QString folder = procRoot + QLatin1Char('/') + QString::number(pid);
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return refuse(QStringLiteral("No process %1 runs.").arg(pid));
    if (otherUser != nullptr)
        *otherUser = status.st_uid != uid;
    if (status.st_uid != uid)
        return refuse(QStringLiteral("Process %1 belongs to another user.").arg(pid));
    // Empty when the link is missing or may not be read.
    QString target = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
    if (target.isEmpty())
        return refuse(QStringLiteral("The executable of process %1 cannot be read.").arg(pid));
    // A process whose executable was replaced after it started.
    const QLatin1String deleted(" (deleted)");
    // The ending is cut only if no file bears the full name, so a program really called "app
    // (deleted)" keeps it. Otherwise "/opt/app (deleted)" loses 10 characters and becomes
    // "/opt/app", which must still pass the checks below.
    if (target.endsWith(deleted) && !QFileInfo::exists(target))
        target.chop(deleted.size());
    return validatedReportedPath(target, why);
}

} // namespace ActiveApplicationPath
