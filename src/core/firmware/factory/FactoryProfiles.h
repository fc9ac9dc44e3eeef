// The ten factory profiles, one per firmware slot, as records: read from the readable source
// resources/profiles/factory-profiles.json, which is compiled in. The profile files made from
// them are tools/profilegen's; the mouse's blocks for them are the firmware codecs'.
#pragma once

#include "OstrixRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace FactoryProfiles {

struct FactoryProfile {
    int slot = 0;       // 0-9
    QString name;       // the name the slot carries ("Profile 1" ...)
    Ostrix_PROFILE profile{};
};

// "Profile#1.pro" ... "Profile#10.pro": the default profile file of slot 0-9.
QString fileNameOfSlot(int slot);

// Reads a source of the factory-profiles.json form: exactly ten profiles, slots 0-9 in order.
// nullopt with the first fault in `error` (which profile, which field) otherwise.
std::optional<std::vector<FactoryProfile>> parse(const QByteArray &json, QString *error = nullptr);

// The compiled-in source as it stands.
QByteArray compiledSource();

// The ten factory profiles, slot 0 first. The build fails when the source does not parse (the
// generator of the profile files reads it), so this is never empty in a built program.
const std::vector<FactoryProfile> &factoryProfiles();

} // namespace FactoryProfiles
