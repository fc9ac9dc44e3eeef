// A process whose executable was replaced shows "<path> (deleted)"; the path still names it.
#include "ActiveApplicationPath.h"

#include <QFileInfo>

namespace ActiveApplicationPath {

namespace {
constexpr qsizetype maxPathLength = 4096;
}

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
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control)
            return refuse(QStringLiteral("The path holds control characters."));
    }
    if (!path.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("The path \"%1\" is not absolute; give the full path.").arg(path));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return refuse(QStringLiteral("No file exists at \"%1\".").arg(path));
    return info.canonicalFilePath();
}

} // namespace ActiveApplicationPath
