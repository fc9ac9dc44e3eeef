// Report decoding and message handling. Display requests go through getShowFrmView, which gives
// nothing while the switch is off; status messages to the application never depend on it.
#include "DealwithMessage.h"

#include "ActiveApplicationSource.h"
#include "DaemonEnvironment.h"
#include "DaemonSettings.h"
#include "DesktopAppIdResolver.h"
#include "OsdDisplay.h"
#include "OstrixActionMessaging.h"
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "OstrixNotification.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcOstrixDaemon, "ostrix.daemon")

namespace {
constexpr std::uint8_t vendorReportId = 3;
constexpr int slotCount = 10;
constexpr int buttonSlotCount = 19;
} // namespace

DealwithMessage::DealwithMessage(DaemonEnvironment *environment, OstrixDistributedCenter *center, QObject *parent)
    : ZqUSBDealwithObj(parent), m_environment(environment), m_optionPath(DaemonSettings::optionPath())
{
    if (center != nullptr)
        setNotificationCenter(center);
    OstrixDistributedCenter *observed = center != nullptr ? center : OstrixDistributedCenter::defaultCenter();
    if (!observed->addObserver(QString::fromLatin1(OstrixBus::settingChangeName),
                               [this](const OstrixNotification &notification) { apReportPro(notification); }))
        qCWarning(lcOstrixDaemon) << "No session bus: the configuration application's messages cannot reach the agent.";
    m_environment->createProfileStore();
    m_isOsd = OstrixAction::daemonGetOsd();
}

void DealwithMessage::observeActiveApplications(ActiveApplicationSource *source)
{
    connect(source, &ActiveApplicationSource::activeApplicationChanged, this, &DealwithMessage::applicationDidLaunch);
}

void DealwithMessage::andDevPro()
{
    ZqUSBDealwithObj::andDevPro();
    m_environment->startListenDev();
    emit presenceChanged(true);
}

void DealwithMessage::removeDevPro()
{
    ZqUSBDealwithObj::removeDevPro();
    emit presenceChanged(false);
}

void DealwithMessage::didEndInit()
{
    if (!isOnDev())
        return;
    qCDebug(lcOstrixDaemon).noquote() << QStringLiteral("Doemon%1").arg(QStringLiteral("resetDev2"));
    m_environment->startListenDev();
    m_environment->resetDevPro();
    emit mouseReady();
}

void DealwithMessage::dealWithMsg(const std::uint8_t *report)
{
    qCDebug(lcOstrixDaemon).noquote() << QString::asprintf("Daemon Rec %0x %0x %0x %0x %0x %0x %0x %0x", report[0],
                                                           report[1], report[2], report[3], report[4], report[5],
                                                           report[6], report[7]);
    if (report[0] == vendorReportId)
        dealWithReport(report);
}

void DealwithMessage::dealWithReport(const std::uint8_t *report)
{
    switch (report[1]) {
    case 0xA1:
        setLockWithReport(report);
        break;
    case 0xA2:
        setProfileWithReport(report);
        break;
    case 0xA3:
        setDpiWithReport(report);
        break;
    case 0xA4:
        setRateWithReport(report);
        break;
    case 0xA5:
        dealyLaunchAp(report);
        break;
    default:
        break;
    }
}

void DealwithMessage::showKey(const QString &key)
{
    if (OsdDisplay *view = getShowFrmView())
        view->showWithImageTag(key);
}

void DealwithMessage::setLockWithReport(const std::uint8_t *report)
{
    showKey(report[2] == 1 ? QStringLiteral("lock") : QStringLiteral("unlock"));
}

void DealwithMessage::setProfileWithReport(const std::uint8_t *report)
{
    const int slot = report[2];
    if (slot >= slotCount)
        return;
    emit slotReported(slot);
    if (checkApLaunch()) {
        // The application selects the page and asks for the display itself.
        sendDevStatus(1, slot);
        return;
    }
    showKey(QStringLiteral("P%1").arg(slot + 1));
}

void DealwithMessage::setDpiWithReport(const std::uint8_t *report)
{
    if (OsdDisplay *view = getShowFrmView())
        view->showDpi(report[2], report[4], report[3]);
    emit dpiReported(report[2], report[4], report[3]);
    sendDevStatus(2, QList<int>{report[2], report[3], report[4]});
}

void DealwithMessage::setRateWithReport(const std::uint8_t *) {}

void DealwithMessage::dealyLaunchAp(const std::uint8_t *report)
{
    const int slot = report[2];
    const int buttonSlot = report[3];
    if (slot >= slotCount || buttonSlot >= buttonSlotCount)
        return;
    const int buttonIndex = (buttonSlot == 17 || buttonSlot == 18) ? buttonSlot - 3 : buttonSlot;
    const QString path = OstrixAction::daemonGetLaunchPath(slot, buttonIndex);
    if (path.isNull())
        return;
    launchAppByPath(path);
}

bool DealwithMessage::checkApLaunch()
{
    return m_environment->isOptionRunning();
}

void DealwithMessage::apReportPro(const OstrixNotification &notification)
{
    using namespace OstrixNotificationValues;
    const QVariantMap &info = notification.userInfo;
    switch (messageCode(notification.object)) {
    case 101:
        refrshSetting();
        break;
    case 110:
        setOsdSwitch(numberedValue(info, 1) != 0);
        break;
    case 111: {
        const int item = numberedValue(info, 1);
        const int a = numberedValue(info, 2);
        // The application shows what it changed; the tray follows it whether or not it is shown.
        if (item == 1)
            emit slotReported(a);
        else if (item == 3)
            emit dpiReported(a, numberedValue(info, 3), numberedValue(info, 4));
        if (!m_isOsd)
            break;
        OsdDisplay *view = getShowFrmView();
        if (view == nullptr)
            break;
        switch (item) {
        case 1:
            view->showWithImageTag(QStringLiteral("P%1").arg(a + 1));
            break;
        case 2:
            view->showWithImageTag(a == 0 ? QStringLiteral("normal") : QStringLiteral("battle"));
            break;
        case 3:
            view->showDpi(a, numberedValue(info, 3), numberedValue(info, 4));
            break;
        case 4:
            view->showWithImageTag(QStringLiteral("rate%1").arg(a));
            break;
        default:
            view->showWithImageTag(QString());
            break;
        }
        break;
    }
    case 121:
        qCInfo(lcOstrixDaemon).noquote() << "Domen  Relaunch";
        QTimer::singleShot(relaunchDelayMs, this, [this] { openDrive(); });
        break;
    case 122:
        setIsCurrTemple(numberedValue(info, 1) != 0);
        break;
    default:
        break;
    }
}

void DealwithMessage::refrshSetting()
{
    qCDebug(lcOstrixDaemon).noquote() << QStringLiteral("更新Setting");
    m_environment->refreshProfiles();
    reSetCurrProfile();
    emit settingsReloaded();
}

void DealwithMessage::reSetCurrProfile()
{
    m_environment->pause(reSetCurrProfileMs);
}

bool DealwithMessage::openDrive()
{
    if (m_environment->isOptionRunning() || m_environment->isProgramRunning(m_optionPath))
        return false;
    const QFileInfo program(m_optionPath);
    if (program.exists() && program.isFile() && program.isExecutable())
        m_environment->startProgram(m_optionPath);
    else
        qCWarning(lcOstrixDaemon).noquote()
            << QStringLiteral("Cannot start the configuration application: \"%1\" is not a program. Set OptionPath "
                              "in the agent's settings file.").arg(m_optionPath);
    return true;
}

void DealwithMessage::applicationDidLaunch(const QString &path)
{
    if (!isOnDev())
        return;
    dealWithAppLaunchPro(path);
}

void DealwithMessage::dealWithAppLaunchPro(const QString &path)
{
    if (path.isEmpty())
        return;
    // Links may name the program through a symbolic link (/usr/bin/x -> /opt/x/x); the active
    // application's path is always resolved.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    for (int slot = 0; slot < slotCount; ++slot) {
        const QString link = OstrixAction::daemonGetLinkAppPath(slot);
        if (link.isEmpty())
            continue;
        // A link chosen from the desktop's application list names its desktop file.
        const QString linked = link.endsWith(QLatin1String(".desktop")) ? DesktopAppIdResolver::programOfDesktopFile(link)
                                                                        : QFileInfo(link).canonicalFilePath();
        if (link == path || (!resolved.isEmpty() && linked == resolved)) {
            m_environment->setProfileIndexToDevice(slot);
            return;
        }
    }
}

void DealwithMessage::launchAppByPath(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    m_environment->openPath(path);
}

OsdDisplay *DealwithMessage::getShowFrmView()
{
    if (!m_isOsd)
        return nullptr;
    return m_environment->presentDisplay();
}

void DealwithMessage::selectProfile(int slot)
{
    if (!isOnDev() || slot < 0 || slot >= slotCount)
        return;
    m_environment->setProfileIndexToDevice(slot);
    emit slotReported(slot);
    if (checkApLaunch()) {
        sendDevStatus(1, slot);
        return;
    }
    showKey(QStringLiteral("P%1").arg(slot + 1));
}

void DealwithMessage::setOsdSwitch(bool on)
{
    m_isOsd = on;
    emit osdSwitchChanged(on);
}
