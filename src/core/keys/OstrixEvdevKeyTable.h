// Linux keyboard codes (evdev KEY_*, as the kernel reports them) against the Mac virtual key
// codes that records and macros store, one entry per physical key, both directions unique.
// Only keys the mouse tables know, plus the ISO key; media and extra function keys are left out.
#pragma once

#include <linux/input-event-codes.h>

#include <array>

namespace OstrixAction {

struct EvdevMacKey
{
    int evdevCode;
    int macKeyCode;
};

// Ordered as the keys' HID usages. Where a PC key has no Mac counterpart it takes the Mac key in
// the same place of the layout: Insert is Help (114), Num Lock is Clear (71), Print Screen,
// Scroll Lock and Pause are F13, F14, F15 (105, 107, 113), the context-menu key is 110.
// KEY_102ND (the ISO key beside left Shift) is the Mac ISO key 10, its true identity: the mouse
// has no usage for 10, so such a key cannot go into a button or macro, which is better than
// storing it as A (the mouse's table pairs usage 0x64 with A's code).
inline constexpr std::array<EvdevMacKey, 105> EvdevMacKeys{{
    {KEY_A, 0},           {KEY_B, 11},          {KEY_C, 8},           {KEY_D, 2},
    {KEY_E, 14},          {KEY_F, 3},           {KEY_G, 5},           {KEY_H, 4},
    {KEY_I, 34},          {KEY_J, 38},          {KEY_K, 40},          {KEY_L, 37},
    {KEY_M, 46},          {KEY_N, 45},          {KEY_O, 31},          {KEY_P, 35},
    {KEY_Q, 12},          {KEY_R, 15},          {KEY_S, 1},           {KEY_T, 17},
    {KEY_U, 32},          {KEY_V, 9},           {KEY_W, 13},          {KEY_X, 7},
    {KEY_Y, 16},          {KEY_Z, 6},
    {KEY_1, 18},          {KEY_2, 19},          {KEY_3, 20},          {KEY_4, 21},
    {KEY_5, 23},          {KEY_6, 22},          {KEY_7, 26},          {KEY_8, 28},
    {KEY_9, 25},          {KEY_0, 29},
    {KEY_ENTER, 36},      {KEY_ESC, 53},        {KEY_BACKSPACE, 51},  {KEY_TAB, 48},
    {KEY_SPACE, 49},      {KEY_MINUS, 27},      {KEY_EQUAL, 24},      {KEY_LEFTBRACE, 33},
    {KEY_RIGHTBRACE, 30}, {KEY_BACKSLASH, 42},  {KEY_SEMICOLON, 41},  {KEY_APOSTROPHE, 39},
    {KEY_GRAVE, 50},      {KEY_COMMA, 43},      {KEY_DOT, 47},        {KEY_SLASH, 44},
    {KEY_CAPSLOCK, 57},
    {KEY_F1, 122},        {KEY_F2, 120},        {KEY_F3, 99},         {KEY_F4, 118},
    {KEY_F5, 96},         {KEY_F6, 97},         {KEY_F7, 98},         {KEY_F8, 100},
    {KEY_F9, 101},        {KEY_F10, 109},       {KEY_F11, 103},       {KEY_F12, 111},
    {KEY_SYSRQ, 105},     {KEY_SCROLLLOCK, 107}, {KEY_PAUSE, 113},    {KEY_INSERT, 114},
    {KEY_HOME, 115},      {KEY_PAGEUP, 116},    {KEY_DELETE, 117},    {KEY_END, 119},
    {KEY_PAGEDOWN, 121},  {KEY_RIGHT, 124},     {KEY_LEFT, 123},      {KEY_DOWN, 125},
    {KEY_UP, 126},
    {KEY_NUMLOCK, 71},    {KEY_KPSLASH, 75},    {KEY_KPASTERISK, 67}, {KEY_KPMINUS, 78},
    {KEY_KPPLUS, 69},     {KEY_KPENTER, 76},    {KEY_KP1, 83},        {KEY_KP2, 84},
    {KEY_KP3, 85},        {KEY_KP4, 86},        {KEY_KP5, 87},        {KEY_KP6, 88},
    {KEY_KP7, 89},        {KEY_KP8, 91},        {KEY_KP9, 92},        {KEY_KP0, 82},
    {KEY_KPDOT, 65},
    {KEY_102ND, 10},      {KEY_COMPOSE, 110},
    {KEY_LEFTCTRL, 59},   {KEY_LEFTSHIFT, 56},  {KEY_LEFTALT, 58},    {KEY_LEFTMETA, 55},
    {KEY_RIGHTCTRL, 62},  {KEY_RIGHTSHIFT, 60}, {KEY_RIGHTALT, 61},   {KEY_RIGHTMETA, 54},
}};

} // namespace OstrixAction
