// Archive files: bounded read, strict JSON parse, atomic write. Every refusal is logged with the
// path and the reason so a user knows which file was ignored.
#include "ZqActionArchive.h"

#include "ZqActionFiles.h"
#include "ZqAtomicWrite.h"
#include "ZqLogger.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace ZqAction {

// A failed write leaves any earlier archive as it was, because writeAtomically fills a temporary
// file and renames it over the target last.
bool saveArchive(const QJsonObject &coder, const QString &forPath)
{
    QString why;
    if (!writeAtomically(forPath, QJsonDocument(coder).toJson(QJsonDocument::Indented), &why)) {
        // One arg call with both values replaces the markers in a single pass, so a path
        // containing %2 stays intact.
        ZqLogger::getLogger().error(QStringLiteral("Cannot save \"%1\": %2").arg(forPath, why));
        return false;
    }
    return true;
}

std::optional<QJsonObject> loadArchive(const QString &forPath)
{
    const std::optional<QByteArray> bytes = readFileContents(forPath);
    if (!bytes) {
        // The empty result does not tell a missing file from an oversized or unreadable one, so
        // existence is looked up here; a missing file returns without a log line.
        const QFileInfo info(forPath);
        if (info.exists())
            ZqLogger::getLogger().warning(
                QStringLiteral("\"%1\" is not a readable file of at most %2 MiB; it is ignored.")
                    .arg(forPath)
                    .arg(kMaxReadFileSize / (1024 * 1024)));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    // A file holding [1, 2] parses without error but has no object at the top, so both tests are
    // needed.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        ZqLogger::getLogger().warning(
            QStringLiteral("\"%1\" is not a valid archive (%2); it is ignored.")
                .arg(forPath,
                     parseError.error != QJsonParseError::NoError
                         ? QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset)
                         : QStringLiteral("no JSON object at the top")));
        return std::nullopt;
    }
    return document.object();
}

// CopyObject calls this when the JSON loaded but initWithCoder refused it, a case loadArchive has
// not logged.
void reportArchiveRefused(const QString &forPath)
{
    ZqLogger::getLogger().warning(
        QStringLiteral("\"%1\" lacks keys or holds values of the wrong kind or range; it is ignored.")
            .arg(forPath));
}

// CopyObject passes typeid's name, which GCC and Clang give in mangled form.
void reportArchiveRefusedOwnCopy(const char *typeName)
{
    ZqLogger::getLogger().error(
        QStringLiteral("A %1 refused its own archive; copied it member by member instead.")
            .arg(QString::fromLatin1(typeName)));
}

} // namespace ZqAction
