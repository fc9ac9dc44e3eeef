// The profile records shared by every layer: one button, one colour, a whole profile and the
// record of a profile file. Plain data; their byte images are made by ProfileFileCodec.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kButtonCount = 16;
inline constexpr int kLedZoneCount = 4;
inline constexpr int kDpiLevelMax = 5;
inline constexpr int kSlotCount = 10;
inline constexpr int kStringFieldSize = 256;

// btnType values.
enum OstrixButtonType : std::uint32_t {
    kBtnTypeDefault = 1,
    kBtnTypeMacro = 2,
    kBtnTypeSingle = 3,
    kBtnTypeSensitivity = 4,
    kBtnTypeLaunch = 5,
    kBtnTypeDisabled = 6,
};

struct BTN_INFO {
    std::uint32_t FuncID = 0;
    std::uint32_t FuncTableId = 0;
    std::uint32_t btnType = 0;
    std::array<std::uint32_t, 4> KeyBit{};
    std::array<char, kStringFieldSize> app_path{};
    std::uint32_t MacroID = 0;

    bool operator==(const BTN_INFO &) const = default;
};

struct LightColorInfo {
    std::uint32_t cR = 0;
    std::uint32_t cG = 0;
    std::uint32_t cB = 0;

    bool operator==(const LightColorInfo &) const = default;
};

struct Ostrix_PROFILE {
    std::array<BTN_INFO, kButtonCount> btnInfo{};
    std::uint32_t modeType = 0;
    std::array<std::uint32_t, kLedZoneCount> islightOnArr{};
    std::array<LightColorInfo, kLedZoneCount> lightColorArr{};
    std::uint32_t dpiLevel = 0;
    std::uint32_t currSelectDPI = 0;
    std::array<std::uint32_t, kDpiLevelMax> xSensArr{};
    std::array<std::uint32_t, kDpiLevelMax> ySensArr{};
    std::uint32_t liftHeight = 0;
    std::uint32_t poRate = 0;

    bool operator==(const Ostrix_PROFILE &) const = default;
};

// The record of a profile file. Padding bytes of the file image are kept in `padding` so a
// record read from a file writes them back unchanged.
struct Ostrix_CONFIG {
    std::uint64_t profileId = 0;
    std::uint8_t isDefault = 0;
    std::array<char, kStringFieldSize> profileName{};
    Ostrix_PROFILE profile{};
    std::uint8_t isActiveApp = 0;
    std::array<char, kStringFieldSize> activeAppPath{};
    std::array<std::uint8_t, 3> paddingAfterName{};
    std::array<std::uint8_t, 7> paddingAtEnd{};

    bool operator==(const Ostrix_CONFIG &) const = default;
};
