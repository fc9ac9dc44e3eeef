#include "CtlMouseCommands.h"

#include "CtlMouseSession.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionChannel.h"
#include "OstrixActionFirmware.h"
#include "OstrixActionMacros.h"
#include "OstrixActionMessaging.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "ProfileValue.h"
#include "ZqDeviceRequester.h"

#include <QFileInfo>

namespace CtlMouseCommands {

namespace {

ProfieController &store()
{
    if (!sysProCon)
        sysProCon = ProfieController::getShareProCon();
    return *sysProCon;
}

std::optional<int> slotArgument(const QStringList &args, qsizetype count, const char *command)
{
    if (args.size() != count) {
        Ctl::usageError(QStringLiteral("%1 takes %2 argument(s)").arg(QLatin1String(command)).arg(count), command);
        return std::nullopt;
    }
    const auto slot = Ctl::parseSlot(args[0]);
    if (!slot)
        Ctl::usageError(QStringLiteral("\"%1\" is no slot; slots are 0 to 9").arg(args[0]), command);
    return slot;
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

// Binds the slot to the stored profile named `name`, as the application's Apply does. A stored
// profile that already has the name takes the slot, so no two stored profiles share a name.
void bindSlot(int slot, const QString &name)
{
    ProfieController &s = store();
    s.setCurrFWProfileIndex(slot);
    if (const ProfileValuePtr sameName = s.getProfileByName(name))
        s.setFwProfileId(sameName->profileId, slot);
    s.setSelectById(s.fwProfileID[static_cast<size_t>(slot)]);
    if (!s.currProfile())
        s.setFwProfileId(-1, slot);
    s.setCurrFWProfileName(name);
    s.saveCurrFWProfileToList();
}

} // namespace

Ctl::Status status(const QStringList &args)
{
    if (!args.isEmpty())
        return Ctl::usageError(QStringLiteral("status takes no arguments"), "status");
    CtlMouseSession mouse;
    if (!sysDeviceReq->isDevOn()) {
        Ctl::out(QStringLiteral("mouse: absent\n"));
        mouse.requireMouse();
        return Ctl::kFailed;
    }
    mouse.beginTransfers();
    const int active = OstrixAction::getProfileIndexByDevice();
    QStringList names;
    for (int slot = 0; slot < kSlotCount; ++slot)
        names << OstrixAction::getFWProfileName(slot);
    if (!mouse.transfersSucceeded(QStringLiteral("reading the mouse")))
        return Ctl::kFailed;
    QString text = QStringLiteral("mouse: present (%1)\nactive slot: %2\n").arg(mouse.productName()).arg(active);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const QString &name = names[slot];
        text += QStringLiteral("slot %1: %2\n").arg(slot).arg(name.isNull() ? QStringLiteral("(unreadable name)") : name);
    }
    Ctl::out(text);
    return Ctl::kOk;
}

Ctl::Status activate(const QStringList &args)
{
    const auto slot = slotArgument(args, 1, "activate");
    if (!slot)
        return Ctl::kUsage;
    CtlMouseSession mouse;
    if (!mouse.requireMouse())
        return Ctl::kFailed;
    mouse.beginTransfers();
    OstrixAction::setProfileIndexToDevice(*slot);
    if (!mouse.transfersSucceeded(QStringLiteral("activating slot %1").arg(*slot)))
        return Ctl::kFailed;
    OstrixAction::sendProfileChangeToDaemon(*slot);
    return Ctl::kOk;
}

Ctl::Status read(const QStringList &args)
{
    const auto slot = slotArgument(args, 2, "read");
    if (!slot)
        return Ctl::kUsage;
    const QString path = args[1];
    CtlMouseSession mouse;
    if (!mouse.requireMouse())
        return Ctl::kFailed;
    store();
    OstrixAction::initMenuList();
    mouse.beginTransfers();
    const bool holdsProfile = OstrixAction::getFWProfileData(*slot);
    if (!mouse.transfersSucceeded(QStringLiteral("reading slot %1").arg(*slot)))
        return Ctl::kFailed;
    if (!holdsProfile) {
        Ctl::err(QStringLiteral("slot %1 holds no profile (it has no name); nothing was written").arg(*slot));
        return Ctl::kFailed;
    }
    ProfileValue profile;
    profile.name = store().currFWProfileName();
    profile.profileData = currFWProfile;
    if (const ProfileValuePtr bound = store().getProValueByProid(store().fwProfileID[static_cast<size_t>(*slot)]))
        profile.profileId = bound->profileId;
    // The macros read from the mouse join the library first, so the file never names a macro
    // the library lacks.
    if (!OstrixAction::saveMenuList()) {
        Ctl::err(QStringLiteral("the macros read from slot %1 could not be saved to %2 (is the disk full?); "
                                "nothing was written and the macro library is unchanged")
                     .arg(*slot)
                     .arg(OstrixAction::getMenuInfoPath()));
        return Ctl::kFailed;
    }
    if (!profile.saveToPath(path)) {
        Ctl::err(QStringLiteral("%1: cannot be written; check the folder exists and is writable").arg(path));
        return Ctl::kFailed;
    }
    return Ctl::kOk;
}

Ctl::Status write(const QStringList &args)
{
    const auto slot = slotArgument(args, 2, "write");
    if (!slot)
        return Ctl::kUsage;
    const QString path = args[1];
    if (!QFileInfo(path).isFile()) {
        Ctl::err(QStringLiteral("%1: no such profile file").arg(path));
        return Ctl::kFailed;
    }
    const auto profile = ProfileValue::initWithPath(path);
    if (!profile || profile->name.isNull()) {
        Ctl::err(QStringLiteral("%1: cannot be read as a profile file (or its name is not valid UTF-8)").arg(path));
        return Ctl::kFailed;
    }
    if (profile->name.isEmpty() || !isAscii(profile->name)) {
        Ctl::err(QStringLiteral("%1: the profile's name \"%2\" cannot be kept by the mouse, which takes names of "
                                "ASCII characters only; rename it (for example with 'ostrixctl show --json' and "
                                "'ostrixctl pack')").arg(path, profile->name));
        return Ctl::kFailed;
    }
    CtlMouseSession mouse;
    if (!mouse.requireMouse())
        return Ctl::kFailed;
    store();
    OstrixAction::initMenuList();
    for (int i = 0; i < kButtonCount; ++i) {
        const BTN_INFO &b = profile->profileData.btnInfo[static_cast<size_t>(i)];
        if (b.FuncTableId == 6 && !OstrixAction::getMacroById(static_cast<int>(b.MacroID)))
            Ctl::err(QStringLiteral("button %1 names macro %2, which the macro library does not hold; "
                                    "the mouse gets it as a disabled button").arg(i).arg(b.MacroID));
    }

    store().setCurrFWProfileName(profile->name);
    currFWProfile = profile->profileData;
    mouse.beginTransfers();
    OstrixAction::setFWProfileData(*slot);
    if (!mouse.transfersSucceeded(QStringLiteral("writing slot %1").arg(*slot))) {
        Ctl::err(QStringLiteral("the profile library was left unchanged; the slot may hold a partial profile until it is written again"));
        return Ctl::kFailed;
    }
    selProfile = profile->profileData;
    bindSlot(*slot, profile->name);
    OstrixAction::sendMessageToDaemon(101);
    return Ctl::kOk;
}

Ctl::Status reset(const QStringList &args)
{
    if (!args.isEmpty())
        return Ctl::usageError(QStringLiteral("reset takes no arguments"), "reset");
    CtlMouseSession mouse;
    if (!mouse.requireMouse())
        return Ctl::kFailed;
    mouse.beginTransfers();
    OstrixAction::resetDevPro();
    if (!mouse.transfersSucceeded(QStringLiteral("resetting the mouse")))
        return Ctl::kFailed;
    return Ctl::kOk;
}

} // namespace CtlMouseCommands
