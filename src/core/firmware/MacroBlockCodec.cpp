// Macro block encoder and decoder.
#include "MacroBlockCodec.h"

#include "OstrixActionChannel.h"
#include "OstrixActionKeys.h"

#include <algorithm>

namespace MacroBlockCodec {

using namespace FirmwareLayout;

namespace {

constexpr std::uint8_t kFirstMouseButtonCode = 0x78;
constexpr std::uint8_t kLastMouseButtonCode = 0x7E;
constexpr std::uint8_t kCountEndless = 0xFF;

std::uint8_t low(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

std::vector<int> keysOf(const MacroStep &step, const CommandKeys &commandKeys)
{
    return commandKeys ? commandKeys(step.keyCode) : std::vector<int>{};
}

// The step one code byte reads back as; nullopt for the delay marker.
constexpr std::optional<MacroStep> stepOfCode(std::uint8_t byte)
{
    if (byte == kDelayMarker)
        return std::nullopt;
    const bool released = byte > kReleaseBit;
    const std::uint8_t code = released ? static_cast<std::uint8_t>(byte - kReleaseBit) : byte;
    MacroStep step;
    if (code >= kFirstMouseButtonCode && code <= kLastMouseButtonCode) {
        step.keyFlag = released ? kMouseButtonReleased : kMouseButtonPressed;
        step.keyCode = code;
    } else {
        step.keyFlag = released ? kKeyReleased : kKeyPressed;
        step.keyCode = OstrixAction::GetKeyCodeByFW(code);
    }
    return step;
}

// The code byte of a key or mouse-button step, or nullopt when no byte reads back as it.
constexpr std::optional<std::uint8_t> scanCodeOfStep(int keyCode, int keyFlag)
{
    int code = 0;
    switch (keyFlag) {
    case kKeyPressed:
        code = OstrixAction::GetFWKeyCode(keyCode);
        break;
    case kKeyReleased:
        code = OstrixAction::GetFWKeyCode(keyCode) + kReleaseBit;
        break;
    case kMouseButtonPressed:
        code = keyCode;
        break;
    case kMouseButtonReleased:
        code = keyCode + kReleaseBit;
        break;
    default:
        return std::nullopt;
    }
    if (code < 0 || code > 0xFF)
        return std::nullopt;
    const std::optional<MacroStep> back = stepOfCode(static_cast<std::uint8_t>(code));
    if (!back || back->keyFlag != keyFlag || back->keyCode != keyCode)
        return std::nullopt;
    return static_cast<std::uint8_t>(code);
}

// A block is read and written a step at a time, up to 2000 steps: both directions are tables
// built at compile time from the two functions above, held as plain arrays and walked through
// pointers, since the fuzz build calls every std::array and std::vector accessor out of line.
// Key codes outside 0-255 have no byte (a key's code translates back into 0-255, a button's is
// the byte itself).
struct StepsOfCodes {
    MacroStep of[256];
};
constexpr StepsOfCodes kStepsOfCodes = [] {
    StepsOfCodes table{};
    for (int byte = 0; byte < 256; ++byte)
        table.of[byte] = stepOfCode(static_cast<std::uint8_t>(byte)).value_or(MacroStep{});
    return table;
}();

constexpr int kNoCode = -1;
constexpr int kStepKinds = kMouseButtonReleased + 1;
struct CodesOfSteps {
    std::int16_t of[kStepKinds][256];
};
constexpr CodesOfSteps kCodesOfSteps = [] {
    CodesOfSteps table{};
    for (int kind = 0; kind < kStepKinds; ++kind)
        for (int key = 0; key < 256; ++key) {
            const std::optional<std::uint8_t> code = scanCodeOfStep(key, kind);
            table.of[kind][key] = code ? *code : kNoCode;
        }
    return table;
}();

// The code byte of a key or mouse-button step, or kNoCode. Taken for every step: inlined even
// where the build does not inline by itself.
[[gnu::always_inline]] inline int codeByteOf(int keyCode, int keyFlag)
{
    const auto kind = static_cast<std::size_t>(static_cast<unsigned>(keyFlag));
    const auto key = static_cast<std::size_t>(static_cast<unsigned>(keyCode));
    if (kind >= kStepKinds || key > 0xFF)
        return kNoCode;
    return kCodesOfSteps.of[kind][key];
}

std::optional<std::uint8_t> codeOfStep(int keyCode, int keyFlag)
{
    const int code = codeByteOf(keyCode, keyFlag);
    return code == kNoCode ? std::nullopt : std::optional<std::uint8_t>(static_cast<std::uint8_t>(code));
}

// Writes a carried step's code bytes and its delay record into the step area when they fit;
// from the first step that does not, every step is left out. Inlined like codeByteOf.
[[gnu::always_inline]] inline void placeStep(EncodedMacro &out, std::uint8_t *area, int index, const MacroStep &step,
                                             const std::uint8_t *codes, int count, bool &full)
{
    const int size = count + (step.delay > 0 ? 3 : 0);
    if (out.stepBytes + size > kStepAreaMax) {
        full = true;
        out.issues.push_back({index, step, StepIssueKind::NoRoom});
        return;
    }
    // Unsigned offsets: the sanitizers check each signed one twice.
    std::uint8_t *at = area + static_cast<std::size_t>(out.stepBytes);
    at[0] = codes[0];
    for (std::size_t i = 1; i < static_cast<std::size_t>(count); ++i)
        at[i] = codes[i];
    at += static_cast<std::size_t>(count);
    if (step.keyFlag == kCommand && count == 2)
        out.issues.push_back({index, step, StepIssueKind::ReadsBackAsKey});
    if (step.delay > 0) {
        if (step.delay > kDelayMax)
            out.issues.push_back({index, step, StepIssueKind::PauseShortened});
        const int delay = std::min(step.delay, kDelayMax);
        at[0] = kDelayMarker;
        at[1] = low(delay);
        at[2] = low(delay >> 8);
    }
    out.stepBytes += size;
    ++out.stepsWritten;
}

// The code bytes of a step without its delay record; nullopt when the step is not carried.
std::optional<std::vector<std::uint8_t>> codeBytes(const MacroStep &step, const CommandKeys &commandKeys)
{
    if (step.keyFlag != kCommand) {
        const std::optional<std::uint8_t> code = codeOfStep(step.keyCode, step.keyFlag);
        if (!code)
            return std::nullopt;
        return std::vector<std::uint8_t>{*code};
    }
    // A command plays as its keys: all pressed in order, then all released in the same order.
    const std::vector<int> keys = keysOf(step, commandKeys);
    if (keys.empty())
        return std::nullopt;
    std::vector<std::uint8_t> presses, releases;
    for (const int key : keys) {
        const std::optional<std::uint8_t> down = codeOfStep(key, kKeyPressed);
        const std::optional<std::uint8_t> up = codeOfStep(key, kKeyReleased);
        if (!down || !up)
            return std::nullopt;
        presses.push_back(*down);
        releases.push_back(*up);
    }
    presses.insert(presses.end(), releases.begin(), releases.end());
    return presses;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

constexpr std::size_t kMaxCommandKeys = 4;

// Key steps at `at` that are exactly how a command of two or more keys is written: n presses
// without pause, then the n releases in the same order, without pause but the last. `presses`
// is the run of presses without pause that starts at `at` (2 to 4). The command and the steps
// used. One key pressed and released is what any recorded tap looks like, so a one-key command
// is never guessed.
std::optional<std::pair<MacroStep, std::size_t>> commandAt(const MacroStep *steps, std::size_t count, std::size_t at,
                                                          std::size_t presses, const CommandOfKeys &commandOfKeys)
{
    if (at + 2 * presses > count)
        return std::nullopt;
    std::vector<int> keys;
    for (std::size_t k = 0; k < presses; ++k) {
        const MacroStep &release = steps[at + presses + k];
        if (release.keyFlag != kKeyReleased || release.keyCode != steps[at + k].keyCode
            || (k + 1 < presses && release.delay != 0))
            return std::nullopt;
        keys.push_back(steps[at + k].keyCode);
    }
    const std::optional<int> command = commandOfKeys(keys);
    if (!command)
        return std::nullopt;
    return std::make_pair(MacroStep{*command, kCommand, steps[at + 2 * presses - 1].delay}, 2 * presses);
}

// In place: a command takes the place of its first key step, so nothing is written ahead of
// what is still to be read. The run of presses without pause is counted once and shortened
// step by step, so a long run is not walked again from each of its steps; only the last three
// steps of a run can start a command (a run of more presses than a command holds cannot).
void replaceCommands(std::vector<MacroStep> &steps, const CommandOfKeys &commandOfKeys)
{
    MacroStep *step = steps.data();
    const std::size_t count = steps.size();
    std::size_t out = 0;
    std::size_t run = 0; // presses without pause from `at` on; 0 also when not yet counted
    for (std::size_t at = 0; at < count;) {
        if (run == 0)
            while (at + run < count && step[at + run].keyFlag == kKeyPressed && step[at + run].delay == 0)
                ++run;
        if (run >= 2 && run <= kMaxCommandKeys) {
            if (const auto command = commandAt(step, count, at, run, commandOfKeys)) {
                step[out++] = command->first;
                at += command->second;
                run = 0;
                continue;
            }
        }
        // Nothing moves until the first command is found.
        if (out != at)
            step[out] = step[at];
        ++out;
        ++at;
        if (run > 0)
            --run;
    }
    steps.resize(out);
}

} // namespace

bool isNameWritten(const QString &name)
{
    return !name.isEmpty() && isAscii(name) && !hasControlCharacter(name)
        && !name.startsWith(QLatin1String(kGeneratedNamePrefix));
}

bool isCarried(const MacroStep &step, const CommandKeys &commandKeys)
{
    return codeBytes(step, commandKeys).has_value();
}

int stepSize(const MacroStep &step, const CommandKeys &commandKeys)
{
    const std::optional<std::vector<std::uint8_t>> codes = codeBytes(step, commandKeys);
    if (!codes)
        return 0;
    return static_cast<int>(codes->size()) + (step.delay > 0 ? 3 : 0);
}

EncodedMacro encode(int blockNumber, const MacroBlockContent &content, const CommandKeys &commandKeys)
{
    EncodedMacro out;
    MacroBlock &block = out.block;
    block[0] = kMacroReportId;
    block[kBlockNumberByte] = low(blockNumber);
    block[kRepeatTypeByte] = content.repeatType;
    block[kRepeatCountByte] = content.repeatCount;
    block[kMacroFlagByte] = 1;

    const QString &name = content.name;
    if (isNameWritten(name)) {
        const int nameBytes = static_cast<int>(std::min<qsizetype>(kMacroNameBytesMax, 2 * name.size()));
        block[kMacroNameLengthByte] = low(nameBytes);
        for (int i = 0; 2 * i < nameBytes; ++i)
            block[static_cast<std::size_t>(kMacroNameByte + 2 * i)] = low(name[i].unicode());
    }

    out.stepsGiven = static_cast<int>(content.steps.size());
    const MacroStep *steps = content.steps.data();
    std::uint8_t *area = block.data() + kStepsByte;
    static_assert(kStepsByte + kStepAreaMax <= kMacroBlockSize, "the step area lies inside the block");
    bool full = false;
    for (int index = 0; index < out.stepsGiven; ++index) {
        const MacroStep &step = steps[static_cast<std::size_t>(index)];
        if (full) {
            out.issues.push_back({index, step, StepIssueKind::NoRoom});
            continue;
        }
        // A key or button step is one byte; only a command needs a list.
        if (step.keyFlag != kCommand) {
            const int code = codeByteOf(step.keyCode, step.keyFlag);
            if (code == kNoCode) {
                out.issues.push_back({index, step, StepIssueKind::NotCarried});
                continue;
            }
            const std::uint8_t byte = static_cast<std::uint8_t>(code);
            placeStep(out, area, index, step, &byte, 1, full);
            continue;
        }
        const std::optional<std::vector<std::uint8_t>> codes = codeBytes(step, commandKeys);
        if (!codes) {
            out.issues.push_back({index, step, StepIssueKind::NotCarried});
            continue;
        }
        placeStep(out, area, index, step, codes->data(), static_cast<int>(codes->size()), full);
    }
    block[kStepLengthByte] = low(out.stepBytes);
    block[kStepLengthByte + 1] = low(out.stepBytes >> 8);

    block[kBlockChecksumByte] = GetChecksum(block.data() + kMacroChecksumFirst, kMacroChecksumCount);
    return out;
}

std::optional<MacroBlockContent> decode(const MacroBlock &block, const CommandOfKeys &commandOfKeys)
{
    if (block[0] != kMacroHeldMark)
        return std::nullopt;

    MacroBlockContent content;
    content.repeatType = block[kRepeatTypeByte];
    content.repeatCount = block[kRepeatCountByte];

    const int nameBytes = std::min<int>(kMacroNameBytesMax, block[kMacroNameLengthByte]);
    QString name = QStringLiteral("");
    for (int i = 0; i < nameBytes / 2; ++i) {
        const std::uint8_t byte = block[static_cast<std::size_t>(kMacroNameByte + 2 * i)];
        if (byte == 0)
            break;
        if (byte >= 0x80) {
            name = QString();
            break;
        }
        name.append(QChar(byte));
    }
    content.name = name;

    const int length = std::min<int>(kStepAreaMax, block[kStepLengthByte] | block[kStepLengthByte + 1] << 8);
    static_assert(kStepsByte + kStepAreaMax <= kMacroBlockSize, "the step area lies inside the block");
    // At most one step a byte: room for all of them, cut to the steps read at the end. Steps
    // are set a field at a time (a whole-struct copy is a memcpy call under the sanitizers).
    content.steps.resize(static_cast<std::size_t>(length));
    MacroStep *steps = content.steps.data();
    std::size_t count = 0;
    const std::uint8_t *area = block.data() + kStepsByte;
    const std::size_t end = static_cast<std::size_t>(length);
    for (std::size_t p = 0; p < end;) {
        const std::uint8_t byte = area[p];
        if (byte == kDelayMarker) {
            // Value bytes past the step length belong to no step (the block's trailer at most),
            // and a pause read from them would not fit when the macro is written back.
            if (p + 3 > end)
                break;
            if (count > 0)
                steps[count - 1].delay = area[p + 1] | area[p + 2] << 8;
            p += 3;
            continue;
        }
        const MacroStep &read = kStepsOfCodes.of[static_cast<std::size_t>(byte)];
        MacroStep &step = steps[count++];
        step.keyCode = read.keyCode;
        step.keyFlag = read.keyFlag;
        p += 1;
    }
    content.steps.resize(count);
    if (commandOfKeys)
        replaceCommands(content.steps, commandOfKeys);
    return content;
}

QString describeStep(int index, const MacroStep &step, const CommandTitle &commandTitle)
{
    QString what;
    switch (step.keyFlag) {
    case kKeyPressed: what = QStringLiteral("key code %1 pressed").arg(step.keyCode); break;
    case kKeyReleased: what = QStringLiteral("key code %1 released").arg(step.keyCode); break;
    case kMouseButtonPressed: what = QStringLiteral("mouse button %1 pressed").arg(step.keyCode); break;
    case kMouseButtonReleased: what = QStringLiteral("mouse button %1 released").arg(step.keyCode); break;
    case kCommand: {
        const QString title = commandTitle ? commandTitle(step.keyCode) : QString();
        what = title.isEmpty() ? QStringLiteral("command %1").arg(step.keyCode)
                               : QStringLiteral("command %1 \"%2\"").arg(step.keyCode).arg(title);
        break;
    }
    default: what = QStringLiteral("step kind %1, code %2").arg(step.keyFlag).arg(step.keyCode); break;
    }
    if (step.delay > 0)
        what += QStringLiteral(", pause %1 ms").arg(step.delay);
    return QStringLiteral("step %1 (%2)").arg(index + 1).arg(what);
}

QString describeIssue(const StepIssue &issue, const CommandTitle &commandTitle)
{
    const QString step = describeStep(issue.index, issue.step, commandTitle);
    switch (issue.kind) {
    case StepIssueKind::PauseShortened:
        return QStringLiteral("%1 keeps a pause of at most %2 ms in the mouse").arg(step).arg(kDelayMax);
    case StepIssueKind::ReadsBackAsKey:
        return QStringLiteral("%1 is written as its key pressed and released, and reads back from the mouse as those two "
                              "steps").arg(step);
    case StepIssueKind::NoRoom:
        return QStringLiteral("%1 was left out: the mouse's macro memory of %2 bytes is full").arg(step).arg(kStepAreaMax);
    case StepIssueKind::NotCarried:
        break;
    }
    QString why;
    switch (issue.step.keyFlag) {
    case kCommand: why = QStringLiteral("the mouse plays a command only as its keys, and this one has none it can play"); break;
    case kKeyPressed:
    case kKeyReleased: why = QStringLiteral("the mouse has no code for this key"); break;
    case kMouseButtonPressed:
    case kMouseButtonReleased: why = QStringLiteral("the mouse knows the buttons 120 to 126 only"); break;
    default: why = QStringLiteral("the mouse knows no such step"); break;
    }
    return QStringLiteral("%1 was left out, pause and all: %2").arg(step, why);
}

void repeatTypeOfButton(const BTN_INFO &button, std::uint8_t &type, std::uint8_t &count)
{
    count = kCountEndless;
    switch (button.KeyBit[0]) {
    case 1:
        type = 5;
        break;
    case 2: {
        type = 4;
        const std::uint8_t times = low(static_cast<int>(button.KeyBit[1] & 0xFF));
        count = (times == 0 || times == kCountEndless) ? times : static_cast<std::uint8_t>(times - 1);
        break;
    }
    case 3:
        type = 7;
        break;
    case 4:
        type = 4;
        break;
    default:
        type = 0;
        break;
    }
}

int repeatModeOfType(int type, int count)
{
    switch (type) {
    case 5:
        return 1;
    case 7:
        return 3;
    case 4:
        return count == kCountEndless ? 4 : 2;
    default:
        return type;
    }
}

std::uint32_t repeatCountOfByte(std::uint8_t countByte)
{
    return countByte == kCountEndless ? kCountEndless : static_cast<std::uint8_t>(countByte + 1);
}

} // namespace MacroBlockCodec
