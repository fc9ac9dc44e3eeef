/*
 * Reads and writes single settings in an INI file through QSettings. The readers of
 * OstrixPreferences each build a short-lived Reader, which looks up one key and passes the raw
 * value through boolValue, idValue or pathValue; these give nothing for an absent key. The writers
 * open their own QSettings, change their keys and end in finishWrite, which syncs and reports a
 * failure. Both sides build their key names from the prefixes below, so a changed prefix changes
 * what is read and what is written.
 */
#include "OstrixPreferences.h"

#include "OstrixActionSupportFolder.h"
#include "ZqLogger.h"

#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

// QSettings in INI format writes through a temporary file and a rename, under a lock file.
bool finishWrite(QSettings &settings, const QString &what)
{
    // setValue only changes the settings in memory; the status tells whether the file was written
    // only after this sync.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    ZqLogger::getLogger().error(
        QStringLiteral("Could not save the setting %1 to \"%2\"; check that the folder is "
                       "writable and the disk is not full.")
            .arg(what, settings.fileName()));
    return false;
}

// Compared as text, without regard to case or outer spaces. Anything else, such as "yes" or "2",
// counts as no value and not as false, so the caller's default applies.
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

namespace {

// "<prefix><a>" or "<prefix><a>_<b>", formatted in place: the readers look up one key per setting
// (the agent nearly two hundred at once), and a key built on the stack costs no allocation.
class NumberedKey {
public:
    // Slot 1 and button 4 give "Profile_1_4". The longest prefix has 25 characters and an int at
    // most 11, so the longest key is 25 + 11 + 1 + 11 = 48 of the 64 characters. The prefix is
    // copied without a bounds check, so a longer one may need a larger array.
    NumberedKey(std::string_view prefix, int a, std::optional<int> b = std::nullopt)
    {
        char *end = std::copy(prefix.begin(), prefix.end(), m_text.begin());
        end = std::to_chars(end, m_text.end(), a).ptr;
        if (b) {
            *end++ = '_';
            end = std::to_chars(end, m_text.end(), *b).ptr;
        }
        m_size = end - m_text.data();
    }
    // Points into this object, so it must not outlive it. A temporary key inside a lookup call
    // lives until that call has returned.
    QLatin1StringView view() const { return QLatin1StringView(m_text.data(), m_size); }
    QString text() const { return view().toString(); }

private:
    std::array<char, 64> m_text{};
    qsizetype m_size = 0;
};

// One prefix serves three kinds of setting: "Profile_2" is the profile number of slot 1,
// "Profile_2_0" the launch path of slot 2 and button 0, and "Profile_2" inside LinkApp the link
// path of slot 2.
constexpr std::string_view kProfilePrefix = "Profile_";
constexpr std::string_view kActivePrefix = "IsActive_Profile_";
// Inside the LinkApp group a key reads as "LinkApp/<key>".
constexpr std::string_view kLinkProfilePrefix = "LinkApp/Profile_";
constexpr std::string_view kLinkActivePrefix = "LinkApp/IsActive_Profile_";

} // namespace

QString OstrixPreferences::osdKey() { return QStringLiteral("OSDTag"); }
QString OstrixPreferences::slotProfileKey(int n) { return NumberedKey(kProfilePrefix, n).text(); }
QString OstrixPreferences::launchPathKey(int slot, int button) { return NumberedKey(kProfilePrefix, slot, button).text(); }
QString OstrixPreferences::linkAppGroup() { return QStringLiteral("LinkApp"); }
QString OstrixPreferences::linkPathKey(int slot) { return NumberedKey(kProfilePrefix, slot).text(); }
QString OstrixPreferences::linkActiveKey(int slot) { return NumberedKey(kActivePrefix, slot).text(); }

namespace {

// The whole text must be a number: "12" passes, "12abc" and an empty value give nothing. A
// negative number passes, so the caller has to check the range.
std::optional<qint64> idValue(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

// Keeps an absent key (null) apart from a key stored with an empty value (empty but not null).
QString pathValue(const QVariant &value)
{
    if (!value.isValid())
        return QString();
    QString path = value.toString();
    if (path.isNull())
        path = QLatin1String("");
    return path;
}

} // namespace

std::optional<bool> OstrixPreferences::osdTag() const { return Reader(m_path).osdTag(); }
std::optional<qint64> OstrixPreferences::slotProfileId(int n) const { return Reader(m_path).slotProfileId(n); }
QString OstrixPreferences::launchPath(int slot, int button) const { return Reader(m_path).launchPath(slot, button); }
QString OstrixPreferences::linkAppPath(int slot) const { return Reader(m_path).linkAppPath(slot); }
std::optional<bool> OstrixPreferences::linkAppIsActive(int slot) const { return Reader(m_path).linkAppIsActive(slot); }

OstrixPreferences::Reader::Reader(const QString &path)
    : m_settings(std::make_unique<const QSettings>(path, QSettings::IniFormat))
{
    // QSettings reads a file's sections when a key is first looked up, and finds a key in one
    // section only: beside a "[LinkApp/]" the keys of "[LinkApp]" read as absent, until any
    // write merges the two and they appear. Listing the groups reads every section now.
    m_settings->childGroups();
}

// Defaulted here because the header only forward-declares QSettings, and the unique_ptr needs the
// complete type to delete it.
OstrixPreferences::Reader::Reader(Reader &&) noexcept = default;
OstrixPreferences::Reader::~Reader() = default;

std::optional<bool> OstrixPreferences::Reader::osdTag() const { return boolValue(m_settings->value(osdKey())); }

std::optional<qint64> OstrixPreferences::Reader::slotProfileId(int n) const
{
    return idValue(m_settings->value(NumberedKey(kProfilePrefix, n).view()));
}

QString OstrixPreferences::Reader::launchPath(int slot, int button) const
{
    return pathValue(m_settings->value(NumberedKey(kProfilePrefix, slot, button).view()));
}

QString OstrixPreferences::Reader::linkAppPath(int slot) const
{
    return pathValue(m_settings->value(NumberedKey(kLinkProfilePrefix, slot).view()));
}

std::optional<bool> OstrixPreferences::Reader::linkAppIsActive(int slot) const
{
    return boolValue(m_settings->value(NumberedKey(kLinkActivePrefix, slot).view()));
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
    // Only a null path removes the key; an empty one is stored and reads back as empty, not as
    // absent.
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
    // The path and its switch are set before the one sync in finishWrite, so both go to the file
    // in the same write.
    settings.setValue(linkPathKey(slot), path.isNull() ? QStringLiteral("") : path);
    settings.setValue(linkActiveKey(slot), isActive);
    settings.endGroup();
    return finishWrite(settings, linkAppGroup() + QLatin1Char('/') + linkPathKey(slot));
}
