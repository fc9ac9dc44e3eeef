#include "CtlFiles.h"

#include "ProfileFileKind.h"
#include "StoredProfileFile.h"
#include "ZqAtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace CtlFiles {

namespace {
// The largest profile file: the record and a name trailer of the store's limit.
constexpr qint64 kMaxProfileFileBytes = 5264 + 12 + StoredProfileFile::kMaxTrailerNameBytes;
} // namespace

QString nameOf(const QString &path, bool output)
{
    if (isStream(path))
        return output ? QStringLiteral("standard output") : QStringLiteral("standard input");
    return path;
}

std::optional<QByteArray> read(const QString &path, qint64 maxBytes, QString *error)
{
    QFile file;
    if (isStream(path)) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot be read");
            return std::nullopt;
        }
    } else {
        const QFileInfo info(path);
        if (!info.exists()) {
            *error = QStringLiteral("no such file");
            return std::nullopt;
        }
        // A FIFO or a device could block or never end; a script that means one passes "-".
        if (!info.isFile()) {
            *error = QStringLiteral("is not a regular file");
            return std::nullopt;
        }
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot be read (%1)").arg(file.errorString());
            return std::nullopt;
        }
    }
    QByteArray bytes;
    while (bytes.size() <= maxBytes) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (bytes.size() > maxBytes) {
        *error = QStringLiteral("is larger than %1 bytes").arg(maxBytes);
        return std::nullopt;
    }
    return bytes;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    if (isStream(path)) {
        const bool ok = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout)
                            == static_cast<size_t>(bytes.size())
            && std::fflush(stdout) == 0;
        if (!ok && error)
            *error = QStringLiteral("standard output was closed");
        return ok;
    }
    return ZqAction::writeAtomically(path, bytes, error);
}

std::unique_ptr<ProfileValue> readProfile(const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes = read(path, kMaxProfileFileBytes, error);
    if (!bytes)
        return nullptr;
    if (const std::optional<QString> why = ProfileFileKind::whyNotAProfileFile(*bytes)) {
        *error = QStringLiteral("is not a profile file: it %1").arg(*why);
        return nullptr;
    }
    // The store's reader takes a path; the bytes already read go through a private copy, so a
    // stream is read once and a file that changes meanwhile is never half-taken.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("in.pro"));
    QString writeError;
    if (!folder.isValid() || !ZqAction::writeAtomically(copy, *bytes, &writeError)) {
        *error = QStringLiteral("could not be copied to a temporary folder (%1)").arg(writeError);
        return nullptr;
    }
    std::unique_ptr<ProfileValue> profile = StoredProfileFile::read(copy);
    if (!profile) {
        *error = QStringLiteral("cannot be read as a profile file");
        return nullptr;
    }
    profile->pathName = isStream(path) ? QString() : QFileInfo(path).fileName();
    return profile;
}

} // namespace CtlFiles
