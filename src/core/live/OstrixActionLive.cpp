// Live writers. Every command waits its 30 ms through the channel; nothing is read back.
#include "OstrixActionLive.h"

#include "ButtonEntryCodec.h"
#include "FirmwareLayout.h"
#include "MacroBlockCodec.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionChannel.h"
#include "OstrixActionMacroBlocks.h"
#include "OstrixActionMacros.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "OstrixPacer.h"
#include "ProfieController.h"
#include "ProfileBlockCodec.h"
#include "TooltipManager.h"
#include "ZqKey.h"


#include <algorithm>
#include <array>

namespace OstrixAction {

namespace {

// The last path component without its extension: "/usr/bin/" gives "bin" (trailing slashes
// do not count) and ".tool" stays ".tool" (a leading dot starts no extension).
QString launchCaption(const QString &path)
{
    QString last = path;
    // The size check keeps a lone "/" from being chopped to nothing, so the root path is captioned
    // "/".
    while (last.size() > 1 && last.endsWith(QLatin1Char('/')))
        last.chop(1);
    if (last != QLatin1String("/"))
        last = last.mid(last.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    // The text before the last dot is compared with a run of dots of the same length: "..tool" has
    // its last dot at 1 and "." before it, so it stays whole, while "a.b.sh" becomes "a.b".
    if (dot > 0 && last.left(dot) != QString(dot, QLatin1Char('.')))
        last.truncate(dot);
    return last;
}

constexpr std::uint8_t kWriteButton = 0x0E;
constexpr std::uint8_t kSetup = 0xC4;
constexpr std::uint8_t kLightingEnd = 0x03;
constexpr std::uint8_t kSetPageValue = 0;
constexpr std::uint8_t kSetActiveLevel = 1;
constexpr std::uint8_t kSecondSettingLift = 0x2E;

ProfieController *store() { return sysProCon ? sysProCon : ProfieController::getShareProCon(); }

std::uint8_t low(std::uint32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

// The English key doubles as the text when no translation is at hand.
QString localized(const char *key)
{
    TooltipManager *tooltips = sysTooltip ? sysTooltip : TooltipManager::shareTooltipManager();
    const QString text = tooltips->getTooltip(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromLatin1(key) : text;
}

void sendLightingEnd()
{
    std::array<std::uint8_t, shortCommandLength> command{kSetup, kLightingEnd, 3, 3, 3};
    SetCommand(command.data(), shortCommandLength);
    pace(commandWaitMs);
}

// Only the low byte of value is sent, so 0x1FF would arrive as 0xFF; callers must pass values that
// fit in a byte.
void setPageValue(int offset, std::uint32_t value)
{
    setSettingToDevicePro(kSetPageValue, static_cast<std::uint8_t>(offset), low(value));
}

} // namespace

// Bytes 0-2 belong to the caller, which puts the command header and button slot there; only the
// entry is written here, and a null command is ignored.
void setBtnInfoDataPro(std::uint8_t *command, BTN_INFO BtnInfo)
{
    if (!command)
        return;
    const ButtonEntryCodec::ButtonEntry entry = ButtonEntryCodec::encodeLive(BtnInfo);
    std::copy(entry.begin(), entry.end(), command + 3);
}

void setBtnInfoToDevicePro(int index, BTN_INFO BtnInfo)
{
    if (index < 0 || index >= kButtonCount)
        return;
    // Must be set before the macro branch, which passes this slot to setFWMacroData.
    currSetProfileID = store()->currFWProfileIndex();
    std::array<std::uint8_t, shortCommandLength> command{kSetup, kWriteButton,
                                                         static_cast<std::uint8_t>(FirmwareLayout::buttonSlot(index))};
    setBtnInfoDataPro(command.data(), BtnInfo);

    // The macro is stored before the button command goes out, so the button is not pointed at a
    // macro that failed to be written. currFWProfile is overwritten as a whole here, while
    // currSetProfile keeps its old entry for this button.
    if (BtnInfo.FuncTableId == ButtonEntryCodec::kCodeMacro) {
        currFWProfile = currSetProfile;
        currFWProfile.btnInfo[static_cast<std::size_t>(index)] = BtnInfo;
        if (!setFWMacroData(currSetProfileID, index)) {
            command[3] = ButtonEntryCodec::kCodeDisabled;
            command[4] = 0;
            command[5] = 0;
        }
    }
    SetCommand(command.data(), shortCommandLength);
    pace(commandWaitMs);
}

void setColorToDevice2()
{
    currSetProfileID = store()->currFWProfileIndex();
    for (int z = 0; z < kLedZoneCount; ++z) {
        const LightColorInfo &colour = currSetProfile.lightColorArr[static_cast<std::size_t>(z)];
        // Each zone takes four bytes, effect first: zone 1 has its effect at 0x2A and its colours
        // at 0x2B to 0x2D. The effect byte is left alone here; setModelToDevice writes it.
        const int effect = kLiveZoneEffectOffset + 4 * z;
        setPageValue(effect + 1, colour.cR);
        setPageValue(effect + 2, colour.cG);
        setPageValue(effect + 3, colour.cB);
    }
    sendLightingEnd();
}

void setSettingToDevice()
{
    const Ostrix_PROFILE &p = currSetProfile;
    for (std::size_t n = 0; n < kDpiLevelMax; ++n) {
        // Levels are five bytes apart with Y just below X: level 2 has X at offset 14 and Y at 13.
        setPageValue(kLiveLevelXOffset + 5 * static_cast<int>(n), p.xSensArr[n]);
        setPageValue(kLiveLevelYOffset + 5 * static_cast<int>(n), p.ySensArr[n]);
    }
    // Level count in the high four bits, active level in the low four: 5 levels with level 2
    // active give 0x52. An active level above 15 would spill into the count.
    setPageValue(kLiveDpiOffset, p.dpiLevel * 16 + p.currSelectDPI);
    setSettingToDevicePro(kSetActiveLevel, low(p.currSelectDPI), 0);
    setPageValue(kLiveLiftOffset, p.liftHeight | FirmwareLayout::kLiftMark);
    setSettingToDevicePro2(kSecondSettingLift, low(p.liftHeight), 0);
}

void setRateToDevice(int rate)
{
    // A negative rate is raised to 0 first, since the unsigned conversion would turn -1 into a
    // huge number.
    setPageValue(kLiveIntervalOffset, ProfileBlockCodec::intervalOfRate(static_cast<std::uint32_t>(std::max(rate, 0))));
    pace(commandWaitMs);
}

void setModelToDevice()
{
    // Mode 0 gives the third zone a different effect from the rest; every other mode gives all
    // zones effect 3. The colour bytes are not resent.
    const std::array<std::uint8_t, kLedZoneCount> effects =
        currSetProfile.modeType == 0 ? std::array<std::uint8_t, kLedZoneCount>{1, 1, 2, 1}
                                     : std::array<std::uint8_t, kLedZoneCount>{3, 3, 3, 3};
    for (int z = 0; z < kLedZoneCount; ++z)
        setPageValue(kLiveZoneEffectOffset + 4 * z, effects[static_cast<std::size_t>(z)]);
    sendLightingEnd();
}

QString getBtnCaption(BTN_INFO btnInfo, int GetIndex)
{
    switch (btnInfo.btnType) {
    case kBtnTypeMacro: {
        const QString name = getMacroNameById(static_cast<int>(btnInfo.MacroID));
        // A generated name is replaced by a general label. An unknown macro number yields a null
        // name, which is returned as it is.
        if (name.startsWith(QLatin1String(MacroBlockCodec::kGeneratedNamePrefix)))
            return localized("MACRO KEY");
        return name;
    }
    case kBtnTypeSingle:
        // For this type MacroID is no macro number but selects the source: 1 looks FuncID up in
        // the menu, 2 names the key code in KeyBit[0].
        if (btnInfo.MacroID == 1)
            return getMenuNameByFunId(static_cast<int>(btnInfo.FuncID), singleMenuNode.get());
        if (btnInfo.MacroID == 2)
            return ZqKey::getStrByKeycode(static_cast<int>(btnInfo.KeyBit[0]));
        return QString();
    case kBtnTypeSensitivity:
        return getMenuNameByFunId(static_cast<int>(btnInfo.FuncID), sensitivityMenuNode.get());
    case kBtnTypeLaunch: {
        ProfieController *profiles = store();
        // The path comes from the store by running slot and GetIndex, not from btnInfo, so
        // GetIndex must be the button's own index; the other types ignore it.
        const QString path = profiles->getLaunchPath(profiles->currFWProfileIndex(), GetIndex);
        if (path.isEmpty())
            return QString();
        return launchCaption(path);
    }
    case kBtnTypeDisabled:
        return localized("Disable");
    default:
        switch (btnInfo.FuncID) {
        case 0xEF:
            return QStringLiteral("T Key");
        case 0xF0:
            return QStringLiteral("Page UP(Win)");
        case 0xF1:
            return QStringLiteral("Page Down(Win)");
        default:
            return QString();
        }
    }
}

} // namespace OstrixAction
