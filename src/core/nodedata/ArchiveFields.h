// Optional-key reads for the keyed archives of the node data classes: a missing key takes the
// default (as a keyed archive answers for a key it does not hold), a key of the wrong type or
// out of range fails the whole archive.
#pragma once

#include "ZqArchive.h"

#include <QJsonObject>
#include <QString>

namespace ArchiveFields {

inline bool readInt(const QJsonObject &coder, const char *key, int &out)
{
    const QString name = QString::fromLatin1(key);
    if (!coder.contains(name))
        return true;
    const std::optional<int> value = ZqArchive::readInt<int>(coder, name);
    if (!value)
        return false;
    out = *value;
    return true;
}

inline bool readBool(const QJsonObject &coder, const char *key, bool &out)
{
    const QString name = QString::fromLatin1(key);
    if (!coder.contains(name))
        return true;
    const std::optional<bool> value = ZqArchive::readBool(coder, name);
    if (!value)
        return false;
    out = *value;
    return true;
}

inline bool readString(const QJsonObject &coder, const char *key, QString &out)
{
    const QString name = QString::fromLatin1(key);
    if (!coder.contains(name))
        return true;
    const std::optional<QString> value = ZqArchive::readString(coder, name);
    if (!value)
        return false;
    out = *value;
    return true;
}

} // namespace ArchiveFields
