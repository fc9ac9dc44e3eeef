// Translation between Mac virtual key codes (what records and macros hold) and the mouse's key
// codes and modifier bits. Pure lookups over OstrixKeyTables.h; 0 means "no such key".
#pragma once

#include "OstrixKeyTables.h"

#include <cstdint>

namespace OstrixAction {

// The mouse's code for a key: its modifier code, else the usage of the first pair with this
// key code, else 0.
constexpr int GetFWKeyCode(int macKeyCode)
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
constexpr int GetKeyCodeByFW(int fwKeyCode)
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
constexpr std::uint8_t getFWKeyCodeFlag(int macKeyCode)
{
    for (const auto &modifier : ModifierBitsWritten)
        if (modifier.macKeyCode == macKeyCode)
            return modifier.bit;
    return 0;
}

// The Mac key code of a single modifier bit; 0 for no bit, several bits or out-of-range values.
constexpr std::uint8_t getKeyCodeFlagByFW(int bits)
{
    for (const auto &modifier : ModifierBitsRead)
        if (modifier.bit == bits)
            return static_cast<std::uint8_t>(modifier.macKeyCode);
    return 0;
}

} // namespace OstrixAction
