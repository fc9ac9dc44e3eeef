// Opening a path for a launch button: an executable file is started, a desktop file's Exec line
// is started (split into words, no shell), anything else opens in its default application.
// Nothing is started for a path that does not exist.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace DesktopProgramLauncher {

// The value of a key in a desktop file's [Desktop Entry] group; nullopt without it.
std::optional<QString> desktopEntryValue(const QString &desktopFilePath, const QString &key);

// The program and arguments of a desktop file's Exec, field codes removed; nullopt when the file
// has no usable Exec in its [Desktop Entry] group.
std::optional<QStringList> desktopFileCommand(const QString &desktopFilePath);

// True when something was started or handed to the default application.
bool openPath(const QString &path);

// Starts an executable file detached, in its own folder.
bool startExecutable(const QString &path);

} // namespace DesktopProgramLauncher
