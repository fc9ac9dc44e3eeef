// The JSON `ostrixctl pack` turns into a profile file: any bytes as the JSON text.
// Checks: JSON accepted is stored exactly: its profile shown as JSON and read again is the same
// profile, and the profile file written from it reads back as the same JSON; and what the record
// rules let through reaches the mouse as it is: the profile block written from it reads back
// with the same rate, lift height, LED mode, colours and DPI levels.
#include "FuzzSupport.h"
#include "ProfileBlockCodec.h"
#include "ProfileJson.h"
#include "ProfileRecordRules.h"
#include "ProfileValue.h"

#include <QJsonDocument>

#include <algorithm>
#include <cstdint>

namespace {

// A file has no absent text, only empty text: null strings of the JSON compare as "".
QJsonObject withEmptyTexts(QJsonObject object)
{
    for (const char *key : {"name", "activeAppPath"})
        if (object.value(QLatin1String(key)).isNull())
            object.insert(QLatin1String(key), QStringLiteral(""));
    return object;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString home = OstrixFuzz::setUpProcess();
    const ProfileJson::ParseResult parsed =
        ProfileJson::fromJsonText(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!parsed.profile) {
        OstrixFuzz::check(!parsed.error.isEmpty(), "a refusal says why");
        return 0;
    }
    const Ostrix_PROFILE &record = parsed.profile->profileData;
    OstrixFuzz::check(!ProfileRecordRules::checkProfile(record), "pack accepts only records the rules accept");
    Ostrix_PROFILE inMouse{};
    ProfileBlockCodec::decode(ProfileBlockCodec::encode(record, 0), inMouse);
    bool same = inMouse.poRate == record.poRate && inMouse.liftHeight == record.liftHeight && inMouse.modeType == record.modeType
                && inMouse.lightColorArr == record.lightColorArr
                && inMouse.dpiLevel == std::max<std::uint32_t>(1, record.dpiLevel) && inMouse.currSelectDPI == record.currSelectDPI;
    for (std::uint32_t n = 0; n < record.dpiLevel; ++n)
        same = same && inMouse.xSensArr[n] == record.xSensArr[n] && inMouse.ySensArr[n] == record.ySensArr[n];
    OstrixFuzz::check(same, "a record the rules accept reads back from the mouse as written");

    const QJsonObject shown = ProfileJson::toJson(*parsed.profile);
    const ProfileJson::ParseResult again = ProfileJson::fromJson(shown);
    OstrixFuzz::check(again.profile.has_value(), "JSON shown for an accepted profile is accepted", again.error);
    const QJsonObject shownAgain = ProfileJson::toJson(*again.profile);
    OstrixFuzz::check(shownAgain == shown, "an accepted profile shown and read again is the same profile",
                      [&] { return QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact)) + QStringLiteral("\n")
                          + QString::fromUtf8(QJsonDocument(shownAgain).toJson(QJsonDocument::Compact)); });

    const QString path = home + QStringLiteral("/packed.pro");
    ProfileValue profile = *parsed.profile;
    OstrixFuzz::check(profile.saveToPath(path), "an accepted profile can be written");
    const std::unique_ptr<ProfileValue> read = ProfileValue::initWithPath(path);
    OstrixFuzz::check(read != nullptr, "a packed file reads back");
    const QJsonObject fromFile = withEmptyTexts(ProfileJson::toJson(*read));
    OstrixFuzz::check(fromFile == withEmptyTexts(shown), "the profile file holds exactly what the JSON said",
                      [&] { return QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact)) + QStringLiteral("\n")
                          + QString::fromUtf8(QJsonDocument(fromFile).toJson(QJsonDocument::Compact)); });
    return 0;
}
