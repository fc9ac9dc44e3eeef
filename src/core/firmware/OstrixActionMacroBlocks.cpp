// Macro block transfers. The step area is cut rather than overrun, and the cut is logged.
#include "OstrixActionMacroBlocks.h"

#include "FirmwareLayout.h"
#include "FirmwareLog.h"
#include "MacroInfo.h"
#include "MenuInfo.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionChannel.h"
#include "OstrixActionMacros.h"
#include "OstrixCatalogMenus.h"
#include "ZqTreeNode.h"
#include "OstrixGlobals.h"
#include "OstrixPacedSteps.h"
#include "OstrixPacer.h"
#include "ZqLogger.h"

// Defines the lcOstrixFirmware() function that the other firmware source logs through too. It must
// be defined once in the program and stay outside the namespace, where both sources find it.
Q_LOGGING_CATEGORY(lcOstrixFirmware, "ostrix.firmware")

namespace OstrixAction {

namespace {

// Both indexes count from 0 and are checked together, since they are combined into one block
// number and index currFWProfile.
bool inRange(int slot, int buttonIndex)
{
    return slot >= 0 && slot < kSlotCount && buttonIndex >= 0 && buttonIndex < kButtonCount;
}

// Slot 2 and button 5 give "brf_fw_macro_tag_2_5". The name depends on nothing else, so reading
// the same button again finds and refills the same library macro instead of adding another.
QString generatedMacroName(int slot, int buttonIndex)
{
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(MacroBlockCodec::kGeneratedNamePrefix)).arg(slot).arg(buttonIndex);
}

// A read macro block into the library and into the button of currFWProfile.
void takeMacroBlock(int slot, int BtnIndex, const MacroBlockCodec::MacroBlock &block)
{
    const std::optional<MacroBlockCodec::MacroBlockContent> content = MacroBlockCodec::decode(block, getMacroCommandByKeys);
    // No macro is held in the block: the library and the button's record stay as they were.
    if (!content)
        return;

    BTN_INFO &button = currFWProfile.btnInfo[static_cast<std::size_t>(BtnIndex)];
    // The mode depends on type and count together, while KeyBit[1] takes the count alone. Both are
    // set before the library lookup, so they hold even if the macro cannot be kept.
    button.KeyBit[0] = static_cast<std::uint32_t>(getMacroRepeatTypeFromFW(content->repeatType, content->repeatCount));
    button.KeyBit[1] = MacroBlockCodec::repeatCountOfByte(content->repeatCount);

    QString name = content->name;
    ZQ_DEBUG_IN(lcOstrixFirmware(), QStringLiteral("macroNameStr=%1").arg(name));
    // True for a block without a name and also for a name that was not ASCII, which decode returns
    // as null.
    const bool generatedName = name.isEmpty();
    if (generatedName) {
        isHaveNewName = true;
        name = generatedMacroName(slot, BtnIndex);
    }

    MacroInfo *macro = getMacroByName(name);
    if (macro) {
        // A library macro of the same name is reused, and its steps are replaced by those read
        // from the mouse. Its display flag is left alone.
        macro->keyInfoArr.clear();
    } else {
        macro = addMacorByName(name);
        if (!macro) {
            ZqLogger::getLogger().warning(QStringLiteral("The macro of button %1 in profile %2 was not kept: the macro library "
                                                         "is full. Delete macros you no longer need and read the profile again.")
                                              .arg(BtnIndex + 1).arg(slot + 1), lcOstrixFirmware());
            // The button must not keep a number that points at some unrelated macro.
            button.MacroID = 0;
            return;
        }
        // Only a macro that came without a name is hidden. A named macro read after a nameless
        // one in the same slot stays displayed: hidden macros are never saved, so hiding it
        // would lose it at the next start.
        if (generatedName)
            macro->isNoDisplay = true;
    }
    button.MacroID = static_cast<std::uint32_t>(macro->macroId);

    // Up to 2000 steps: sized once and filled in place rather than appended one by one.
    macro->keyInfoArr.resize(static_cast<qsizetype>(content->steps.size()));
    // The pointer is taken after the resize, which may move the storage. With no steps the loop
    // does not run and the pointer is not used.
    MacroKeyInfo *key = macro->keyInfoArr.data();
    for (const MacroBlockCodec::MacroStep &step : content->steps) {
        key->keyCode = step.keyCode;
        key->keyFlag = step.keyFlag;
        key->delay = step.delay;
        ++key;
    }
    refreshMenuList();
}

} // namespace

// Keys end at the first empty KeyBit: 55, 8, 255, 255 gives {55, 8}. An unknown command gives an
// empty list, which the encoder treats as a step it cannot carry.
std::vector<int> getMacroCommandKeys(int commandNumber)
{
    std::vector<int> keys;
    const MenuInfo *entry = getMacroMenuByFunid(commandNumber);
    if (!entry)
        return keys;
    for (const int key : {entry->KeyBit1, entry->KeyBit2, entry->KeyBit3, entry->KeyBit4}) {
        if (key == MenuInfo::kEmptyKeyBit)
            break;
        keys.push_back(key);
    }
    return keys;
}

// Walks the insert menu and compares whole key lists, so the order of the keys counts: {55, 8}
// does not match {8, 55}. If two commands have the same keys, the first in menu order is returned.
// Before the menu is loaded there is no match, and the steps then read back as plain keys.
std::optional<int> getMacroCommandByKeys(const std::vector<int> &keys)
{
    if (!macroInsertMenuNode)
        return std::nullopt;
    for (const ZqTreeNode *child : macroInsertMenuNode->children()) {
        const std::shared_ptr<MenuInfo> entry = child ? child->nodeDataAs<MenuInfo>() : nullptr;
        // Goes through getMacroCommandKeys, so that reading and writing agree on where a command's
        // keys end.
        if (entry && getMacroCommandKeys(entry->functionID) == keys)
            return entry->functionID;
    }
    return std::nullopt;
}

// Turns the encoder's issues into log lines in step order. Issues of single steps get a line each,
// but a cut gets one line for all the steps it drops, as a long macro could otherwise flood the
// log.
std::vector<QString> describeMacroWriteIssues(const MacroBlockCodec::EncodedMacro &encoded)
{
    const auto title = [](int command) { return getMacroMenuNameById(command); };
    std::vector<QString> lines;
    bool cutTold = false;
    for (const MacroBlockCodec::StepIssue &issue : encoded.issues) {
        if (issue.kind != MacroBlockCodec::StepIssueKind::NoRoom) {
            lines.push_back(MacroBlockCodec::describeIssue(issue, title));
        } else if (!cutTold) {
            cutTold = true;
            // The first NoRoom issue marks where the cut begins, and all later steps are gone too.
            // With 10 steps given and the cut at index 7, the line names that step and 10 - 7 - 1
            // = 2 after it.
            lines.push_back(QStringLiteral("the macro is too long for the mouse: %1 and the %2 step(s) after it were left out "
                                           "(%3 of %4 bytes used); shorten the macro to keep all of it")
                                .arg(MacroBlockCodec::describeStep(issue.index, issue.step, title))
                                .arg(encoded.stepsGiven - issue.index - 1)
                                .arg(encoded.stepBytes).arg(FirmwareLayout::kStepAreaMax));
        }
    }
    return lines;
}

std::vector<QString> describeMacroWriteIssues(const MacroInfo &macro)
{
    // Encodes only to collect the issues and sends nothing. Block number 0 and the default repeat
    // mode will do, because neither affects which steps fit.
    return describeMacroWriteIssues(MacroBlockCodec::encode(0, macroBlockContent(macro), getMacroCommandKeys));
}

// Copies the name and steps only. Repeat type and count belong to the button, not the macro, and
// stay 0 until the caller sets them.
MacroBlockCodec::MacroBlockContent macroBlockContent(const MacroInfo &macro)
{
    MacroBlockCodec::MacroBlockContent content;
    content.name = macro.nameStr;
    content.steps.reserve(static_cast<std::size_t>(macro.keyInfoArr.size()));
    for (const MacroKeyInfo &step : macro.keyInfoArr)
        content.steps.push_back({step.keyCode, step.keyFlag, step.delay});
    return content;
}

void getMacroRepeatType(std::uint8_t *type, std::uint8_t *Count, BTN_INFO BtnInfo)
{
    // The codec fills references, so locals take the result and the caller may pass null for
    // whichever value it does not want.
    std::uint8_t t = 0, c = 0;
    MacroBlockCodec::repeatTypeOfButton(BtnInfo, t, c);
    if (type)
        *type = t;
    if (Count)
        *Count = c;
}

int getMacroRepeatTypeFromFW(int type, int Count) { return MacroBlockCodec::repeatModeOfType(type, Count); }

// Takes the button from currFWProfile, which must be filled beforehand. The result tells
// setFWProfileDataPro whether the profile block may refer to this macro; false means that no macro
// block was sent.
bool setFWMacroData(int slot, int BtnIndex)
{
    if (!inRange(slot, BtnIndex)) {
        ZqLogger::getLogger().warning(QStringLiteral("Macro of button %1 in slot %2 not written: there is no such button or slot.")
                                          .arg(BtnIndex).arg(slot + 1), lcOstrixFirmware());
        return false;
    }
    const int block = FirmwareLayout::macroBlockNumber(slot, BtnIndex);
    // Selects the block by its number across all slots, the same number that is encoded into the
    // block below.
    setReadyPro2(block, kSelectMacroBlock);

    const BTN_INFO &button = currFWProfile.btnInfo[static_cast<std::size_t>(BtnIndex)];
    const MacroInfo *macro = getMacroById(static_cast<int>(button.MacroID));
    if (!macro) {
        ZqLogger::getLogger().warning(QStringLiteral("Button %1 of profile %2 plays macro number %3, which is not in the macro "
                                                     "library; the button is written as disabled. Assign it a macro again.")
                                          .arg(BtnIndex + 1).arg(slot + 1).arg(button.MacroID), lcOstrixFirmware());
        return false;
    }

    MacroBlockCodec::MacroBlockContent content = macroBlockContent(*macro);
    getMacroRepeatType(&content.repeatType, &content.repeatCount, button);
    const MacroBlockCodec::EncodedMacro encoded = MacroBlockCodec::encode(block, content, getMacroCommandKeys);

    // These are warnings only: the block is still written with the steps that could be carried.
    for (const QString &issue : describeMacroWriteIssues(encoded))
        ZqLogger::getLogger().warning(QStringLiteral("Macro \"%1\" of button %2 in profile %3: %4.")
                                          .arg(macro->nameStr).arg(BtnIndex + 1).arg(slot + 1).arg(issue), lcOstrixFirmware());
    // Compares the bytes really used with the library's own count. A difference is only noted in
    // the debug log and changes nothing in what is sent.
    if (encoded.stepBytes != macro->getMacroCount()) {
        ZQ_DEBUG_IN(lcOstrixFirmware(), QStringLiteral("macro \"%1\": %2 step bytes written, getMacroCount %3")
                                            .arg(macro->nameStr).arg(encoded.stepBytes).arg(macro->getMacroCount()));
    }
    ZQ_DEBUG_IN(lcOstrixFirmware(), QStringLiteral("macro block %1: name length %2, checksum %3")
                                        .arg(block).arg(encoded.block[FirmwareLayout::kMacroNameLengthByte])
                                        .arg(encoded.block[FirmwareLayout::kBlockChecksumByte]));

    SetCommand2(encoded.block.data(), FirmwareLayout::kMacroBlockSize);
    pace(commandWaitMs);
    return true;
}

// The blocking form of the read below, for a single button.
void getFWMacroData(int slot, int BtnIndex)
{
    OstrixPacedSteps steps;
    addFWMacroDataRead(steps, slot, BtnIndex);
    steps.runNow();
}

void addFWMacroDataRead(OstrixPacedSteps &steps, int slot, int BtnIndex)
{
    // Adds no steps and logs nothing, unlike the write, which warns.
    if (!inRange(slot, BtnIndex))
        return;
    addReadyPro(steps, FirmwareLayout::macroBlockNumber(slot, BtnIndex), kSelectMacroBlock);
    // The step copies slot and button index, since it may run after this function has returned.
    steps.add([slot, BtnIndex] {
        // No wait of its own after the block: the next transfer's select command follows at once.
        MacroBlockCodec::MacroBlock block{};
        block[0] = FirmwareLayout::kMacroReportId;
        GetCommand2(block.data(), FirmwareLayout::kMacroBlockSize);
        // The block is decoded inside the step, so the library and currFWProfile are up to date
        // before any later step runs.
        takeMacroBlock(slot, BtnIndex, block);
        return 0;
    });
}

} // namespace OstrixAction
