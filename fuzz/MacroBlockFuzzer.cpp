// Macro blocks as a mouse could answer them: any 2053 bytes (a leading byte picks the block
// number and whether the held mark is forced, so the decoder's inner paths are reached).
// Checks: a macro decoded, encoded and decoded again has the same repeat mode, name and steps,
// and none of its steps is lost or reported, since what was read fitted the step area and
// every step read is one the block can carry.
#include "FuzzSupport.h"
#include "MacroBlockCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

QString describe(const MacroBlockCodec::MacroBlockContent &content)
{
    QString text = QStringLiteral("type %1 count %2 name '%3' steps").arg(content.repeatType).arg(content.repeatCount).arg(content.name);
    for (const auto &step : content.steps)
        text += QStringLiteral(" %1/%2/%3").arg(step.keyCode).arg(step.keyFlag).arg(step.delay);
    return text;
}

// Up to 2000 steps of three whole numbers each: one comparison of their bytes.
bool sameSteps(const std::vector<MacroBlockCodec::MacroStep> &a, const std::vector<MacroBlockCodec::MacroStep> &b)
{
    static_assert(std::has_unique_object_representations_v<MacroBlockCodec::MacroStep>, "equal steps have equal bytes");
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OstrixFuzz::setUpProcess();
    if (size == 0)
        return 0;
    const std::uint8_t head = data[0];
    const int blockNumber = head % 190;
    MacroBlockCodec::MacroBlock block{};
    std::copy_n(data + 1, std::min(size - 1, block.size()), block.begin());
    if (head & 0x80)
        block[0] = FirmwareLayout::kMacroHeldMark;

    const std::optional<MacroBlockCodec::MacroBlockContent> first = MacroBlockCodec::decode(block);
    if (!first)
        return 0;
    const MacroBlockCodec::EncodedMacro encoded = MacroBlockCodec::encode(blockNumber, *first);
    OstrixFuzz::check(!encoded.isCut(), "a macro read back fits the step area when written again", [&] { return describe(*first); });
    OstrixFuzz::check(encoded.issues.empty(), "every step read back can be written again as it is", [&] { return describe(*first); });
    // The block as the mouse would give it back: a read block carries the held mark.
    MacroBlockCodec::MacroBlock readBack = encoded.block;
    readBack[0] = FirmwareLayout::kMacroHeldMark;
    const std::optional<MacroBlockCodec::MacroBlockContent> second = MacroBlockCodec::decode(readBack);
    OstrixFuzz::check(second.has_value(), "a macro written decodes again", [&] { return describe(*first); });
    OstrixFuzz::check(sameSteps(second->steps, first->steps), "a macro block decoded, encoded and decoded again gives the same steps",
                      [&] { return describe(*first) + QStringLiteral("\n") + describe(*second); });
    OstrixFuzz::check(second->repeatType == first->repeatType && second->repeatCount == first->repeatCount,
                      "the repeat mode survives", [&] { return describe(*first) + QStringLiteral("\n") + describe(*second); });
    // Names the block does not carry (control characters, the generated prefix) read back empty.
    const bool sameName = second->name == first->name
                          || (!MacroBlockCodec::isNameWritten(first->name) && second->name.isEmpty());
    OstrixFuzz::check(sameName, "the macro name survives", [&] { return describe(*first) + QStringLiteral("\n") + describe(*second); });
    return 0;
}
