// The mouse's key tables as data: HID keyboard usages against Mac virtual key codes, the mouse's
// own codes for modifier keys, and the modifier bits of a keyboard-key button entry.
// Lookups over these tables live in OstrixActionKeys.h; Linux key codes in OstrixEvdevKeyTable.h.
#pragma once

#include <array>
#include <cstdint>

namespace OstrixAction {

struct UsageMacPair
{
    int usage;      // HID usage, keyboard/keypad page 0x07
    int macKeyCode; // Mac virtual key code
};

// Searched front to back, first match wins: key code 42 stands for both 0x31 and 0x32, and the
// key code of A (0) also sits beside 0x64, which therefore reads back as A's code.
inline constexpr std::array<UsageMacPair, 105> UsageID_MacVk{{
    {0x04, 0},   {0x05, 11},  {0x06, 8},   {0x07, 2},   {0x08, 14},  {0x09, 3},   {0x0A, 5},
    {0x0B, 4},   {0x0C, 34},  {0x0D, 38},  {0x0E, 40},  {0x0F, 37},  {0x10, 46},  {0x11, 45},
    {0x12, 31},  {0x13, 35},  {0x14, 12},  {0x15, 15},  {0x16, 1},   {0x17, 17},  {0x18, 32},
    {0x19, 9},   {0x1A, 13},  {0x1B, 7},   {0x1C, 16},  {0x1D, 6},   {0x1E, 18},  {0x1F, 19},
    {0x20, 20},  {0x21, 21},  {0x22, 23},  {0x23, 22},  {0x24, 26},  {0x25, 28},  {0x26, 25},
    {0x27, 29},  {0x28, 36},  {0x29, 53},  {0x2A, 51},  {0x2B, 48},  {0x2C, 49},  {0x2D, 27},
    {0x2E, 24},  {0x2F, 33},  {0x30, 30},  {0x31, 42},  {0x32, 42},  {0x33, 41},  {0x34, 39},
    {0x35, 50},  {0x36, 43},  {0x37, 47},  {0x38, 44},  {0x39, 57},  {0x3A, 122}, {0x3B, 120},
    {0x3C, 99},  {0x3D, 118}, {0x3E, 96},  {0x3F, 97},  {0x40, 98},  {0x41, 100}, {0x42, 101},
    {0x43, 109}, {0x44, 103}, {0x45, 111}, {0x46, 105}, {0x47, 107}, {0x48, 113}, {0x49, 114},
    {0x4A, 115}, {0x4B, 116}, {0x4C, 117}, {0x4D, 119}, {0x4E, 121}, {0x4F, 124}, {0x50, 123},
    {0x51, 125}, {0x52, 126}, {0x53, 71},  {0x54, 75},  {0x55, 67},  {0x56, 78},  {0x57, 69},
    {0x58, 76},  {0x59, 83},  {0x5A, 84},  {0x5B, 85},  {0x5C, 86},  {0x5D, 87},  {0x5E, 88},
    {0x5F, 89},  {0x60, 91},  {0x61, 92},  {0x62, 82},  {0x63, 65},  {0x64, 0},   {0x65, 110},
    {0xE0, 59},  {0xE1, 56},  {0xE2, 58},  {0xE3, 55},  {0xE4, 62},  {0xE5, 60},  {0xE6, 61},
}};

struct ModifierFWKeyCode
{
    int macKeyCode;
    int fwKeyCode; // the mouse's code for the key in macro steps and key lookups
};

// Consulted before UsageID_MacVk in both directions. Right Command has no code of its own.
inline constexpr std::array<ModifierFWKeyCode, 7> ModifierFWKeyCodes{{
    {59, 0x70}, // Control
    {56, 0x71}, // Shift
    {58, 0x72}, // Option
    {55, 0x73}, // Command
    {60, 0x75}, // right Shift
    {61, 0x76}, // right Option
    {62, 0x77}, // right Control
}};

struct ModifierBit
{
    int macKeyCode;
    std::uint8_t bit;
};

// A keyboard-key button holding a modifier stores it as a bit; left and right keys are written
// with the same low bit...
inline constexpr std::array<ModifierBit, 8> ModifierBitsWritten{{
    {55, 0x01}, {54, 0x01}, // Command, right Command
    {56, 0x02}, {60, 0x02}, // Shift, right Shift
    {58, 0x04}, {61, 0x04}, // Option, right Option
    {59, 0x08}, {62, 0x08}, // Control, right Control
}};

// ...while the high bits, which the host never writes, read back as the right-hand keys.
inline constexpr std::array<ModifierBit, 8> ModifierBitsRead{{
    {55, 0x01}, {56, 0x02}, {58, 0x04}, {59, 0x08},
    {54, 0x10}, {60, 0x20}, {61, 0x40}, {62, 0x80},
}};

} // namespace OstrixAction
