// Nothing here writes: the file is the user's (or the packager's) to edit.
#include "DaemonSettings.h"

#include "OstrixBuildConfig.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace DaemonSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/com.brafo.OstrixDaemon.conf");
}

QString defaultOptionPath()
{
    // The application installed beside the agent, wherever the suite was installed or unpacked;
    // the configured place otherwise.
    if (QCoreApplication::instance()) {
        const QFileInfo beside(QCoreApplication::applicationDirPath() + QStringLiteral("/ostrix-option"));
        if (beside.isExecutable())
            return beside.filePath();
    }
    return QString::fromUtf8(OstrixBuild::installBinDir) + QStringLiteral("/ostrix-option");
}

QString optionPath()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    const QString path = settings.value(QStringLiteral("OptionPath")).toString();
    return path.isEmpty() ? defaultOptionPath() : path;
}

bool trayIcon()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("TrayIcon"), true).toBool();
}

} // namespace DaemonSettings
