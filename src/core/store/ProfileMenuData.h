// One entry of the profile pop-up list: a stored profile's number and name, and the profile
// itself, kept alive by the entry even when the store drops it. Drawing is the list's job.
#pragma once

#include "ProfileValue.h"
#include "ZqMenuData.h"

#include <QString>

#include <memory>

class ProfileMenuData : public ZqMenuData {
public:
    ProfileMenuData() = default;
    // initWithProfileValue: the title is the profile's name. A null profile gives an empty entry.
    explicit ProfileMenuData(std::shared_ptr<ProfileValue> profile);
    static std::shared_ptr<ProfileMenuData> initWithProfileValue(std::shared_ptr<ProfileValue> profile);

    qint64 profileId = 0;
    QString profileName;
    std::shared_ptr<ProfileValue> profileData;
};
