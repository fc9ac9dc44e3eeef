// Translation between Mac virtual key codes (what records and macros hold) and the mouse's key
// codes and modifier bits, over OstrixKeyTables.h; 0 means "no such key". Macro blocks look a
// key up for each of up to 2000 steps, so each direction is a 256-entry table built at compile
// time by scanning the arrays the way the rules below read.
#pragma once

#include "OstrixKeyTables.h"

#include <array>
#include <cstdint>

namespace OstrixAction {

namespace KeyScan {

// The mouse's code for a key: its modifier code, else the usage of the first pair with this
// key code, else 0.
constexpr int fwKeyCode(int macKeyCode)
{
    for (const auto &modifier : ModifierFWKeyCodes)
        if (modifier.macKeyCode == macKeyCode)
            return modifier.fwKeyCode;
    for (const auto &pair : UsageID_MacVk)
        if (pair.macKeyCode == macKeyCode)
            return pair.usage;
    return 0;
}

// The Mac key code for a mouse code: the modifier's key, else the key code of the first pair
// with this usage, else 0.
constexpr int keyCodeByFW(int fwKeyCode)
{
    for (const auto &modifier : ModifierFWKeyCodes)
        if (modifier.fwKeyCode == fwKeyCode)
            return modifier.macKeyCode;
    for (const auto &pair : UsageID_MacVk)
        if (pair.usage == fwKeyCode)
            return pair.macKeyCode;
    return 0;
}

// The modifier bit a button entry stores for this key; 0 for keys that are not modifiers.
constexpr int fwKeyCodeFlag(int macKeyCode)
{
    for (const auto &modifier : ModifierBitsWritten)
        if (modifier.macKeyCode == macKeyCode)
            return modifier.bit;
    return 0;
}

// The Mac key code of a single modifier bit; 0 for no bit, several bits or out-of-range values.
constexpr int keyCodeFlagByFW(int bits)
{
    for (const auto &modifier : ModifierBitsRead)
        if (modifier.bit == bits)
            return modifier.macKeyCode;
    return 0;
}

// Every code on either side of the arrays lies in 0..255, so a table of 256 answers every
// input and anything outside it is no key.
constexpr bool allCodesFitAByte()
{
    const auto fits = [](int code) { return code >= 0 && code <= 0xFF; };
    for (const auto &pair : UsageID_MacVk)
        if (!fits(pair.usage) || !fits(pair.macKeyCode))
            return false;
    for (const auto &modifier : ModifierFWKeyCodes)
        if (!fits(modifier.macKeyCode) || !fits(modifier.fwKeyCode))
            return false;
    for (const auto &modifier : ModifierBitsWritten)
        if (!fits(modifier.macKeyCode))
            return false;
    for (const auto &modifier : ModifierBitsRead)
        if (!fits(modifier.macKeyCode))
            return false;
    return true;
}
static_assert(allCodesFitAByte(), "the key tables index by one byte");

using Table = std::array<std::uint8_t, 256>;

template <typename Scan>
constexpr Table tableOf(Scan scan)
{
    Table table{};
    for (int code = 0; code < 256; ++code)
        table[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(scan(code));
    return table;
}

inline constexpr Table kFWKeyCodes = tableOf(fwKeyCode);
inline constexpr Table kKeyCodesByFW = tableOf(keyCodeByFW);
inline constexpr Table kFWKeyCodeFlags = tableOf(fwKeyCodeFlag);
inline constexpr Table kKeyCodeFlagsByFW = tableOf(keyCodeFlagByFW);

constexpr std::uint8_t look(const Table &table, int code)
{
    return code >= 0 && code <= 0xFF ? table[static_cast<std::size_t>(code)] : std::uint8_t{0};
}

} // namespace KeyScan

constexpr int GetFWKeyCode(int macKeyCode) { return KeyScan::look(KeyScan::kFWKeyCodes, macKeyCode); }
constexpr int GetKeyCodeByFW(int fwKeyCode) { return KeyScan::look(KeyScan::kKeyCodesByFW, fwKeyCode); }
constexpr std::uint8_t getFWKeyCodeFlag(int macKeyCode) { return KeyScan::look(KeyScan::kFWKeyCodeFlags, macKeyCode); }
constexpr std::uint8_t getKeyCodeFlagByFW(int bits) { return KeyScan::look(KeyScan::kKeyCodeFlagsByFW, bits); }

} // namespace OstrixAction
