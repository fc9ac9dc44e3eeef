// One stored profile: its number, name, application link and record, read from and written to
// a profile file. Knows nothing of the store's folder or naming rules.
#pragma once

#include "OstrixRecords.h"

#include <QString>
#include <memory>

class ProfileValue {
public:
    ProfileValue() = default; // every field zero or absent

    // A profile read from a profile file, or null when the path is absent or names no file.
    static std::unique_ptr<ProfileValue> initWithPath(const QString &path);

    // Writes the profile file atomically. Returns whether the file now holds this profile;
    // callers that do not care may ignore it.
    bool saveToPath(const QString &path);

    // Refreshes configPro from the properties and returns the file image saveToPath writes.
    QByteArray fileImage();

    void setProRate(int rate) { profileData.poRate = static_cast<std::uint32_t>(rate); }

    std::unique_ptr<ProfileValue> clone() const { return std::make_unique<ProfileValue>(*this); }

    qint64 profileId = 0;
    QString name;          // null when absent
    QString pathName;      // last path component of the file it was read from
    QString activeAppPath; // null when absent
    bool isDefault = false;
    bool isActiveApp = false;
    Ostrix_PROFILE profileData{};
    Ostrix_CONFIG configPro{};
};
