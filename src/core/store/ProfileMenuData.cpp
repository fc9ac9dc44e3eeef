/*
 * Copies the number and name once, so later changes to the shared profile do not reach them.
 */
#include "ProfileMenuData.h"

ProfileMenuData::ProfileMenuData(std::shared_ptr<ProfileValue> profile)
    : profileData(std::move(profile))
{
    // The move above emptied the parameter, so the member is tested.
    if (!profileData)
        return;
    profileId = profileData->profileId;
    profileName = profileData->name;
    titleStr = profileData->name;
}

std::shared_ptr<ProfileMenuData> ProfileMenuData::initWithProfileValue(std::shared_ptr<ProfileValue> profile)
{
    return std::make_shared<ProfileMenuData>(std::move(profile));
}
