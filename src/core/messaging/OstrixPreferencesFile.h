// Where the configuration application's preferences live and how the agent reads them: a fresh
// read of the whole INI file at every call, so the agent sees what the application last synced.
// Writing belongs to the profile store; nothing here writes.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace OstrixPreferencesFile {

// $XDG_CONFIG_HOME/com.brafo.OstrixOption.conf (default ~/.config/...).
QString path();

// The file's top-level entries and groups ("LinkApp/Profile_0" stays a "LinkApp" map entry);
// nullopt when the file is missing or cannot be read as INI.
std::optional<QVariantMap> readAll(const QString &filePath = path());

} // namespace OstrixPreferencesFile
