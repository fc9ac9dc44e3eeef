// What the virtual mouse does when one of its buttons is pressed, by the function code (byte 0)
// of the button's 5-byte entry in the running slot's profile block. Pointer, key and macro
// output travels on the mouse's ordinary HID interfaces, which the model does not reproduce.
//
// Code  Meaning                      Parameters p1..p4           On press (report ID 3)
// ----  ---------------------------  --------------------------  ------------------------------
// 0x00  wheel                        p1 0x01 up, 0xFF down       none (pointer interface)
// 0x01  mouse button                 p1 mask: 0x01 left, 0x02    none (pointer interface)
//                                    right, 0x04 middle, 0x08
//                                    back, 0x10 forward
// 0x02  keyboard key                 p1 modifier bits, p2 usage  none (keyboard interface)
// 0x04  horizontal wheel (tilt)      p1 0x01 right, 0xFF left    none (pointer interface)
// 0x06  macro                        repeat mode, count          none (macro playback not modelled)
// 0x09  DPI level up                 -                           A3 level Y X  (stops at the top)
// 0x0A  DPI level down               -                           A3 level Y X  (stops at level 0)
// 0x0B  sensitivity lock (toggle)    -                           A1 1 locked / 0 unlocked
// 0x0D  next profile slot            -                           A2 slot       (9 wraps to 0)
// 0x0F  launch a program             -                           A5 slot buttonSlot
// 0x10  sensitivity shift            p1 X code, p2 Y code        A3 level p2 p1 on press, then
//                                                                A3 level Y X on release
// 0x12  previous profile slot        -                           A2 slot       (0 wraps to 9)
// 0x13  report rate cycle            -                           A4 interval   (1, 2, 4, 8 ms)
// 0x15  DPI level cycle              -                           A3 level Y X  (wraps to level 0)
// 0xFF  disabled                     -                           none
// other unknown to the firmware      -                           none (logged)
//
// While the sensitivity lock is on, 0x09, 0x0A, 0x10 and 0x15 do nothing and send nothing.
// "level" is the active DPI level index 0-4 after the change; Y and X are its codes (DPI / 50).
// The level count is the high nibble of profile byte 6 (0 and 1 mean one level, above 5 five).
// Button slots 15 and 16 hold the fixed entries 0x0D and 0x12: the mouse's own profile buttons.
#pragma once

#include <cstdint>

namespace VirtualMouseFunctionCodes {

inline constexpr std::uint8_t wheel = 0x00;
inline constexpr std::uint8_t mouseButton = 0x01;
inline constexpr std::uint8_t keyboardKey = 0x02;
inline constexpr std::uint8_t tilt = 0x04;
inline constexpr std::uint8_t macro = 0x06;
inline constexpr std::uint8_t dpiUp = 0x09;
inline constexpr std::uint8_t dpiDown = 0x0A;
inline constexpr std::uint8_t sensitivityLock = 0x0B;
inline constexpr std::uint8_t profileNext = 0x0D;
inline constexpr std::uint8_t launch = 0x0F;
inline constexpr std::uint8_t sensitivityShift = 0x10;
inline constexpr std::uint8_t profilePrevious = 0x12;
inline constexpr std::uint8_t rateCycle = 0x13;
inline constexpr std::uint8_t dpiCycle = 0x15;
inline constexpr std::uint8_t disabled = 0xFF;

// Parameter values of the pointer functions.
inline constexpr std::uint8_t buttonLeft = 0x01;
inline constexpr std::uint8_t buttonRight = 0x02;
inline constexpr std::uint8_t buttonMiddle = 0x04;
inline constexpr std::uint8_t buttonBack = 0x08;
inline constexpr std::uint8_t buttonForward = 0x10;
inline constexpr std::uint8_t wheelUp = 0x01;
inline constexpr std::uint8_t wheelDown = 0xFF;

} // namespace VirtualMouseFunctionCodes
