// The macro block (report 4, 2053 bytes) of one button: repeat mode, an ASCII name of at most
// 21 characters and the steps with their delays. Pure: command keys come from a lookup handed
// in, and the macro library is not touched here.
#pragma once

#include "FirmwareLayout.h"
#include "OstrixRecords.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace MacroBlockCodec {

using MacroBlock = std::array<std::uint8_t, FirmwareLayout::kMacroBlockSize>;

// Step kinds (keyFlag).
inline constexpr int kKeyPressed = 0;
inline constexpr int kKeyReleased = 1;
inline constexpr int kCommand = 2;
inline constexpr int kMouseButtonPressed = 3;
inline constexpr int kMouseButtonReleased = 4;

// Names generated for nameless macros read back start with this; they are not written back.
inline constexpr char kGeneratedNamePrefix[] = "brf_fw_macro_tag";

struct MacroStep {
    int keyCode = 0;
    int keyFlag = 0;
    int delay = 0; // ms after the step, 0 = none

    bool operator==(const MacroStep &) const = default;
};

// The Mac key codes of a command's keys ("MacroInsertMenu" KeyBit1-KeyBit4 up to the first
// 255); empty when the command is unknown.
using CommandKeys = std::function<std::vector<int>(int commandNumber)>;

struct MacroBlockContent {
    std::uint8_t repeatType = 0;
    std::uint8_t repeatCount = 0;
    QString name; // null or empty: no name in the block
    std::vector<MacroStep> steps;
};

struct EncodedMacro {
    MacroBlock block{};
    int stepBytes = 0;     // L, the bytes of the step area in use
    int stepsWritten = 0;  // whole steps that fit
    int stepsGiven = 0;
    bool isCut() const { return stepsWritten < stepsGiven; }
};

// Bytes one step takes in the step area: its code byte(s) (a command: press and release code
// per key) plus 3 for a delay record when it has a delay.
int stepSize(const MacroStep &step, const CommandKeys &commandKeys = {});

// The block for block number 0-189, checksum included. Steps that would take the step area past
// 2000 bytes are left out from the first one that does not fit; delays above 65535 ms are
// written as 65535.
EncodedMacro encode(int blockNumber, const MacroBlockContent &content, const CommandKeys &commandKeys = {});

// What a block read back holds; nullopt when it does not start with the held mark (no macro
// stored, or nothing read). A name that is not ASCII comes back null.
std::optional<MacroBlockContent> decode(const MacroBlock &block);

// Repeat mode (KeyBit[0]) and count (KeyBit[1]) of a macro button <-> the block's type and count.
void repeatTypeOfButton(const BTN_INFO &button, std::uint8_t &type, std::uint8_t &count);
int repeatModeOfType(int type, int count);
std::uint32_t repeatCountOfByte(std::uint8_t countByte);

} // namespace MacroBlockCodec
