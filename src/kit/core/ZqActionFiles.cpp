// Bounded reads, mkpath and the resource copy. The copy never replaces an existing file: the
// user's edited copy in the support folder wins over the shipped one.
#include "ZqActionFiles.h"

#include "ZqAtomicWrite.h"
#include "ZqLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ZqAction {

std::optional<QByteArray> readFileContents(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty())
        return std::nullopt;
    // Checked before opening: a FIFO would block the only thread, a device never ends.
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    if (info.size() > maxBytes)
        return std::nullopt;

    QFile file(path);
    // Unbuffered: the bytes go straight into the result, not through a buffer of the device's.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    // Read what the file holds, not the limit: a read of the limit would allocate it whole. The
    // size may have changed since the check, so reading goes on, bounded, to notice growth.
    QByteArray bytes = file.read(std::min(info.size(), maxBytes) + 1);
    while (bytes.size() <= maxBytes && !file.atEnd() && file.error() == QFileDevice::NoError) {
        const QByteArray more = file.read(std::min<qint64>(maxBytes + 1 - bytes.size(), 1 << 16));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool creatDirectoryPro(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Callers ask before every file they touch; a folder that is there costs one look.
    if (QFileInfo(path).isDir())
        return true;
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

bool checkAddCopyFileFromResourceWithPath(const QString &folder, const QString &FileName)
{
    if (folder.isEmpty() || FileName.isEmpty() || FileName.contains(QLatin1Char('/'))
        || FileName == QLatin1String(".") || FileName == QLatin1String("..")) {
        ZqLogger::getLogger().warning(
            QStringLiteral("Cannot install \"%1\" into \"%2\": not a plain file name in a folder.")
                .arg(FileName, folder));
        return false;
    }

    const QString target = folder + QLatin1Char('/') + FileName;
    const QFileInfo existing(target);
    if (existing.isFile())
        return true;
    if (existing.exists()) {
        ZqLogger::getLogger().warning(
            QStringLiteral("\"%1\" exists but is not a file; remove it so the default can be installed.")
                .arg(target));
        return false;
    }

    const QString resource = QStringLiteral(":/ostrix/") + FileName;
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        ZqLogger::getLogger().warning(
            QStringLiteral("The program carries no resource \"%1\"; \"%2\" was not installed.")
                .arg(FileName, target));
        return false;
    }
    const QByteArray bytes = source.readAll();

    if (!creatDirectoryPro(folder)) {
        ZqLogger::getLogger().error(
            QStringLiteral("Cannot create the folder \"%1\"; check its parent's permissions.").arg(folder));
        return false;
    }
    QString why;
    if (!writeAtomically(target, bytes, &why)) {
        ZqLogger::getLogger().error(
            QStringLiteral("Cannot write \"%1\": %2").arg(target, why));
        return false;
    }
    // Resources are read-only; the installed copy is the user's to edit.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return QFileInfo(target).isFile();
}

} // namespace ZqAction
