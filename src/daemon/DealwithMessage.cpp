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

#include <limits>
#include <optional>

// Turns the mouse's vendor reports and the application's numbered messages into displays, status
// messages and signals for the tray. Reports go through dealWithMsg and dealWithReport to one
// method per type; messages enter at apReportPro, which checks the values it uses first. A change
// of the active application takes a third path, which compares the slots' links and switches the
// mouse. m_isOsd decides whether anything is drawn, and m_reloadPause spaces out the reloads of
// the profile store.
Q_LOGGING_CATEGORY(lcOstrixDaemon, "ostrix.daemon")

namespace {
constexpr std::uint8_t vendorReportId = 3;
// Slots are 0 to 9 here and in the environment; only the picture keys P1 to P10 count from 1.
constexpr int slotCount = 10;
constexpr int buttonSlotCount = 19;
// What message 111 may carry: DPI levels 0-4, DPI codes of one byte (as the mouse holds them),
// report rates 0-3.
constexpr int dpiLevelCount = 5;
constexpr int maxDpiCode = 255;
constexpr int reportRateCount = 4;
} // namespace

DealwithMessage::DealwithMessage(DaemonEnvironment *environment, OstrixDistributedCenter *center, QObject *parent)
    : ZqUSBDealwithObj(parent), m_environment(environment), m_optionPath(DaemonSettings::optionPath())
{
    if (center != nullptr)
        setNotificationCenter(center);
    // Without a centre of its own the handler listens on the default one, so observed is never the
    // null argument.
    OstrixDistributedCenter *observed = center != nullptr ? center : OstrixDistributedCenter::defaultCenter();
    if (!observed->addObserver(QString::fromLatin1(OstrixBus::settingChangeName),
                               [this](const OstrixNotification &notification) { apReportPro(notification); }))
        qCWarning(lcOstrixDaemon) << "No session bus: the configuration application's messages cannot reach the agent.";
    // Single shot, so the pause ends by itself and starts again only with another reload.
    m_reloadPause.setSingleShot(true);
    connect(&m_reloadPause, &QTimer::timeout, this, &DealwithMessage::reloadPauseEnded);
    m_environment->createProfileStore();
    // The stored switch is read only here; afterwards m_isOsd changes through setOsdSwitch alone.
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
    // Comes last, so that whoever receives it finds the listening already requested.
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
    // The reset must come before mouseReady, whose receivers may ask the environment for
    // lastResetSlot.
    m_environment->resetDevPro();
    emit mouseReady();
}

void DealwithMessage::dealWithMsg(const std::uint8_t *report)
{
    // With debug logging on, eight bytes are read whatever the report's id, so a shorter buffer
    // must not be passed in.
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
    // Only 1 means locked; any other value shows the unlock picture.
    showKey(report[2] == 1 ? QStringLiteral("lock") : QStringLiteral("unlock"));
}

void DealwithMessage::setProfileWithReport(const std::uint8_t *report)
{
    const int slot = report[2];
    // The slot comes from an unsigned byte and cannot be negative, so the upper bound is enough.
    if (slot >= slotCount)
        return;
    // Sent before the branch, so the tray follows whether or not the application is running.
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
    // The application hears of it first: drawing the display's picture may take a decode.
    sendDevStatus(2, QList<int>{report[2], report[3], report[4]});
    // The signal and the display take X before Y, the reverse of the report's order, which the
    // status message above keeps. Bytes 2, 16, 32 are sent on as 2, 16, 32 but reported as level
    // 2, X 32, Y 16.
    emit dpiReported(report[2], report[4], report[3]);
    if (OsdDisplay *view = getShowFrmView())
        view->showDpi(report[2], report[4], report[3]);
}

void DealwithMessage::setRateWithReport(const std::uint8_t *) {}

void DealwithMessage::dealyLaunchAp(const std::uint8_t *report)
{
    const int slot = report[2];
    const int buttonSlot = report[3];
    if (slot >= slotCount || buttonSlot >= buttonSlotCount)
        return;
    // Button slots 17 and 18 are looked up as 14 and 15; the others keep their number. The range
    // check above applies to the number as reported.
    const int buttonIndex = (buttonSlot == 17 || buttonSlot == 18) ? buttonSlot - 3 : buttonSlot;
    const QString path = OstrixAction::daemonGetLaunchPath(slot, buttonIndex);
    // Null ends it here; a path that is empty but not null is turned away by launchAppByPath.
    if (path.isNull())
        return;
    launchAppByPath(path);
}

bool DealwithMessage::checkApLaunch()
{
    return m_environment->isOptionRunning();
}

// The kinds kept in m_refusedKinds are few: 110, 111, 122 and items 1 to 4 of 111. The set
// therefore stays small however many messages are refused.
void DealwithMessage::refuseMessage(const OstrixNotification &notification, const QString &kind, const QString &why)
{
    const QString text = QStringLiteral("Ignored the message %1 from %2: %3.")
                             .arg(kind, notification.sender.isEmpty() ? QStringLiteral("an unknown sender") : notification.sender, why);
    // Once in words per kind of message; a sender that repeats it only fills the debug log.
    if (m_refusedKinds.insert(kind).second)
        qCWarning(lcOstrixDaemon).noquote() << text;
    else
        qCDebug(lcOstrixDaemon).noquote() << text;
}

void DealwithMessage::apReportPro(const OstrixNotification &notification)
{
    using namespace OstrixNotificationValues;
    const QVariantMap &info = notification.userInfo;
    const int code = messageCode(notification.object);
    // Every value is checked where it is read, before anything is shown or kept.
    auto value = [&](int n, int min, int max, const QString &kind, std::optional<int> *out) {
        // A missing value, one that is no number and one out of range are all refused alike, and
        // out is written only on success.
        const std::optional<int> v = checkedNumberedValue(info, n);
        if (!v || *v < min || *v > max) {
            // The sender chooses this text, so at most 40 characters of it reach the log.
            const QString raw = info.value(QStringLiteral("value%1").arg(n)).toString().left(40);
            refuseMessage(notification, kind,
                          QStringLiteral("value%1 (%2) is outside %3–%4").arg(n).arg(raw).arg(min).arg(max));
            return false;
        }
        *out = v;
        return true;
    };
    // These bounds accept any int; the check then only demands that the value is there and is a
    // number.
    constexpr int anyInt = std::numeric_limits<int>::max();
    constexpr int anyIntMin = std::numeric_limits<int>::min();
    std::optional<int> v1, v2, v3, v4;
    switch (code) {
    case 101:
        refrshSetting();
        break;
    case 110:
        if (value(1, anyIntMin, anyInt, QStringLiteral("110"), &v1))
            setOsdSwitch(*v1 != 0);
        break;
    case 111: {
        if (!value(1, anyIntMin, anyInt, QStringLiteral("111"), &v1))
            break;
        const int item = *v1;
        const QString kind = QStringLiteral("111 item %1").arg(item);
        bool valid = true;
        switch (item) {
        case 1:
            valid = value(2, 0, slotCount - 1, kind, &v2);
            break;
        case 2:
            valid = value(2, anyIntMin, anyInt, kind, &v2);
            break;
        case 3:
            // The chain stops at the first bad value, so one message is refused once. Level 7
            // gives "value2 (7) is outside 0–4", and values 3 and 4 are not read.
            valid = value(2, 0, dpiLevelCount - 1, kind, &v2) && value(3, 0, maxDpiCode, kind, &v3)
                && value(4, 0, maxDpiCode, kind, &v4);
            break;
        case 4:
            valid = value(2, 0, reportRateCount - 1, kind, &v2);
            break;
        // An unknown item is not refused; it reaches the display below with an empty key.
        default:
            break;
        }
        if (!valid)
            break;
        // The application shows what it changed; the tray follows it whether or not it is shown.
        if (item == 1)
            emit slotReported(*v2);
        else if (item == 3)
            emit dpiReported(*v2, *v3, *v4);
        // The signals above have gone out by now, so with the switch off only the picture is left
        // out.
        if (!m_isOsd)
            break;
        OsdDisplay *view = getShowFrmView();
        if (view == nullptr)
            break;
        // Each case may read only the values that the same item checked in the first switch;
        // reading an optional left empty is undefined behaviour. A new item needs a case in both.
        switch (item) {
        case 1:
            view->showWithImageTag(QStringLiteral("P%1").arg(*v2 + 1));
            break;
        case 2:
            view->showWithImageTag(*v2 == 0 ? QStringLiteral("normal") : QStringLiteral("battle"));
            break;
        case 3:
            // The message already carries X before Y, so nothing is swapped here as it is for the
            // mouse's report.
            view->showDpi(*v2, *v3, *v4);
            break;
        case 4:
            view->showWithImageTag(QStringLiteral("rate%1").arg(*v2));
            break;
        default:
            view->showWithImageTag(QString());
            break;
        }
        break;
    }
    case 121:
        qCInfo(lcOstrixDaemon).noquote() << "Domen  Relaunch";
        // openDrive does nothing while the application still runs, so the delay is the time it has
        // to exit. With this as the context, the call is dropped if the handler is destroyed
        // first.
        QTimer::singleShot(relaunchDelayMs, this, [this] { openDrive(); });
        break;
    case 122:
        if (value(1, anyIntMin, anyInt, QStringLiteral("122"), &v1))
            setIsCurrTemple(*v1 != 0);
        break;
    default:
        break;
    }
}

void DealwithMessage::refrshSetting()
{
    // A burst of requests costs one reload now and one when the pause ends, never one each.
    if (m_reloadPause.isActive()) {
        // Requests at 0, 20 and 60 ms reload at 0 and once more at 100; the second reload starts a
        // new pause.
        m_reloadPending = true;
        return;
    }
    qCDebug(lcOstrixDaemon).noquote() << QStringLiteral("更新Setting");
    m_environment->refreshProfiles();
    reSetCurrProfile();
    emit settingsReloaded();
}

void DealwithMessage::reSetCurrProfile()
{
    // Cleared with every reload; left set, it would make each pause end in another reload without
    // a request.
    m_reloadPending = false;
    m_reloadPause.start(reSetCurrProfileMs);
}

void DealwithMessage::reloadPauseEnded()
{
    // A single-shot timer is no longer active when it fires, so refrshSetting does reload here.
    if (m_reloadPending)
        refrshSetting();
}

bool DealwithMessage::openDrive()
{
    // The bus name shows an application that is up; the process check also catches one that has
    // started but not yet claimed its name.
    if (m_environment->isOptionRunning() || m_environment->isProgramRunning(m_optionPath))
        return false;
    const QFileInfo program(m_optionPath);
    // Folders can carry the executable bit too, hence isFile.
    if (program.exists() && program.isFile() && program.isExecutable())
        m_environment->startProgram(m_optionPath);
    else
        qCWarning(lcOstrixDaemon).noquote()
            << QStringLiteral("Cannot start the configuration application: \"%1\" is not a program. Set OptionPath "
                              "in the agent's settings file.").arg(m_optionPath);
    // True means that the application was not running; whether the start worked is not part of the
    // result.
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
    // An unknown application leaves the mouse on its present slot.
    if (path.isEmpty())
        return;
    // Links may name the program through a symbolic link (/usr/bin/x -> /opt/x/x); the active
    // application's path is always resolved.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // The lowest slot wins when several are linked to the same application.
    for (int slot = 0; slot < slotCount; ++slot) {
        const QString link = OstrixAction::daemonGetLinkAppPath(slot);
        if (link.isEmpty())
            continue;
        // A link chosen from the desktop's application list names its desktop file.
        const QString linked = link.endsWith(QLatin1String(".desktop")) ? DesktopAppIdResolver::programOfDesktopFile(link)
                                                                        : QFileInfo(link).canonicalFilePath();
        // Equal text matches even if the file cannot be resolved. canonicalFilePath is empty for a
        // missing file, so without the isEmpty test two missing programs would count as the same
        // one.
        if (link == path || (!resolved.isEmpty() && linked == resolved)) {
            m_environment->setProfileIndexToDevice(slot);
            return;
        }
    }
}

void DealwithMessage::launchAppByPath(const QString &path)
{
    // The file bound to the button may have been removed since; exists also fails for a link whose
    // target is gone.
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
    // Here the slot is an int from a caller, so negative numbers must be turned away as well.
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
    // Emitted even when the value stays the same, so receivers must bear repeats.
    emit osdSwitchChanged(on);
}
