// Senders build the code and values of each message; readers go through the store's
// preferences file (fresh read per call) and fall back to the defaults when anything is missing.
#include "OstrixActionMessaging.h"

#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "OstrixNotification.h"
#include "OstrixPreferences.h"

namespace OstrixAction {

namespace {

bool post(int code, const QVariantMap &userInfo)
{
    return OstrixDistributedCenter::defaultCenter()->postNotificationName(
        QString::fromLatin1(OstrixBus::settingChangeName), QString::number(code), userInfo);
}

} // namespace

bool sendMessageToDaemon(int code)
{
    return post(code, {});
}

bool sendMessageToDaemon(int code, const QList<int> &ValueArrs)
{
    return post(code, OstrixNotificationValues::userInfoFromValues(ValueArrs));
}

bool sendProfileChangeToDaemon(int slot)
{
    return sendMessageToDaemon(111, {1, slot});
}

bool sendModeChangeToDaemon(int mode)
{
    return sendMessageToDaemon(111, {2, mode});
}

bool sendDPiChangeToDaemon(int level, int X, int Y)
{
    return sendMessageToDaemon(111, {3, level, X, Y});
}

bool sendRateChangeToDaemon(int rate)
{
    return sendMessageToDaemon(111, {4, rate});
}

bool setIsDpiTem(bool flag)
{
    return sendMessageToDaemon(122, {flag ? 1 : 0});
}

bool sendRelaunchDaemon()
{
    return sendMessageToDaemon(121);
}

bool daemonGetOsd()
{
    // Absent, unreadable or not a boolean: the display stays on.
    return OstrixPreferences().osdTag().value_or(true);
}

QString daemonGetLaunchPath(int slot, int BIndex)
{
    return OstrixPreferences().launchPath(slot, BIndex);
}

QString daemonGetLinkAppPath(int slot)
{
    const OstrixPreferences preferences;
    if (!preferences.linkAppIsActive(slot).value_or(false))
        return QString();
    return preferences.linkAppPath(slot);
}

} // namespace OstrixAction
