// The agent's own settings: the configuration application it starts when asked to ("OptionPath";
// a command-line value wins) and whether it shows a tray icon ("TrayIcon", true unless set to
// false). Read from $XDG_CONFIG_HOME/com.brafo.OstrixDaemon.conf.
#pragma once

#include <QString>

namespace DaemonSettings {

QString filePath();
// The installed ostrix-option.
QString defaultOptionPath();
// The path in the settings file, or the default when the file has none.
QString optionPath();
bool trayIcon();

} // namespace DaemonSettings
