// Writes of single settings into the profile running in the mouse (one button, the LED colours
// and mode, the DPI levels with the lift height, the report rate) from currSetProfile, and the
// caption text of a button. Whole-slot transfers are OstrixActionFirmware's.
#pragma once

#include "OstrixRecords.h"

#include <QString>
#include <cstdint>

namespace OstrixAction {

// Page offsets of the live setting command (profile block byte - 4).
inline constexpr std::uint8_t kLiveIntervalOffset = 0;
inline constexpr std::uint8_t kLiveLiftOffset = 1;
inline constexpr std::uint8_t kLiveDpiOffset = 2;
inline constexpr std::uint8_t kLiveLevelYOffset = 3;     // + 5n
inline constexpr std::uint8_t kLiveLevelXOffset = 4;     // + 5n
inline constexpr std::uint8_t kLiveZoneEffectOffset = 0x26; // + 4z; red, green, blue follow

// Writes button index (0-15) of the running profile as r. A macro button first writes its
// macro into the store's current slot (through currFWProfile, a copy of currSetProfile with r
// in place); when that fails the button is sent disabled.
void setBtnInfoToDevicePro(int index, BTN_INFO BtnInfo);
// Fills bytes 3-7 of an 8-byte command with the button's entry.
void setBtnInfoDataPro(std::uint8_t *command, BTN_INFO BtnInfo);

// The four zone colours of currSetProfile, then the end of the lighting update (13 commands).
void setColorToDevice2();
// The five levels' X and Y codes, level count and active level, the active level again, the
// lift height twice over (14 commands).
void setSettingToDevice();
// The report interval of rate 0-3 (8, 4, 2, 1 ms), then one wait more.
void setRateToDevice(int rate);
// The LED effects of currSetProfile's modeType, then the end of the lighting update.
void setModelToDevice();

// The text shown for a button, or a null QString when there is none.
QString getBtnCaption(BTN_INFO btnInfo, int GetIndex);

} // namespace OstrixAction
