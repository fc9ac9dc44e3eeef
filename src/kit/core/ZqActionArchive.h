// Keyed archives on disk: an archivable object (ZqArchive.h) saved to a path as a JSON object,
// read back, or deep-copied through its archive. Unreadable or invalid files give nothing.
#pragma once

#include "ZqArchive.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <typeinfo>

namespace ZqAction {

// Writes the object as indented JSON, atomically. False (and a log line) on failure.
bool saveArchive(const QJsonObject &coder, const QString &forPath);

// The top-level JSON object of a regular file up to kMaxReadFileSize; nothing for a missing,
// unreadable, oversized, malformed or too deeply nested file, or one holding no object.
std::optional<QJsonObject> loadArchive(const QString &forPath);

// Log lines of the templates below.
void reportArchiveRefused(const QString &forPath);
void reportArchiveRefusedOwnCopy(const char *typeName);

template <ZqArchivable T>
bool SaveObject(const T &object, const QString &forPath)
{
    return saveArchive(object.encodeWithCoder(), forPath);
}

// Use as CopyObject<MacroInfo>(path).
template <ZqArchivable T>
std::optional<T> CopyObject(const QString &forPath)
{
    const std::optional<QJsonObject> coder = loadArchive(forPath);
    if (!coder)
        return std::nullopt;
    std::optional<T> object = T::initWithCoder(*coder);
    if (!object)
        reportArchiveRefused(forPath);
    return object;
}


// A copy made through the archive, so it shares nothing with copyDes. Should the class refuse
// its own archive (a bug in the class), the copy is its copy constructor's and a line is logged.
template <ZqArchivable T>
T CopyObject(const T &copyDes)
{
    std::optional<T> copy = T::initWithCoder(copyDes.encodeWithCoder());
    if (copy)
        return std::move(*copy);
    reportArchiveRefusedOwnCopy(typeid(T).name());
    return copyDes;
}

} // namespace ZqAction
