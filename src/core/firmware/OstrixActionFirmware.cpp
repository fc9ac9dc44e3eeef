// Whole-slot sequences. Each transfer is followed by the protocol's fixed wait (the macro block
// read excepted); slots outside 0-9 are refused before anything is sent.
#include "OstrixActionFirmware.h"

#include "FirmwareLayout.h"
#include "FirmwareLog.h"
#include "MenuInfo.h"
#include "NameBlockCodec.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionChannel.h"
#include "OstrixActionMacroBlocks.h"
#include "OstrixGlobals.h"
#include "OstrixPacedSteps.h"
#include "OstrixPacer.h"
#include "ProfieController.h"
#include "ProfileBlockCodec.h"
#include "ZqLogger.h"

#include <memory>

namespace OstrixAction {

namespace {

// The one range check behind the reads and writes in this namespace: -1 and kSlotCount are both
// refused.
bool isSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// The message counts slots from 1, so slot 10 is reported as slot 11.
void refuseSlot(int slot)
{
    ZqLogger::getLogger().warning(QStringLiteral("Profile slot %1 does not exist; the mouse has slots 1 to %2.")
                                      .arg(slot + 1).arg(kSlotCount), lcOstrixFirmware());
}

// Looked up afresh at each use, so a sysProCon set later takes over from the shared controller.
ProfieController *store() { return sysProCon ? sysProCon : ProfieController::getShareProCon(); }

// The catalog lookup handed to the codecs as a callback, so they can name mouse functions without
// knowing the menus; nullopt when no entry matches the button.
std::optional<int> singleMenuFunction(const BTN_INFO &button)
{
    const MenuInfo *entry = getSingleByBtnInfo(button);
    return entry ? std::optional<int>(entry->functionID) : std::nullopt;
}

} // namespace

int getFunIdByBtn(BTN_INFO btnInfo) { return static_cast<int>(btnInfo.FuncTableId); }

void setFunIDAndBtnType(BTN_INFO *btnInfo)
{
    // The record is decoded in place; a null pointer is ignored.
    if (btnInfo)
        ButtonEntryCodec::setFunIDAndBtnType(*btnInfo, singleMenuFunction);
}

QString getFWProfileName(int slot)
{
    QString name;
    OstrixPacedSteps steps;
    // The lambda writes into a local, which relies on runNow finishing the steps before this
    // function returns.
    addFWProfileNameRead(steps, slot, [&name](const QString &read) { name = read; });
    steps.runNow();
    return name;
}

void addFWProfileNameRead(OstrixPacedSteps &steps, int slot, std::function<void(const QString &name)> take)
{
    if (!isSlot(slot)) {
        // The refusal is queued as a step rather than done here, so take still gets its answer, a
        // null name, in its turn among the steps. The value a step returns is the wait after it in
        // ms; nothing was sent, so 0.
        steps.add([slot, take = std::move(take)] {
            refuseSlot(slot);
            take(QString());
            return 0;
        });
        return;
    }
    // The slot has to be selected before its name block can be read, so this goes ahead of the
    // read step.
    addReadyPro(steps, slot, kSelectProfileSlot);
    steps.add([slot, take = std::move(take)] {
        NameBlockCodec::NameBlock block{};
        block[0] = FirmwareLayout::kNameReportId;
        block[FirmwareLayout::kBlockNumberByte] = static_cast<std::uint8_t>(slot);
        GetCommand2(block.data(), FirmwareLayout::kNameBlockSize);
        const QString name = NameBlockCodec::decode(block);
        ZQ_DEBUG_IN(lcOstrixFirmware(), QStringLiteral("resultStr=%1").arg(name));
        take(name);
        return commandWaitMs;
    });
}

void setFWProfileName(int slot, const QString &Name)
{
    if (!isSlot(slot)) {
        refuseSlot(slot);
        return;
    }
    // Encoding comes before any transfer, so a refused name leaves the mouse untouched. A name
    // that is only too long is not refused: of 80 characters the first 65 are written, without a
    // warning.
    const std::optional<NameBlockCodec::NameBlock> block = NameBlockCodec::encode(slot, Name);
    if (!block) {
        ZqLogger::getLogger().warning(QStringLiteral("The name \"%1\" was not written to profile slot %2: the mouse keeps "
                                                     "names in plain ASCII letters only, without control characters. Rename "
                                                     "the profile without accents, symbols or line breaks and write it again.")
                                          .arg(Name).arg(slot + 1), lcOstrixFirmware());
        return;
    }
    ZQ_DEBUG_IN(lcOstrixFirmware(), QStringLiteral("name block %1: length %2, checksum %3")
                                        .arg(slot).arg((*block)[FirmwareLayout::kNameLengthByte])
                                        .arg((*block)[FirmwareLayout::kBlockChecksumByte]));
    SetCommand2(block->data(), FirmwareLayout::kNameBlockSize);
    pace(commandWaitMs);
    refreshDeviceData();
}

void getFWProfileDataPro(int slot)
{
    OstrixPacedSteps steps;
    addFWProfileDataProRead(steps, slot);
    steps.runNow();
}

// Fills the global currFWProfile, so two slot reads must not be interleaved.
void addFWProfileDataProRead(OstrixPacedSteps &steps, int slot)
{
    if (!isSlot(slot)) {
        steps.add([slot] {
            refuseSlot(slot);
            return 0;
        });
        return;
    }
    addReadyPro(steps, slot, kSelectProfileSlot);
    // Which buttons have macros is known only once the block is decoded, so the macro reads are
    // added from inside this step. It holds steps by reference for that, and the object must still
    // exist when the step runs.
    steps.add([&steps, slot] {
        ProfileBlockCodec::ProfileBlock block{};
        block[0] = FirmwareLayout::kProfileReportId;
        GetCommand2(block.data(), FirmwareLayout::kProfileBlockSize);
        ProfileBlockCodec::decode(block, currFWProfile, singleMenuFunction);
        // The macro blocks follow the profile block's wait, in button order.
        for (int i = 0; i < kButtonCount; ++i) {
            const BTN_INFO &button = currFWProfile.btnInfo[static_cast<std::size_t>(i)];
            // Reading asks for both the macro code and the macro button type, while the write
            // below goes by FuncTableId alone.
            if (button.FuncID == ButtonEntryCodec::kCodeMacro && button.btnType == kBtnTypeMacro)
                addFWMacroDataRead(steps, slot, i);
        }
        return commandWaitMs;
    });
}

// Sends no update end itself; setFWProfileData does that once both parts are written, and any
// other caller has to do the same.
void setFWProfileDataPro(int slot)
{
    if (!isSlot(slot)) {
        refuseSlot(slot);
        return;
    }
    // Macro blocks go first because the profile block is encoded from their outcome: a bit stays 0
    // when the button is no macro button or its macro could not be written.
    std::bitset<kButtonCount> macroWritten;
    for (int i = 0; i < kButtonCount; ++i) {
        if (getFunIdByBtn(currFWProfile.btnInfo[static_cast<std::size_t>(i)]) == ButtonEntryCodec::kCodeMacro)
            macroWritten[static_cast<std::size_t>(i)] = setFWMacroData(slot, i);
    }
    const ProfileBlockCodec::ProfileBlock block = ProfileBlockCodec::encode(currFWProfile, slot, macroWritten);
    SetCommand2(block.data(), FirmwareLayout::kProfileBlockSize);
    pace(commandWaitMs);
}

bool getFWProfileData(int slot)
{
    bool read = false;
    OstrixPacedSteps steps;
    addFWProfileDataRead(steps, slot, [&read](bool ok) { read = ok; });
    steps.runNow();
    return read;
}

// The read grows as it goes: each step decides whether more are needed. take is called once on
// every path: with false from the first step for a refused slot, with false when the name is
// empty, or with true from the last step.
void addFWProfileDataRead(OstrixPacedSteps &steps, int slot, std::function<void(bool read)> take)
{
    // Shared because several steps hold the callback and outlive this call, though only one of
    // them uses it.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(take));
    steps.add([slot, done] {
        // Cleared when the step runs, not when it is added, so the old contents stay readable
        // until the read really starts.
        currFWProfile = {};
        if (!isSlot(slot)) {
            refuseSlot(slot);
            (*done)(false);
        }
        return 0;
    });
    if (!isSlot(slot))
        return;
    // The name arrives in one step and is used in later ones, after this function has returned, so
    // it lives on the heap.
    auto name = std::make_shared<QString>();
    addFWProfileNameRead(steps, slot, [name](const QString &read) { *name = read; });
    steps.add([&steps, slot, name, done] {
        if (name->isEmpty()) {
            (*done)(false); // no profile there: nothing more to ask
            return 0;
        }
        ProfieController *profiles = store();
        const ProfileValuePtr stored = profiles->getProfileByName(*name);
        profiles->fwProfileID[static_cast<std::size_t>(slot)] = stored ? stored->profileId : -1;
        addFWProfileDataProRead(steps, slot);
        // Added behind the profile read, so the store does not take the new name before that read
        // has been queued.
        steps.addLocal([name, done] {
            store()->setCurrFWProfileName(*name);
            (*done)(true);
            return 0;
        });
        return 0;
    });
}

void setFWProfileData(int slot)
{
    // Checked here as well, although both calls below check it: otherwise a bad slot would be
    // logged twice and still be followed by an update end.
    if (!isSlot(slot)) {
        refuseSlot(slot);
        return;
    }
    setFWProfileName(slot, store()->currFWProfileName());
    setFWProfileDataPro(slot);
    refreshDeviceData();
}

} // namespace OstrixAction
