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

// The code bytes of a step, without its delay record.
std::vector<std::uint8_t> codeBytes(const MacroStep &step, const CommandKeys &commandKeys)
{
    switch (step.keyFlag) {
    case kCommand: {
        // A command plays as its keys: all pressed in order, then all released.
        const std::vector<int> keys = keysOf(step, commandKeys);
        std::vector<std::uint8_t> bytes;
        for (const int key : keys)
            bytes.push_back(low(OstrixAction::GetFWKeyCode(key)));
        for (const int key : keys)
            bytes.push_back(low(OstrixAction::GetFWKeyCode(key) + kReleaseBit));
        return bytes;
    }
    case kKeyReleased:
        return {low(OstrixAction::GetFWKeyCode(step.keyCode) + kReleaseBit)};
    case kMouseButtonPressed:
        return {low(step.keyCode)};
    case kMouseButtonReleased:
        return {low(step.keyCode + kReleaseBit)};
    default: // a key press, and any kind this encoder does not know
        return {low(OstrixAction::GetFWKeyCode(step.keyCode))};
    }
}

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

int stepSize(const MacroStep &step, const CommandKeys &commandKeys)
{
    const int codes = step.keyFlag == kCommand ? 2 * static_cast<int>(keysOf(step, commandKeys).size()) : 1;
    return codes + (step.delay > 0 ? 3 : 0);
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
    if (!name.isEmpty() && isAscii(name) && !name.startsWith(QLatin1String(kGeneratedNamePrefix))) {
        const int nameBytes = static_cast<int>(std::min<qsizetype>(kMacroNameBytesMax, 2 * name.size()));
        block[kMacroNameLengthByte] = low(nameBytes);
        for (int i = 0; 2 * i < nameBytes; ++i)
            block[static_cast<std::size_t>(kMacroNameByte + 2 * i)] = low(name[i].unicode());
    }

    out.stepsGiven = static_cast<int>(content.steps.size());
    std::size_t p = kStepsByte;
    for (const MacroStep &step : content.steps) {
        const std::vector<std::uint8_t> codes = codeBytes(step, commandKeys);
        const int size = static_cast<int>(codes.size()) + (step.delay > 0 ? 3 : 0);
        if (out.stepBytes + size > kStepAreaMax)
            break;
        for (const std::uint8_t code : codes)
            block[p++] = code;
        if (step.delay > 0) {
            const int delay = std::min(step.delay, kDelayMax);
            block[p++] = kDelayMarker;
            block[p++] = low(delay);
            block[p++] = low(delay >> 8);
        }
        out.stepBytes += size;
        ++out.stepsWritten;
    }
    block[kStepLengthByte] = low(out.stepBytes);
    block[kStepLengthByte + 1] = low(out.stepBytes >> 8);

    block[kBlockChecksumByte] = GetChecksum(block.data() + kMacroChecksumFirst, kMacroChecksumCount);
    return out;
}

std::optional<MacroBlockContent> decode(const MacroBlock &block)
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
    constexpr int kLastByte = kMacroBlockSize - 1;
    for (int p = 0; p < length;) {
        const int at = kStepsByte + p;
        const std::uint8_t byte = block[static_cast<std::size_t>(at)];
        if (byte == kDelayMarker) {
            if (at + 2 > kLastByte)
                break;
            if (!content.steps.empty())
                content.steps.back().delay = block[static_cast<std::size_t>(at + 1)] | block[static_cast<std::size_t>(at + 2)] << 8;
            p += 3;
            continue;
        }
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
        content.steps.push_back(step);
        p += 1;
    }
    return content;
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
