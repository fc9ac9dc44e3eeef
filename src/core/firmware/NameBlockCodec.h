// The name block (report 6, 70 bytes) of a profile slot: an ASCII name of at most 65
// characters. Pure; the select-then-read transfer is OstrixActionFirmware's.
#pragma once

#include "FirmwareLayout.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace NameBlockCodec {

using NameBlock = std::array<std::uint8_t, FirmwareLayout::kNameBlockSize>;

// The block for `slot`, checksum included; nullopt when the name has no ASCII form or holds a
// control character (such a name is never sent). Longer names keep their first 65 characters.
std::optional<NameBlock> encode(int slot, const QString &name);

// The name read back: bytes 5-69 up to the first zero; a null QString when they are not ASCII.
QString decode(const NameBlock &block);

} // namespace NameBlockCodec
