// Sizes, report ids, offsets and opcodes of the mouse's command channel as the firmware sees
// them, with the two little helpers every part needs (button slot of a button, block checksum).
// Deliberately no behaviour: VirtualMouseFirmware decides what the numbers do.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace VirtualMouseLayout {

inline constexpr int slotCount = 10;
inline constexpr int buttonCount = 16;
inline constexpr int buttonSlotCount = 19;
inline constexpr int macroBlockCount = slotCount * buttonSlotCount; // block n = 19 * slot + k
inline constexpr int dpiLevelMax = 5;
inline constexpr int ledZoneCount = 4;

// Control request framing (HID class, feature reports).
inline constexpr std::uint8_t requestTypeSet = 0x21;
inline constexpr std::uint8_t requestTypeGet = 0xA1;
inline constexpr std::uint8_t setReport = 0x09;
inline constexpr std::uint8_t getReport = 0x01;
inline constexpr std::uint8_t featureReportType = 0x03; // high byte of wValue

inline constexpr int commandSize = 8; // report 0, interface 0
inline constexpr std::uint8_t macroReportId = 4;
inline constexpr std::uint8_t profileReportId = 5;
inline constexpr std::uint8_t nameReportId = 6;
inline constexpr int macroBlockSize = 2053;
inline constexpr int profileBlockSize = 154;
inline constexpr int nameBlockSize = 70;
inline constexpr std::uint8_t macroHeldMark = 0xB0; // byte 0 of a macro block read that holds one

// Profile block (report 5) bytes.
inline constexpr int profileIntervalByte = 4;   // report interval in ms
inline constexpr int profileLiftByte = 5;       // lift height | 0x20
inline constexpr int profileDpiByte = 6;        // level count * 16 + active level
inline constexpr int profileDpiLevelsByte = 7;  // + 5n: Y code, X code, r, g, b
inline constexpr int profileZonesByte = 42;     // + 4z: effect, r, g, b
inline constexpr int profileButtonsByte = 58;   // + 5k: function code, p1..p4
inline constexpr int profileChecksumFirst = 4;
inline constexpr int profileChecksumLast = 152;
inline constexpr int liveSettingOffsetBase = 4; // live offset b writes profile byte b + 4
inline constexpr int liveSettingOffsetMax = profileChecksumLast - liveSettingOffsetBase; // 148

// Name block (report 6) bytes.
inline constexpr int nameLengthByte = 4;
inline constexpr int nameTextByte = 5;
inline constexpr int nameTextMax = 65;
inline constexpr int nameChecksumFirst = 4;
inline constexpr int nameChecksumLast = 68;

// Macro block (report 4) bytes.
inline constexpr int macroChecksumFirst = 4;
inline constexpr int macroChecksumLast = 2051;

// Every long block: [0] report id, [1] 0, [2] slot or block number, [3] checksum.
inline constexpr int blockNumberByte = 2;
inline constexpr int blockChecksumByte = 3;

// Short commands (byte 0) and their sub-codes (byte 1).
inline constexpr std::uint8_t opSetup = 0xC4;
inline constexpr std::uint8_t opSecondSetting = 0xC5;
inline constexpr std::uint8_t opMemoryWrite = 0xDE;
inline constexpr std::uint8_t opMemoryRead = 0xDF;
inline constexpr std::uint8_t subUpdateEnd = 0x00;
inline constexpr std::uint8_t subLightingEnd = 0x03;
inline constexpr std::uint8_t subActivateSlot = 0x07;
inline constexpr std::uint8_t subSelectMacro = 0x0B;
inline constexpr std::uint8_t subSelectProfile = 0x0C;
inline constexpr std::uint8_t subWriteButton = 0x0E;
inline constexpr std::uint8_t subLiveSetting = 0x0F;
inline constexpr std::uint8_t secondSettingLift = 0x2E;

inline constexpr std::uint16_t activeSlotAddress = 0x0019;
inline constexpr std::uint8_t activeSlotBase = 0xA0;
inline constexpr int memoryReadAnswerByte = 4;

// Input reports (report ID 3, 9 bytes): [1] event, [2..4] parameters.
inline constexpr std::uint8_t inputReportId = 3;
inline constexpr int inputReportSize = 9;
inline constexpr std::uint8_t eventLock = 0xA1;
inline constexpr std::uint8_t eventProfile = 0xA2;
inline constexpr std::uint8_t eventDpi = 0xA3;
inline constexpr std::uint8_t eventRate = 0xA4;
inline constexpr std::uint8_t eventLaunch = 0xA5;

// Button index 0-15 -> button slot 0-18 (14 and 15 sit behind the three fixed slots).
constexpr int buttonSlotOf(int buttonIndex) { return buttonIndex <= 13 ? buttonIndex : buttonIndex + 3; }

// Two's complement of the byte sum of [first, last], so that the bytes and it sum to 0.
std::uint8_t checksum(const QByteArray &bytes, int first, int last);

} // namespace VirtualMouseLayout
