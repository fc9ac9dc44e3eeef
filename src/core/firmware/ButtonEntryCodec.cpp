// Button entries: record -> 5 bytes and back.
#include "ButtonEntryCodec.h"

#include "OstrixActionKeys.h"

namespace ButtonEntryCodec {
namespace {

// Translates a button record to its five bytes and back; both encoders share encodeEntry, and
// decode parks the raw bytes in the record for setFunIDAndBtnType to interpret. Most codes copy
// straight through, but keyboard keys are translated between key codes and usages, and the two
// arrow functions travel as keyboard entries with Control held.
constexpr std::uint8_t kModifierControl = 0x08;
constexpr std::uint8_t kUsageRightArrow = 0x4F;
constexpr std::uint8_t kUsageLeftArrow = 0x50;
constexpr std::uint32_t kFuncIdArrowRight = 6;
constexpr std::uint32_t kFuncIdArrowLeft = 5;
constexpr std::uint32_t kSubKindMouseFunction = 1;
constexpr std::uint32_t kSubKindKeyboardKey = 2;

std::uint8_t low(std::uint32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Shared by both encoders; `keepTail` says whether the arrow and failed-macro cases keep the
// low bytes of KeyBit[2] and KeyBit[3] (live command) or zero them (profile block).
ButtonEntry encodeEntry(const BTN_INFO &button, bool macroWritten, bool keepTail)
{
    // Only the low byte of each field survives, while the arrow test below compares KeyBit[0] at
    // full width.
    ButtonEntry entry{low(button.FuncTableId), low(button.KeyBit[0]), low(button.KeyBit[1]),
                      low(button.KeyBit[2]), low(button.KeyBit[3])};
    const std::uint8_t code = entry[0];
    const std::uint8_t tail2 = keepTail ? entry[3] : 0;
    const std::uint8_t tail3 = keepTail ? entry[4] : 0;

    if (code == kCodeMouseButton && (button.KeyBit[0] == kArrowRight || button.KeyBit[0] == kArrowLeft)) {
        const std::uint8_t usage = button.KeyBit[0] == kArrowRight ? kUsageRightArrow : kUsageLeftArrow;
        return {kCodeKeyboardKey, kModifierControl, usage, tail2, tail3};
    }
    if (code == kCodeKeyboardKey) {
        const int macKey = static_cast<int>(button.KeyBit[0]);
        // A key with a flag bit goes into the first parameter with usage 0, any other key into the
        // second; decoding tells them apart by whether the first is 0.
        const std::uint8_t bit = OstrixAction::getFWKeyCodeFlag(macKey);
        if (bit != 0)
            return {kCodeKeyboardKey, bit, 0, 0, 0};
        return {kCodeKeyboardKey, 0, static_cast<std::uint8_t>(OstrixAction::GetFWKeyCode(macKey)), 0, 0};
    }
    if (code == kCodeMacro && !macroWritten)
        return {kCodeDisabled, 0, 0, tail2, tail3};
    return entry;
}

} // namespace

ButtonEntry encode(const BTN_INFO &button, bool macroWritten)
{
    return encodeEntry(button, macroWritten, false);
}

ButtonEntry encodeLive(const BTN_INFO &button, bool macroWritten)
{
    return encodeEntry(button, macroWritten, true);
}

void decode(const ButtonEntry &entry, BTN_INFO &button, const SingleMenuLookup &singleMenu)
{
    button.FuncID = entry[0];
    for (std::size_t p = 0; p < 4; ++p)
        button.KeyBit[p] = entry[p + 1];
    setFunIDAndBtnType(button, singleMenu);
}

void setFunIDAndBtnType(BTN_INFO &button, const SingleMenuLookup &singleMenu)
{
    // Copied first, because the branches overwrite FuncID and KeyBit[0] while the raw values are
    // still needed.
    const std::uint32_t code = button.FuncID;
    const std::uint32_t p1 = button.KeyBit[0];
    const std::uint32_t p2 = button.KeyBit[1];

    if (code == kCodeKeyboardKey) {
        // Tested before the general key case, which would see a nonzero p1 and drop the arrow.
        // Entry 02 08 50 becomes FuncID 5 with KeyBit[0] 0xF2.
        if (p1 == kModifierControl && (p2 == kUsageRightArrow || p2 == kUsageLeftArrow)) {
            const bool right = p2 == kUsageRightArrow;
            button.FuncID = right ? kFuncIdArrowRight : kFuncIdArrowLeft;
            button.FuncTableId = kCodeMouseButton;
            button.btnType = kBtnTypeSingle;
            button.MacroID = kSubKindMouseFunction;
            button.KeyBit[0] = right ? kArrowRight : kArrowLeft;
            button.KeyBit[1] = 0;
            // Returns early, as the last line would replace the mouse-button table code with the
            // keyboard one.
            return;
        }
        button.MacroID = kSubKindKeyboardKey;
        button.KeyBit[0] = p1 == 0 ? static_cast<std::uint32_t>(OstrixAction::GetKeyCodeByFW(static_cast<int>(p2)))
                                   : OstrixAction::getKeyCodeFlagByFW(static_cast<int>(p1));
        button.btnType = kBtnTypeSingle;
    } else if (code == 0x00 || code == kCodeMouseButton || code == 0x04) {
        button.MacroID = kSubKindMouseFunction;
        // Set before the lookup, which matches on the table code in the record; without a match
        // FuncID stays the raw code.
        button.FuncTableId = code;
        const std::optional<int> functionId = singleMenu ? singleMenu(button) : std::nullopt;
        button.FuncID = functionId ? static_cast<std::uint32_t>(*functionId) : code;
        button.btnType = kBtnTypeSingle;
    } else if (code == kCodeMacro) {
        button.btnType = kBtnTypeMacro;
    } else if (code == kCodeDisabled) {
        button.btnType = kBtnTypeDisabled;
    } else if (code == kCodeLaunch) {
        button.btnType = kBtnTypeLaunch;
    } else {
        button.btnType = kBtnTypeDefault;
        for (std::size_t n = 0; n < kSensitivityCodes.size(); ++n) {
            if (code == kSensitivityCodes[n]) {
                // The position gives the FuncID: 0x0A at index 2 becomes 3. An unlisted code keeps
                // its raw value and the default type.
                button.FuncID = static_cast<std::uint32_t>(n + 1);
                button.btnType = kBtnTypeSensitivity;
            }
        }
    }
    button.FuncTableId = code;
}

} // namespace ButtonEntryCodec
