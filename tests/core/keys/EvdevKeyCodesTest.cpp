// Linux key codes against Mac key codes, checked through the HID usage each physical key really
// has: evdev -> Mac -> mouse usage must name the same key, and every way back must return.
#include "OstrixActionEvdevKeys.h"
#include "OstrixActionKeys.h"
#include "OstrixEvdevKeyTable.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>
#include <set>

using namespace OstrixAction;

namespace {

// The HID keyboard usage of each key, in evdev order, written from the HID usage tables.
const std::map<int, int> hidUsageOfEvdev = {
    {KEY_ESC, 0x29},        {KEY_1, 0x1E},          {KEY_2, 0x1F},         {KEY_3, 0x20},
    {KEY_4, 0x21},          {KEY_5, 0x22},          {KEY_6, 0x23},         {KEY_7, 0x24},
    {KEY_8, 0x25},          {KEY_9, 0x26},          {KEY_0, 0x27},         {KEY_MINUS, 0x2D},
    {KEY_EQUAL, 0x2E},      {KEY_BACKSPACE, 0x2A},  {KEY_TAB, 0x2B},       {KEY_Q, 0x14},
    {KEY_W, 0x1A},          {KEY_E, 0x08},          {KEY_R, 0x15},         {KEY_T, 0x17},
    {KEY_Y, 0x1C},          {KEY_U, 0x18},          {KEY_I, 0x0C},         {KEY_O, 0x12},
    {KEY_P, 0x13},          {KEY_LEFTBRACE, 0x2F},  {KEY_RIGHTBRACE, 0x30}, {KEY_ENTER, 0x28},
    {KEY_LEFTCTRL, 0xE0},   {KEY_A, 0x04},          {KEY_S, 0x16},         {KEY_D, 0x07},
    {KEY_F, 0x09},          {KEY_G, 0x0A},          {KEY_H, 0x0B},         {KEY_J, 0x0D},
    {KEY_K, 0x0E},          {KEY_L, 0x0F},          {KEY_SEMICOLON, 0x33}, {KEY_APOSTROPHE, 0x34},
    {KEY_GRAVE, 0x35},      {KEY_LEFTSHIFT, 0xE1},  {KEY_BACKSLASH, 0x31}, {KEY_Z, 0x1D},
    {KEY_X, 0x1B},          {KEY_C, 0x06},          {KEY_V, 0x19},         {KEY_B, 0x05},
    {KEY_N, 0x11},          {KEY_M, 0x10},          {KEY_COMMA, 0x36},     {KEY_DOT, 0x37},
    {KEY_SLASH, 0x38},      {KEY_RIGHTSHIFT, 0xE5}, {KEY_KPASTERISK, 0x55}, {KEY_LEFTALT, 0xE2},
    {KEY_SPACE, 0x2C},      {KEY_CAPSLOCK, 0x39},   {KEY_F1, 0x3A},        {KEY_F2, 0x3B},
    {KEY_F3, 0x3C},         {KEY_F4, 0x3D},         {KEY_F5, 0x3E},        {KEY_F6, 0x3F},
    {KEY_F7, 0x40},         {KEY_F8, 0x41},         {KEY_F9, 0x42},        {KEY_F10, 0x43},
    {KEY_NUMLOCK, 0x53},    {KEY_SCROLLLOCK, 0x47}, {KEY_KP7, 0x5F},       {KEY_KP8, 0x60},
    {KEY_KP9, 0x61},        {KEY_KPMINUS, 0x56},    {KEY_KP4, 0x5C},       {KEY_KP5, 0x5D},
    {KEY_KP6, 0x5E},        {KEY_KPPLUS, 0x57},     {KEY_KP1, 0x59},       {KEY_KP2, 0x5A},
    {KEY_KP3, 0x5B},        {KEY_KP0, 0x62},        {KEY_KPDOT, 0x63},     {KEY_102ND, 0x64},
    {KEY_F11, 0x44},        {KEY_F12, 0x45},        {KEY_KPENTER, 0x58},   {KEY_RIGHTCTRL, 0xE4},
    {KEY_KPSLASH, 0x54},    {KEY_SYSRQ, 0x46},      {KEY_RIGHTALT, 0xE6},  {KEY_HOME, 0x4A},
    {KEY_UP, 0x52},         {KEY_PAGEUP, 0x4B},     {KEY_LEFT, 0x50},      {KEY_RIGHT, 0x4F},
    {KEY_END, 0x4D},        {KEY_DOWN, 0x51},       {KEY_PAGEDOWN, 0x4E},  {KEY_INSERT, 0x49},
    {KEY_DELETE, 0x4C},     {KEY_PAUSE, 0x48},      {KEY_LEFTMETA, 0xE3},  {KEY_RIGHTMETA, 0xE7},
    {KEY_COMPOSE, 0x65},
};

TEST(EvdevKeyCodes, TableCoversExactlyTheKnownKeysOnceEach)
{
    std::set<int> evdevCodes;
    std::set<int> macKeyCodes;
    for (const auto &key : EvdevMacKeys) {
        EXPECT_TRUE(hidUsageOfEvdev.count(key.evdevCode)) << "unexpected evdev " << key.evdevCode;
        EXPECT_TRUE(evdevCodes.insert(key.evdevCode).second) << "evdev twice " << key.evdevCode;
        EXPECT_TRUE(macKeyCodes.insert(key.macKeyCode).second) << "Mac code twice " << key.macKeyCode;
    }
    EXPECT_EQ(evdevCodes.size(), hidUsageOfEvdev.size());
}

TEST(EvdevKeyCodes, EveryKeyRoundTripsThroughMacCodeAndHidUsage)
{
    for (const auto &[evdev, usage] : hidUsageOfEvdev) {
        SCOPED_TRACE(testing::Message() << "evdev " << evdev << ", usage 0x" << std::hex << usage);
        const auto mac = macKeyCodeFromEvdev(evdev);
        ASSERT_TRUE(mac.has_value());
        EXPECT_EQ(evdevFromMacKeyCode(*mac), evdev);
        EXPECT_EQ(macKeyCodeFromX11Keycode(static_cast<quint32>(evdev) + 8), mac);
        EXPECT_EQ(x11KeycodeFromMacKeyCode(*mac), static_cast<quint32>(evdev) + 8);

        if (evdev == KEY_102ND) {
            // The mouse pairs 0x64 with A's code; the key keeps its own Mac code and stays
            // out of buttons and macros rather than turning into an A.
            EXPECT_EQ(*mac, 10);
            EXPECT_EQ(GetFWKeyCode(*mac), 0);
            continue;
        }
        if (evdev == KEY_RIGHTMETA) {
            // Right Command has no usage pair, only its button bit.
            EXPECT_EQ(*mac, 54);
            EXPECT_EQ(GetFWKeyCode(*mac), 0);
            EXPECT_EQ(getFWKeyCodeFlag(*mac), 0x01);
            EXPECT_EQ(getKeyCodeFlagByFW(0x10), *mac);
            continue;
        }
        // What the mouse holds for this usage names the same key...
        EXPECT_EQ(GetKeyCodeByFW(usage), *mac);
        // ...and writing the key gives its usage, or for modifiers their own code.
        const bool modifier = usage >= 0xE0;
        if (modifier) {
            EXPECT_NE(getFWKeyCodeFlag(*mac), 0);
            EXPECT_EQ(GetKeyCodeByFW(GetFWKeyCode(*mac)), *mac);
        } else {
            EXPECT_EQ(GetFWKeyCode(*mac), usage);
        }
    }
}

TEST(EvdevKeyCodes, EveryMacCodeOfTheMouseTablesHasALinuxKey)
{
    std::set<int> macKeyCodes;
    for (const auto &pair : UsageID_MacVk)
        macKeyCodes.insert(pair.macKeyCode);
    for (const auto &modifier : ModifierFWKeyCodes)
        macKeyCodes.insert(modifier.macKeyCode);
    for (const auto &modifier : ModifierBitsWritten)
        macKeyCodes.insert(modifier.macKeyCode);
    for (const auto &modifier : ModifierBitsRead)
        macKeyCodes.insert(modifier.macKeyCode);
    for (int mac : macKeyCodes)
        EXPECT_TRUE(evdevFromMacKeyCode(mac).has_value()) << "Mac code " << mac;
}

TEST(EvdevKeyCodes, KeysOutsideTheTableAreAbsent)
{
    for (int evdev : {KEY_RESERVED, KEY_F13, KEY_VOLUMEUP, KEY_KPEQUAL, -1, 100000})
        EXPECT_FALSE(macKeyCodeFromEvdev(evdev).has_value()) << "evdev " << evdev;
    for (int mac : {63, 72, 81, 106, 128, -1})
        EXPECT_FALSE(evdevFromMacKeyCode(mac).has_value()) << "Mac code " << mac;
    // Qt reports 0 when there is no scan code; below 8 and above 255 are no X11 keycodes.
    for (quint32 x11 : {0u, 7u, 8u, 256u, 0xFFFFFFFFu})
        EXPECT_FALSE(macKeyCodeFromX11Keycode(x11).has_value()) << "X11 keycode " << x11;
    EXPECT_EQ(macKeyCodeFromX11Keycode(9), 53);    // Escape
    EXPECT_EQ(macKeyCodeFromX11Keycode(38), 0);    // a
    EXPECT_EQ(macKeyCodeFromX11Keycode(134), 54);  // Super_R
}

} // namespace
