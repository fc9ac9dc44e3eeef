// Profile files as found on disk: any bytes through the codec and through ProfileValue.
// Checks: the codec's image is a fixed point after one pass (decode, encode, decode, encode gives
// the same bytes), and a profile read, saved and read again has the same number, name, flags,
// application link and record.
#include "FuzzSupport.h"
#include "ProfileFileCodec.h"
#include "ProfileValue.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString home = OstrixFuzz::setUpProcess();
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const QByteArray once = ProfileFileCodec::encodeConfig(ProfileFileCodec::decodeConfig(input));
    OstrixFuzz::check(once.size() == ProfileFileLayout::kFileSize, "a profile file image has the file size");
    const QByteArray twice = ProfileFileCodec::encodeConfig(ProfileFileCodec::decodeConfig(once));
    OstrixFuzz::check(once == twice, "a profile file image decodes and encodes to itself");

    const QString path = home + QStringLiteral("/input.pro");
    const QString again = home + QStringLiteral("/again.pro");
    OstrixFuzz::writeFile(path, input);
    const std::unique_ptr<ProfileValue> read = ProfileValue::initWithPath(path);
    OstrixFuzz::check(read != nullptr, "any regular file reads as a profile");
    OstrixFuzz::check(read->saveToPath(again), "a profile read can be saved");
    const std::unique_ptr<ProfileValue> back = ProfileValue::initWithPath(again);
    OstrixFuzz::check(back != nullptr, "a saved profile reads back");
    OstrixFuzz::check(back->profileId == read->profileId, "profile number survives a save");
    // A field filled to its last byte has no room for the terminating zero: saving keeps the
    // longest whole-character prefix that leaves room for it.
    const bool nameKept = back->name == read->name
                          || (read->name.toUtf8().size() >= kStringFieldSize && read->name.startsWith(back->name));
    OstrixFuzz::check(nameKept, "profile name survives a save", read->name + " / " + back->name);
    OstrixFuzz::check(back->isDefault == read->isDefault && back->isActiveApp == read->isActiveApp,
                      "profile flags survive a save");
    const bool linkKept = back->activeAppPath == read->activeAppPath || read->activeAppPath.isEmpty()
                          || (read->activeAppPath.toUtf8().size() >= kStringFieldSize
                              && read->activeAppPath.startsWith(back->activeAppPath));
    OstrixFuzz::check(linkKept,
                      "application link survives a save", read->activeAppPath + " / " + back->activeAppPath);
    OstrixFuzz::check(ProfileFileCodec::encodeProfile(back->profileData) == ProfileFileCodec::encodeProfile(read->profileData),
                      "profile record survives a save", [&] { return OstrixFuzz::differences(ProfileFileCodec::encodeProfile(read->profileData),
                                                                                ProfileFileCodec::encodeProfile(back->profileData)); });
    return 0;
}
