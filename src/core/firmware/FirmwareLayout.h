// Where things sit in the mouse's long blocks (profile, name, macro) and which block or button
// slot a button uses. Numbers only; the codecs beside this file give them meaning.
#pragma once

#include <array>
#include <cstdint>

namespace FirmwareLayout {

inline constexpr int kButtonSlotCount = 19;

// Every long block the host writes: [0] report ID, [1] 0, [2] slot or block number, [3] checksum.
inline constexpr int kBlockNumberByte = 2;
inline constexpr int kBlockChecksumByte = 3;

// Profile block, report 5.
inline constexpr std::uint8_t kProfileReportId = 5;
inline constexpr int kProfileBlockSize = 154;
inline constexpr int kIntervalByte = 4;
inline constexpr int kLiftByte = 5;
inline constexpr int kDpiByte = 6;
inline constexpr int kDpiLevelsByte = 7;  // + 5n: Y code, X code, indicator red, green, blue
inline constexpr int kDpiLevelSlots = 7;  // room for seven levels, the host fills at most five
inline constexpr int kZonesByte = 42;     // + 4z: effect, red, green, blue
inline constexpr int kButtonsByte = 58;   // + 5k: function code, p1..p4
inline constexpr int kProfileChecksumFirst = 4;
inline constexpr int kProfileChecksumCount = 149; // bytes 4-152
inline constexpr std::uint8_t kLiftMark = 0x20;
inline constexpr std::uint8_t kZoneEffectNormal = 1;
inline constexpr std::uint8_t kZoneEffectBattle = 3;

// The button slots no button uses keep fixed entries.
struct FixedEntry {
    int buttonSlot;
    std::uint8_t code;
};
inline constexpr std::array<FixedEntry, 3> kFixedEntries{{{14, 0xFF}, {15, 0x0D}, {16, 0x12}}};

// Indicator colour of DPI levels 1-5, written beside each level's codes.
struct Rgb {
    std::uint8_t r, g, b;
};
inline constexpr std::array<Rgb, 5> Dpi_Led_color{{
    {255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 64, 0}, {255, 0, 255},
}};

// Name block, report 6.
inline constexpr std::uint8_t kNameReportId = 6;
inline constexpr int kNameBlockSize = 70;
inline constexpr int kNameLengthByte = 4;
inline constexpr int kNameTextByte = 5;
inline constexpr int kNameTextMax = 65;
inline constexpr int kNameChecksumFirst = 4;
inline constexpr int kNameChecksumCount = 65; // the length byte and the first 64 name bytes

// Macro block, report 4.
inline constexpr std::uint8_t kMacroReportId = 4;
inline constexpr int kMacroBlockSize = 2053;
inline constexpr std::uint8_t kMacroHeldMark = 0xB0; // byte 0 of a read block that holds a macro
inline constexpr int kRepeatTypeByte = 4;
inline constexpr int kRepeatCountByte = 5;
inline constexpr int kMacroFlagByte = 6;          // always 1
inline constexpr int kStepLengthByte = 7;         // 16 bits, little-endian
inline constexpr int kMacroNameLengthByte = 9;
inline constexpr int kMacroNameByte = 10;         // UTF-16LE, ASCII byte at even positions
inline constexpr int kMacroNameBytesMax = 42;     // 21 characters
inline constexpr int kStepsByte = 52;
inline constexpr int kStepAreaMax = 2000;
inline constexpr int kMacroChecksumFirst = 4;
inline constexpr int kMacroChecksumCount = 2048;  // bytes 4-2051
inline constexpr std::uint8_t kDelayMarker = 0x01;
inline constexpr std::uint8_t kReleaseBit = 0x80;
inline constexpr int kDelayMax = 0xFFFF;

// Button index 0-15 -> button slot 0-18: the last two buttons skip the three fixed slots.
constexpr int buttonSlot(int buttonIndex) { return buttonIndex <= 13 ? buttonIndex : buttonIndex + 3; }

// Macro block of a button in a profile slot: 19 blocks per slot, 0-189.
constexpr int macroBlockNumber(int slot, int buttonIndex)
{
    return kButtonSlotCount * slot + buttonSlot(buttonIndex);
}

} // namespace FirmwareLayout
