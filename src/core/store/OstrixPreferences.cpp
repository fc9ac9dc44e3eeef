#include "OstrixPreferences.h"

#include "OstrixActionSupportFolder.h"
#include "ZqLogger.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

// QSettings in INI format writes through a temporary file and a rename, under a lock file.
bool finishWrite(QSettings &settings, const QString &what)
{
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    ZqLogger::getLogger().error(
        QStringLiteral("Could not save the setting %1 to \"%2\"; check that the folder is "
                       "writable and the disk is not full.")
            .arg(what, settings.fileName()));
    return false;
}

std::optional<bool> boolValue(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace

QString OstrixPreferences::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + QLatin1String(OstrixAction::kBundleIdentifier)
        + QLatin1String(".conf");
}

QString OstrixPreferences::osdKey() { return QStringLiteral("OSDTag"); }
QString OstrixPreferences::slotProfileKey(int n) { return QStringLiteral("Profile_%1").arg(n); }
QString OstrixPreferences::launchPathKey(int slot, int button)
{
    return QStringLiteral("Profile_%1_%2").arg(slot).arg(button);
}
QString OstrixPreferences::linkAppGroup() { return QStringLiteral("LinkApp"); }
QString OstrixPreferences::linkPathKey(int slot) { return QStringLiteral("Profile_%1").arg(slot); }
QString OstrixPreferences::linkActiveKey(int slot)
{
    return QStringLiteral("IsActive_Profile_%1").arg(slot);
}

std::optional<bool> OstrixPreferences::osdTag() const
{
    const QSettings settings(m_path, QSettings::IniFormat);
    return boolValue(settings.value(osdKey()));
}

std::optional<qint64> OstrixPreferences::slotProfileId(int n) const
{
    const QSettings settings(m_path, QSettings::IniFormat);
    const QVariant value = settings.value(slotProfileKey(n));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

QString OstrixPreferences::launchPath(int slot, int button) const
{
    const QSettings settings(m_path, QSettings::IniFormat);
    const QVariant value = settings.value(launchPathKey(slot, button));
    if (!value.isValid())
        return QString();
    QString path = value.toString();
    if (path.isNull())
        path = QLatin1String("");
    return path;
}

QString OstrixPreferences::linkAppPath(int slot) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(linkAppGroup());
    const QVariant value = settings.value(linkPathKey(slot));
    if (!value.isValid())
        return QString();
    QString path = value.toString();
    if (path.isNull())
        path = QLatin1String("");
    return path;
}

std::optional<bool> OstrixPreferences::linkAppIsActive(int slot) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(linkAppGroup());
    return boolValue(settings.value(linkActiveKey(slot)));
}

bool OstrixPreferences::setOsdTag(bool on)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(osdKey(), on);
    return finishWrite(settings, osdKey());
}

bool OstrixPreferences::setSlotProfileId(int n, qint64 profileId)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(slotProfileKey(n), profileId);
    return finishWrite(settings, slotProfileKey(n));
}

bool OstrixPreferences::setLaunchPath(int slot, int button, const QString &path)
{
    QSettings settings(m_path, QSettings::IniFormat);
    if (path.isNull())
        settings.remove(launchPathKey(slot, button));
    else
        settings.setValue(launchPathKey(slot, button), path);
    return finishWrite(settings, launchPathKey(slot, button));
}

bool OstrixPreferences::setLinkApp(int slot, const QString &path, bool isActive)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(linkAppGroup());
    settings.setValue(linkPathKey(slot), path.isNull() ? QStringLiteral("") : path);
    settings.setValue(linkActiveKey(slot), isActive);
    settings.endGroup();
    return finishWrite(settings, linkAppGroup() + QLatin1Char('/') + linkPathKey(slot));
}
