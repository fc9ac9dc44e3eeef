// Nothing here writes: the file is the user's (or the packager's) to edit.
#include "DaemonSettings.h"

#include "OstrixBuildConfig.h"

#include <QSettings>
#include <QStandardPaths>

namespace DaemonSettings {

// Locates the agent's settings file and reads single values from it. optionPath and trayIcon each
// open it for themselves and share no state, so they can be called in any order; a missing file
// gives the defaults.
QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/com.brafo.OstrixDaemon.conf");
}

QString defaultOptionPath()
{
    return QString::fromUtf8(OstrixBuild::installBinDir) + QStringLiteral("/ostrix-option");
}

QString optionPath()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    const QString path = settings.value(QStringLiteral("OptionPath")).toString();
    // An empty OptionPath counts as none.
    return path.isEmpty() ? defaultOptionPath() : path;
}

bool trayIcon()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("TrayIcon"), true).toBool();
}

} // namespace DaemonSettings
