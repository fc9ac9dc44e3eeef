// The macro block (report 4, 2053 bytes) of one button: repeat mode, an ASCII name of at most
// 21 characters and the steps with their delays. Pure: command keys come from a lookup handed
// in, and the macro library is not touched here.
#pragma once

#include "FirmwareLayout.h"
#include "OstrixRecords.h"

#include <QString>
#include <algorithm>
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
// The reverse, for reading: the number of the command played by exactly these keys, if any.
using CommandOfKeys = std::function<std::optional<int>(const std::vector<int> &keys)>;

struct MacroBlockContent {
    std::uint8_t repeatType = 0;
    std::uint8_t repeatCount = 0;
    QString name; // null or empty: no name in the block
    std::vector<MacroStep> steps;
};

// Why a step does not reach the mouse as given.
enum class StepIssueKind {
    NotCarried,     // the encoding has no form that reads back as this step: left out, pause and all
    PauseShortened, // written, with its pause held at 65535 ms
    ReadsBackAsKey, // a command of one key: written, but read back as that key's two steps
    NoRoom,         // left out with every later step: the step area is full
};

struct StepIssue {
    int index = 0; // 0-based place in the macro
    MacroStep step;
    StepIssueKind kind = StepIssueKind::NotCarried;
};

struct EncodedMacro {
    MacroBlock block{};
    int stepBytes = 0;     // L, the bytes of the step area in use
    int stepsWritten = 0;  // steps in the block
    int stepsGiven = 0;
    std::vector<StepIssue> issues; // in step order
    bool isCut() const
    {
        return std::any_of(issues.begin(), issues.end(), [](const StepIssue &i) { return i.kind == StepIssueKind::NoRoom; });
    }
};

// Whether the block can hold the step so that it reads back as the same step: a key needs a
// code of the mouse that translates back to it, a mouse button one of the codes 0x78-0x7E, a
// command at least one key and only such keys.
bool isCarried(const MacroStep &step, const CommandKeys &commandKeys = {});

// Whether the block carries the name: a non-empty ASCII name without control characters that
// is not a generated one. Other names are left out (byte 9 = 0).
bool isNameWritten(const QString &name);

// Bytes one step takes in the step area: its code byte(s) (a command: press and release code
// per key) plus 3 for a delay record when it has a delay; 0 for a step that is not carried.
int stepSize(const MacroStep &step, const CommandKeys &commandKeys = {});

// The block for block number 0-189, checksum included. A step that is not carried is left out
// whole, so its pause never lands on the step before it; steps that would take the step area
// past 2000 bytes are left out from the first one that does not fit; delays above 65535 ms are
// written as 65535. Each of these is listed in `issues`.
EncodedMacro encode(int blockNumber, const MacroBlockContent &content, const CommandKeys &commandKeys = {});

// What a block read back holds; nullopt when it does not start with the held mark (no macro
// stored, or nothing read). A name that is not ASCII comes back null. With `commandOfKeys`, the
// key steps a command is written as (its keys pressed, then released in the same order, with
// no pause but after the last) read back as that command when it has two or more keys.
std::optional<MacroBlockContent> decode(const MacroBlock &block, const CommandOfKeys &commandOfKeys = {});

// "step 3 (key code 54 pressed, pause 20 ms)": a step as a user finds it in the macro editor,
// commands by their catalog title when `commandTitle` gives one.
using CommandTitle = std::function<QString(int commandNumber)>;
QString describeStep(int index, const MacroStep &step, const CommandTitle &commandTitle = {});
// What happened to the step and why, for the log and for ostrixctl.
QString describeIssue(const StepIssue &issue, const CommandTitle &commandTitle = {});

// Repeat mode (KeyBit[0]) and count (KeyBit[1]) of a macro button <-> the block's type and count.
void repeatTypeOfButton(const BTN_INFO &button, std::uint8_t &type, std::uint8_t &count);
int repeatModeOfType(int type, int count);
std::uint32_t repeatCountOfByte(std::uint8_t countByte);

} // namespace MacroBlockCodec
