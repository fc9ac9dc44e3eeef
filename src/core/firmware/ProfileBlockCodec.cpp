// Profile block encoder and decoder.
#include "ProfileBlockCodec.h"

#include "OstrixActionChannel.h"

#include <algorithm>

namespace ProfileBlockCodec {

using namespace FirmwareLayout;

namespace {

// Turns a profile record into the fixed-size block and back. Encoding starts from a zeroed block,
// fills it group by group and computes the checksum last; decoding reads the same offsets into a
// record the caller supplies. The two directions must change together, because the byte order
// inside each group is spelled out separately in both.
std::uint8_t low(std::uint32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

constexpr std::size_t at(int offset) { return static_cast<std::size_t>(offset); }

} // namespace

// The interval is 2 to the power of (3 - poRate): poRate 0 gives 8, 1 gives 4, 3 gives 1.
std::uint8_t intervalOfRate(std::uint32_t poRate)
{
    // Rates above 3 have no interval of their own: they get 1 ms, the fastest the mouse knows.
    const std::uint32_t exponent = poRate >= 3 ? 0 : 3 - poRate;
    return static_cast<std::uint8_t>(1u << exponent);
}

std::uint32_t rateOfInterval(std::uint8_t intervalByte)
{
    // Only the low four bits count. Values between the powers of two round down, so 5 reads as
    // rate 1 just like 4, and 0 reads as rate 3.
    const unsigned v = intervalByte & 0x0F;
    if (v >= 8)
        return 0;
    if (v >= 4)
        return 1;
    if (v >= 2)
        return 2;
    return 3;
}

ProfileBlock encode(const Ostrix_PROFILE &profile, int slot, const std::bitset<kButtonCount> &macroWritten)
{
    ProfileBlock block{};
    block[0] = kProfileReportId;
    block[at(kBlockNumberByte)] = static_cast<std::uint8_t>(slot);
    block[at(kIntervalByte)] = intervalOfRate(profile.poRate);
    block[at(kLiftByte)] = low(profile.liftHeight | kLiftMark);
    // The level count goes in the high four bits, the selected index in the low four: 4 levels
    // with index 2 give 0x42.
    block[at(kDpiByte)] = low(profile.dpiLevel * 16 + profile.currSelectDPI);

    const std::uint32_t levels = std::min<std::uint32_t>(profile.dpiLevel, kDpiLevelMax);
    for (std::uint32_t n = 0; n < levels; ++n) {
        const std::size_t base = at(kDpiLevelsByte) + 5 * n;
        // Y comes before X here; decode relies on the same order.
        block[base] = low(profile.ySensArr[n]);
        block[base + 1] = low(profile.xSensArr[n]);
        block[base + 2] = Dpi_Led_color[n].r;
        block[base + 3] = Dpi_Led_color[n].g;
        block[base + 4] = Dpi_Led_color[n].b;
    }

    const std::uint8_t effect = profile.modeType == 1 ? kZoneEffectBattle : kZoneEffectNormal;
    // The record has one mode but the block has an effect byte per zone, so it is repeated; decode
    // takes it from the first zone.
    for (std::size_t z = 0; z < kLedZoneCount; ++z) {
        const std::size_t base = at(kZonesByte) + 4 * z;
        block[base] = effect;
        block[base + 1] = low(profile.lightColorArr[z].cR);
        block[base + 2] = low(profile.lightColorArr[z].cG);
        block[base + 3] = low(profile.lightColorArr[z].cB);
    }

    for (int i = 0; i < kButtonCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const ButtonEntryCodec::ButtonEntry entry = ButtonEntryCodec::encode(profile.btnInfo[index], macroWritten[index]);
        std::copy(entry.begin(), entry.end(), block.begin() + kButtonsByte + 5 * buttonSlot(i));
    }
    for (const FixedEntry &fixed : kFixedEntries)
        block[at(kButtonsByte + 5 * fixed.buttonSlot)] = fixed.code;

    // Must stay last, since it sums up bytes filled in above.
    block[at(kBlockChecksumByte)] = GetChecksum(block.data() + kProfileChecksumFirst, kProfileChecksumCount);
    return block;
}

void decode(const ProfileBlock &block, Ostrix_PROFILE &profile, const ButtonEntryCodec::SingleMenuLookup &singleMenu)
{
    profile.poRate = rateOfInterval(block[at(kIntervalByte)]);
    profile.liftHeight = block[at(kLiftByte)] & 0x1Fu;
    const std::uint8_t dpi = block[at(kDpiByte)];
    profile.currSelectDPI = dpi & 0x0Fu;
    // A count of 0 becomes 1, and a count above the maximum is cut so that the loop below stays
    // inside the level arrays.
    profile.dpiLevel = std::clamp<std::uint32_t>(dpi >> 4, 1, kDpiLevelMax);

    for (std::uint32_t n = 0; n < profile.dpiLevel; ++n) {
        const std::size_t base = at(kDpiLevelsByte) + 5 * n;
        profile.ySensArr[n] = block[base];
        profile.xSensArr[n] = block[base + 1];
    }

    for (std::size_t z = 0; z < kLedZoneCount; ++z) {
        const std::size_t base = at(kZonesByte) + 4 * z;
        profile.lightColorArr[z] = {block[base + 1], block[base + 2], block[base + 3]};
    }
    profile.modeType = block[at(kZonesByte)] == kZoneEffectBattle ? 1 : 0;

    for (int i = 0; i < kButtonCount; ++i) {
        ButtonEntryCodec::ButtonEntry entry{};
        std::copy_n(block.begin() + kButtonsByte + 5 * buttonSlot(i), entry.size(), entry.begin());
        ButtonEntryCodec::decode(entry, profile.btnInfo[static_cast<std::size_t>(i)], singleMenu);
    }
}

} // namespace ProfileBlockCodec
