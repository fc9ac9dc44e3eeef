// Bounded reads, mkpath and the resource copy. The copy never replaces an existing file: the
// user's edited copy in the support folder wins over the shipped one.
#include "ZqActionFiles.h"

#include "ZqAtomicWrite.h"
#include "ZqLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size may have changed since the check; read one byte more to notice growth.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool creatDirectoryPro(const QString &path)
{
    if (path.isEmpty())
        return false;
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
