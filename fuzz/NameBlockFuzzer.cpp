// Name blocks as a mouse could answer them: any 70 bytes.
// Checks: a name read back is ASCII of at most 65 characters, and encoding it for a slot and
// decoding again gives the same name; one holding control characters is never written.
#include "FuzzSupport.h"
#include "NameBlockCodec.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OstrixFuzz::setUpProcess();
    OstrixFuzz::FuzzReader reader(data, size);
    const int slot = reader.pick(10);
    NameBlockCodec::NameBlock block{};
    const QByteArray bytes = reader.rest();
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), block.size()), block.begin());

    const QString name = NameBlockCodec::decode(block);
    if (name.isNull())
        return 0;
    OstrixFuzz::check(name.size() <= FirmwareLayout::kNameTextMax, "a name read back has at most 65 characters", name);
    const std::optional<NameBlockCodec::NameBlock> encoded = NameBlockCodec::encode(slot, name);
    const bool control = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (control) {
        OstrixFuzz::check(!encoded.has_value(), "a name with control characters is never written", name);
        return 0;
    }
    OstrixFuzz::check(encoded.has_value(), "a name read back can be written again", name);
    OstrixFuzz::check(NameBlockCodec::decode(*encoded) == name, "a name block decoded, encoded and decoded again gives the same name",
                      name);
    return 0;
}
