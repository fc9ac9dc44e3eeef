// Senders build the code and values of each message; readers look keys up in a fresh read of
// the preferences file and fall back to the documented defaults when anything is missing.
#include "OstrixActionMessaging.h"

#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "OstrixNotification.h"
#include "OstrixPreferencesFile.h"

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
    const auto all = OstrixPreferencesFile::readAll();
    if (!all || !all->contains(QStringLiteral("OSDTag")))
        return true;
    return OstrixNotificationValues::intValue(*all, QStringLiteral("OSDTag")) != 0;
}

QString daemonGetLaunchPath(int slot, int BIndex)
{
    const auto all = OstrixPreferencesFile::readAll();
    const QString key = QStringLiteral("Profile_%1_%2").arg(slot).arg(BIndex);
    if (!all || !all->contains(key))
        return QString();
    return all->value(key).toString();
}

QString daemonGetLinkAppPath(int slot)
{
    const auto all = OstrixPreferencesFile::readAll();
    if (!all)
        return QString();
    const QVariantMap links = all->value(QStringLiteral("LinkApp")).toMap();
    const QString pathKey = QStringLiteral("Profile_%1").arg(slot);
    if (!links.contains(pathKey))
        return QString();
    if (OstrixNotificationValues::intValue(links, QStringLiteral("IsActive_Profile_%1").arg(slot)) == 0)
        return QString();
    return links.value(pathKey).toString();
}

} // namespace OstrixAction
