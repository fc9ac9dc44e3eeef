// The 5-byte entry a button assignment becomes in the mouse (function code and four parameter
// bytes), and the record rebuilt from such an entry. Pure: the catalog lookup that names a
// mouse function is handed in, and macro blocks are not touched here.
#pragma once

#include "OstrixRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace ButtonEntryCodec {

using ButtonEntry = std::array<std::uint8_t, 5>;

// The "SingleMenu" functionID of a mouse function (table code and four parameters in the record;
// FuncID is not compared), or nullopt when the catalog has none.
using SingleMenuLookup = std::function<std::optional<int>(const BTN_INFO &)>;

// Function codes the host gives a meaning to.
inline constexpr std::uint8_t kCodeKeyboardKey = 0x02;
inline constexpr std::uint8_t kCodeMouseButton = 0x01;
inline constexpr std::uint8_t kCodeMacro = 0x06;
inline constexpr std::uint8_t kCodeLaunch = 0x0F;
inline constexpr std::uint8_t kCodeDisabled = 0xFF;
inline constexpr std::uint32_t kArrowRight = 0xF1; // mouse function written as Control + Right
inline constexpr std::uint32_t kArrowLeft = 0xF2;  // and Control + Left

// Sensitivity function codes, in the order of their FuncID 1-5.
inline constexpr std::array<std::uint8_t, 5> kSensitivityCodes{0x10, 0x09, 0x0A, 0x0B, 0x15};

// The entry of the profile block. A macro button whose macro could not be written
// (macroWritten false) becomes a disabled button with zero parameters.
ButtonEntry encode(const BTN_INFO &button, bool macroWritten = true);

// The entry of the live single-button command: as encode(), except that in the arrow cases and
// for a failed macro the last two bytes carry KeyBit[2] and KeyBit[3].
ButtonEntry encodeLive(const BTN_INFO &button, bool macroWritten = true);

// The record an entry read from the mouse stands for. Fields the entry does not decide
// (app_path, and MacroID for the kinds that leave it) keep their value in `button`.
void decode(const ButtonEntry &entry, BTN_INFO &button, const SingleMenuLookup &singleMenu = {});

// Decodes in place a record holding a raw entry: function code in FuncID, parameters in KeyBit.
void setFunIDAndBtnType(BTN_INFO &button, const SingleMenuLookup &singleMenu = {});

} // namespace ButtonEntryCodec
