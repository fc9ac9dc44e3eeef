// Profile blocks as a mouse could answer them: any 154 bytes decoded into a profile record.
// Checks: what the host writes is stable: a block read, written back for the same slot, read
// and written again gives the same block the second time as the first (the record carries the
// raw parameter bytes the mouse sent, so records themselves are compared only after that).
#include "FuzzSupport.h"
#include "ProfileBlockCodec.h"
#include "ProfileFileCodec.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OstrixFuzz::setUpProcess();
    OstrixFuzz::FuzzReader reader(data, size);
    const int slot = reader.pick(kSlotCount);
    ProfileBlockCodec::ProfileBlock block{};
    const QByteArray bytes = reader.rest();
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), block.size()), block.begin());

    Ostrix_PROFILE first{};
    ProfileBlockCodec::decode(block, first);
    const ProfileBlockCodec::ProfileBlock written = ProfileBlockCodec::encode(first, slot);
    Ostrix_PROFILE second{};
    ProfileBlockCodec::decode(written, second);
    const ProfileBlockCodec::ProfileBlock writtenAgain = ProfileBlockCodec::encode(second, slot);
    const auto bytesOf = [](const ProfileBlockCodec::ProfileBlock &b) {
        return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
    };
    OstrixFuzz::check(written == writtenAgain, "a profile block written, read and written again is the same block",
                      [&] { return OstrixFuzz::differences(bytesOf(written), bytesOf(writtenAgain)); });
    Ostrix_PROFILE third{};
    ProfileBlockCodec::decode(writtenAgain, third);
    OstrixFuzz::check(ProfileFileCodec::encodeProfile(second) == ProfileFileCodec::encodeProfile(third),
                      "a block the host wrote reads back as the same record",
                      [&] { return OstrixFuzz::differences(ProfileFileCodec::encodeProfile(second), ProfileFileCodec::encodeProfile(third)); });
    return 0;
}
