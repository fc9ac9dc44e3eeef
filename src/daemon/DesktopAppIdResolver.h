// From what a Wayland compositor says of a window (its app id) or what a link names (a desktop
// file) to the program that runs: the desktop entry of that id in the XDG applications folders
// (by file name, else by StartupWMClass), then the first word of its Exec found on PATH.
#pragma once

#include <QString>
#include <QStringList>

namespace DesktopAppIdResolver {

// $XDG_DATA_HOME/applications first, then each of $XDG_DATA_DIRS.
QStringList applicationFolders();

// The canonical path of the program the app id's desktop entry starts; else the program of that
// name on PATH; null when neither exists. Ids with path separators or control characters name
// nothing.
QString programForAppId(const QString &appId, const QStringList &folders = applicationFolders());

// The canonical path of the program a desktop file's Exec starts ("env VAR=x prog" gives prog);
// null when it has none that exists.
QString programOfDesktopFile(const QString &desktopFilePath);

} // namespace DesktopAppIdResolver
