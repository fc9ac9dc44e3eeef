// The agent's own settings: the configuration application it starts when asked to. Read from
// $XDG_CONFIG_HOME/com.brafo.OstrixDaemon.conf, key "OptionPath"; a command-line value wins.
#pragma once

#include <QString>

namespace DaemonSettings {

QString filePath();
// The installed ostrix-option.
QString defaultOptionPath();
// The path in the settings file, or the default when the file has none.
QString optionPath();

} // namespace DaemonSettings
