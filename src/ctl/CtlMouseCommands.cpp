/*
 * Reads, writes, activates and resets the mouse's slots and prints their status. Each command
 * checks its arguments before it opens a CtlMouseSession, then puts its transfers between
 * beginTransfers() and transfersSucceeded(), because a failed transfer shows in the session's
 * count. Profile data does not travel as arguments: read() and write() exchange it with the
 * OstrixAction functions through the global currFWProfile and the store's current profile name.
 * The agent is told of a change only after the mouse has taken it.
 */
#include "CtlMouseCommands.h"

#include "CtlFiles.h"
#include "CtlMouseSession.h"
#include "FirmwareLayout.h"
#include "FirmwareLog.h"
#include "MacroInfo.h"
#include "OstrixActionMacroBlocks.h"
#include "OstrixBuildConfig.h"
#include "OstrixPreferences.h"
#include "ProfileRecordRules.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionChannel.h"
#include "OstrixActionFirmware.h"
#include "OstrixActionMacros.h"
#include "OstrixActionMessaging.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "ProfileValue.h"
#include "ZqDeviceRequester.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace CtlMouseCommands {

namespace {

// The name block's text field.
constexpr int kMouseNameMax = FirmwareLayout::kNameTextMax;

// Also fills the global sysProCon on first use. read() and write() call it once for that effect
// alone, so the global is set before the OstrixAction calls that follow.
ProfieController &store()
{
    if (!sysProCon)
        sysProCon = ProfieController::getShareProCon();
    return *sysProCon;
}

// Nothing returned means the usage error is already printed and the caller returns kUsage. `count`
// covers all arguments including the slot, which comes first, so it must be at least 1 for args[0]
// to exist.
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

// Control characters and an empty text pass this test; mouseNameFault() looks for those
// separately.
bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

// Why the mouse cannot keep the name as it is; empty when it can.
QString mouseNameFault(const QString &name)
{
    // Each answer is the end of a sentence that write() starts with the profile's name, so a new
    // one has to read on from there.
    if (name.isEmpty())
        return QStringLiteral("is empty, and a slot without a name counts as holding no profile");
    const auto isControl = [](QChar c) { return c.category() == QChar::Other_Control; };
    // Tested before the ASCII check, which a line break (0x0A) would pass.
    if (std::any_of(name.begin(), name.end(), isControl))
        return QStringLiteral("holds control characters (line breaks, escapes), which the mouse is never given");
    if (!isAscii(name))
        return QStringLiteral("cannot be kept by the mouse, which takes names of ASCII characters only");
    // Only ASCII gets this far, so the number of characters is also the number of bytes the name
    // takes.
    if (name.size() > kMouseNameMax)
        return QStringLiteral("is %1 characters long; the mouse keeps %2").arg(name.size()).arg(kMouseNameMax);
    return QString();
}

// Binds the slot to the stored profile named `name`, as the application's Apply does. A stored
// profile that already has the name takes the slot, so no two stored profiles share a name.
// False when the library or the preferences could not be saved.
bool bindSlot(int slot, const QString &name)
{
    // saveCurrFWProfileToList() takes no arguments, so the current slot, the selection and the
    // name must all be set before it is called.
    ProfieController &s = store();
    s.setCurrFWProfileIndex(slot);
    if (const ProfileValuePtr sameName = s.getProfileByName(name))
        s.setFwProfileId(sameName->profileId, slot);
    // Selects whatever the slot is bound to by now: the profile of the same name if there was one,
    // otherwise the earlier binding.
    s.setSelectById(s.fwProfileID[static_cast<size_t>(slot)]);
    // The slot's number selected no stored profile, so the binding is cleared rather than saved
    // with a number that leads nowhere.
    if (!s.currProfile())
        s.setFwProfileId(-1, slot);
    s.setCurrFWProfileName(name);
    return s.saveCurrFWProfileToList();
}

} // namespace

// Does all its reading before it prints, so a transfer that fails halfway leaves standard output
// empty instead of holding half a status.
Ctl::Status status(const QStringList &args)
{
    QStringList rest = args;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (!rest.isEmpty())
        return Ctl::usageError(QStringLiteral("status takes no arguments but --json"), "status");
    CtlMouseSession mouse;
    // An absent mouse is a result as well as a failure: standard output gets a line that a script
    // can parse, requireMouse() is called just for its advice on standard error, and the exit
    // status is kFailed.
    if (!sysDeviceReq->isDevOn()) {
        Ctl::out(json ? QStringLiteral("{\"present\": false}\n") : QStringLiteral("mouse: absent\n"));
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
    // The register keeps four bits; 10-15 name no slot.
    const bool activeIsSlot = active >= 0 && active < kSlotCount;
    if (json) {
        QJsonArray slotList;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // A null name could not be read, while an empty one was read and means the slot holds
            // no profile. In JSON the first becomes null and the second "", and holdsProfile is
            // false for both.
            const QString &name = names[slot];
            slotList.append(QJsonObject{{"slot", slot},
                                     {"name", name.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(name)},
                                     {"holdsProfile", !name.isEmpty()}});
        }
        // The USB numbers are printed as four lower-case hex digits, padded with zeros: 0x1B would
        // become "001b".
        const QJsonObject device{{"name", mouse.productName()},
                                 {"vendorId", QStringLiteral("%1").arg(OstrixBuild::usbVendorId, 4, 16, QLatin1Char('0'))},
                                 {"productId", QStringLiteral("%1").arg(OstrixBuild::usbProductId, 4, 16, QLatin1Char('0'))}};
        const QJsonObject status{{"present", true},
                                 {"activeSlot", activeIsSlot ? QJsonValue(active) : QJsonValue(QJsonValue::Null)},
                                 {"slots", slotList},
                                 {"device", device}};
        Ctl::out(QString::fromUtf8(QJsonDocument(status).toJson(QJsonDocument::Indented)));
        return Ctl::kOk;
    }
    QString text = QStringLiteral("mouse: present (%1)\n").arg(Ctl::escaped(mouse.productName()));
    // The text form shows the odd number, for example "unknown (the mouse reports 12)", where the
    // JSON form has only null.
    text += activeIsSlot ? QStringLiteral("active slot: %1\n").arg(active)
                         : QStringLiteral("active slot: unknown (the mouse reports %1)\n").arg(active);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const QString &name = names[slot];
        text += QStringLiteral("slot %1: %2\n").arg(slot).arg(name.isNull() ? QStringLiteral("(unreadable name)") : Ctl::escaped(name));
    }
    Ctl::out(text);
    return Ctl::kOk;
}

// The agent hears of the new slot only after the transfers succeeded, so it does not follow a
// switch that the mouse never made.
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

// Nothing is written to `path` until the slot was read without a failed transfer, was found to
// hold a profile, and its macros were saved.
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
    // A false answer means "no profile" only once the transfers are known to have succeeded, so
    // the failure count is checked first. Otherwise an unplugged mouse could be reported as an
    // empty slot.
    const bool holdsProfile = OstrixAction::getFWProfileData(*slot);
    if (!mouse.transfersSucceeded(QStringLiteral("reading slot %1").arg(*slot)))
        return Ctl::kFailed;
    if (!holdsProfile) {
        Ctl::err(QStringLiteral("slot %1 holds no profile (it has no name); nothing was written").arg(*slot));
        return Ctl::kFailed;
    }
    // getFWProfileData() leaves its results in the store's current name and in currFWProfile; they
    // are gathered here into one record for the file.
    ProfileValue profile;
    profile.name = store().currFWProfileName();
    profile.profileData = currFWProfile;
    // The file carries the number of the stored profile the slot is bound to. An unbound slot
    // leaves the number as a new ProfileValue has it.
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
    QString error;
    // The macro library has been saved by now and stays that way even if this write fails.
    if (!CtlFiles::write(path, profile.fileImage(), &error)) {
        Ctl::err(QStringLiteral("%1: cannot be written (%2); check the folder exists and is writable")
                     .arg(CtlFiles::nameOf(path, true), error));
        return Ctl::kFailed;
    }
    return Ctl::kOk;
}

// Works from the least to the most lasting step: the file is read and checked in full, then the
// mouse is written, and only then is the library bound to the slot. A fault at one step leaves the
// later ones undone.
Ctl::Status write(const QStringList &args)
{
    const auto slot = slotArgument(args, 2, "write");
    if (!slot)
        return Ctl::kUsage;
    const QString path = args[1];
    const QString shown = CtlFiles::nameOf(path);
    QString error;
    const auto profile = CtlFiles::readProfile(path, &error);
    if (!profile) {
        Ctl::err(QStringLiteral("%1: %2; nothing was written to the mouse").arg(shown, error));
        return Ctl::kFailed;
    }
    // A file made elsewhere gets the checks pack makes, before anything reaches the mouse.
    if (const auto fault = ProfileRecordRules::checkProfileValue(*profile)) {
        Ctl::err(QStringLiteral("%1: %2; nothing was written to the mouse").arg(shown, fault->text()));
        return Ctl::kFailed;
    }
    if (const QString why = mouseNameFault(profile->name); !why.isEmpty()) {
        Ctl::err(QStringLiteral("%1: the profile's name \"%2\" %3; nothing was written to the mouse. Rename it (for "
                                "example with 'ostrixctl show --json' and 'ostrixctl pack')").arg(shown, profile->name, why));
        return Ctl::kFailed;
    }
    CtlMouseSession mouse;
    if (!mouse.requireMouse())
        return Ctl::kFailed;
    store();
    OstrixAction::initMenuList();
    // This loop only warns. A macro that is unknown or cannot be kept whole does not stop the
    // write, so the user learns beforehand what will differ on the mouse.
    for (int i = 0; i < kButtonCount; ++i) {
        const BTN_INFO &b = profile->profileData.btnInfo[static_cast<size_t>(i)];
        // MacroID is looked up only for buttons with this FuncTableId; the others are passed over.
        if (b.FuncTableId != 6)
            continue;
        const MacroInfo *macro = OstrixAction::getMacroById(static_cast<int>(b.MacroID));
        if (!macro) {
            Ctl::err(QStringLiteral("button %1 names macro %2, which the macro library does not hold; "
                                    "the mouse gets it as a disabled button").arg(i).arg(b.MacroID));
            continue;
        }
        for (const QString &issue : OstrixAction::describeMacroWriteIssues(*macro))
            Ctl::err(QStringLiteral("button %1, macro \"%2\": %3").arg(i).arg(macro->nameStr, issue));
        const QString &macroName = macro->nameStr;
        // No warning for an empty name or one with the generated prefix; only a name that somebody
        // chose is worth reporting as lost.
        if (!macroName.isEmpty() && !macroName.startsWith(QLatin1String(MacroBlockCodec::kGeneratedNamePrefix))
            && !MacroBlockCodec::isNameWritten(macroName))
            Ctl::err(QStringLiteral("button %1, macro \"%2\": the name is not written to the mouse (it is not plain "
                                    "ASCII, or holds control characters), so the macro reads back without it")
                         .arg(i).arg(macro->nameStr));
    }

    // setFWProfileData() is given just the slot. The name and the data have to be in the store and
    // in currFWProfile before it runs.
    store().setCurrFWProfileName(profile->name);
    currFWProfile = profile->profileData;
    mouse.beginTransfers();
    {
        // Every macro problem was just said in this program's words; the core's log lines on the
        // same would only repeat them (they show with OSTRIX_DEBUG=1).
        auto &firmwareLog = const_cast<QLoggingCategory &>(lcOstrixFirmware());
        // The previous setting is remembered and put back after the transfer, so warnings are
        // muted for this one call only. With debug output enabled they are not muted at all.
        const bool warned = firmwareLog.isWarningEnabled();
        if (!firmwareLog.isDebugEnabled())
            firmwareLog.setEnabled(QtWarningMsg, false);
        OstrixAction::setFWProfileData(*slot);
        firmwareLog.setEnabled(QtWarningMsg, warned);
    }
    // Returning here skips bindSlot(), which is why the library is unchanged whatever part of the
    // slot was written.
    if (!mouse.transfersSucceeded(QStringLiteral("writing slot %1").arg(*slot))) {
        Ctl::err(QStringLiteral("the profile library was left unchanged; the slot may hold a partial profile until it is written again"));
        return Ctl::kFailed;
    }
    // bindSlot() is passed only the slot and the name, so the data is placed in the global
    // selProfile before the call.
    selProfile = profile->profileData;
    const bool saved = bindSlot(*slot, profile->name);
    // Sent whether or not the library could be saved, since the mouse holds the new profile in
    // both cases.
    OstrixAction::sendMessageToDaemon(101);
    if (!saved) {
        Ctl::err(QStringLiteral("the mouse holds the profile in slot %1, but the profile library or the preferences "
                                "could not be saved (see above); ostrix-option may not show the slot as bound to it. "
                                "Make %2 and %3 writable and write the slot again")
                     .arg(*slot)
                     .arg(store().sysProPath(), OstrixPreferences::defaultFilePath()));
        return Ctl::kFailed;
    }
    return Ctl::kOk;
}

// The outcome of resetDevPro() is judged by the session's failure count alone.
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
