// The profile block (report 5, 154 bytes) of one slot: report rate, lift height, DPI levels,
// LED zones and the buttons' entries. Pure; macro blocks and transfers are elsewhere.
#pragma once

#include "ButtonEntryCodec.h"
#include "FirmwareLayout.h"
#include "OstrixRecords.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace ProfileBlockCodec {

using ProfileBlock = std::array<std::uint8_t, FirmwareLayout::kProfileBlockSize>;

// The block the host writes for `slot`, checksum included. `macroWritten` tells, for buttons
// whose function code is the macro code, whether their macro block was written; those that
// were not are stored as disabled buttons.
ProfileBlock encode(const Ostrix_PROFILE &profile, int slot,
                    const std::bitset<kButtonCount> &macroWritten = std::bitset<kButtonCount>().set());

// Fills from a block read back: rate, lift, levels, zones and all sixteen buttons. Fields the
// block does not carry (islightOnArr, the codes of unused levels, app_path ...) keep their value.
void decode(const ProfileBlock &block, Ostrix_PROFILE &profile,
            const ButtonEntryCodec::SingleMenuLookup &singleMenu = {});

// Report interval byte <-> poRate 0-3 (8, 4, 2, 1 ms).
std::uint8_t intervalOfRate(std::uint32_t poRate);
std::uint32_t rateOfInterval(std::uint8_t intervalByte);

} // namespace ProfileBlockCodec
