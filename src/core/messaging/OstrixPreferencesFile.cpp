// Reads the application's preferences through QSettings in INI form; a group becomes a map so
// callers treat "LinkApp" the same whether the store wrote it as a group or as one map value.
#include "OstrixPreferencesFile.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace OstrixPreferencesFile {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/com.brafo.OstrixOption.conf");
}

std::optional<QVariantMap> readAll(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    QSettings settings(filePath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    QVariantMap all;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            all.insert(key, settings.value(key));
            continue;
        }
        const QString group = key.left(slash);
        QVariantMap members = all.value(group).toMap();
        members.insert(key.mid(slash + 1), settings.value(key));
        all.insert(group, members);
    }
    return all;
}

} // namespace OstrixPreferencesFile
