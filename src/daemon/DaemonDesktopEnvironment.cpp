// The window is created once and only shown and hidden afterwards; it is placed again at each
// display because the primary screen may have changed in between.
#include "DaemonDesktopEnvironment.h"

#include "DaemonHeap.h"
#include "DesktopProgramLauncher.h"
#include "OsdArtwork.h"
#include "OstrixActionChannel.h"
#include "OstrixBusNames.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "ShowMsgView.h"
#include "ZqDeviceRequester.h"
#include "ZqRunningPrograms.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

// Forwards the handler's requests to the action channel, the profile controller, the session bus
// and the program launcher, and builds the display window itself. The two commands that may fail
// on their way to the mouse, the reset and the profile switch, run inside reportingFailures, which
// compares the requester's failure counter before and after. sysDeviceReq and sysProCon are
// globals that may still be null, so they are tested before use. presentDisplay creates window and
// view on its first call and afterwards only moves and shows them.
Q_DECLARE_LOGGING_CATEGORY(lcOstrixDaemon)

DaemonDesktopEnvironment::DaemonDesktopEnvironment() = default;

DaemonDesktopEnvironment::~DaemonDesktopEnvironment()
{
    // The view and the layout are children of the window and go with it. The QPointer is null when
    // no display was ever shown, and deleting null does nothing.
    delete m_window.data();
}

void DaemonDesktopEnvironment::startListenDev() { OstrixAction::startListenDev(); }

namespace {

constexpr int MouseOverviewSlots = 10;

// Runs a device command and says so in the log when some of its transfers did not reach the
// mouse; the agent goes on either way.
template <typename Command>
void reportingFailures(const QString &what, Command command)
{
    // The counter runs on from command to command, so only the difference belongs to this one: 3
    // before and 5 after means 2 failed transfers.
    const std::uint64_t before = sysDeviceReq ? sysDeviceReq->failedRequestCount() : 0;
    command();
    const std::uint64_t failed = sysDeviceReq ? sysDeviceReq->failedRequestCount() - before : 0;
    // A count other than 0 implies that sysDeviceReq was set, so the message below may use it
    // unchecked.
    if (failed != 0)
        qCWarning(lcOstrixDaemon).noquote()
            << QStringLiteral("%1 failed: %2 transfer(s) did not reach the mouse (error %3). Unplug the mouse "
                              "and plug it in again if its buttons do not work as set.")
                   .arg(what)
                   .arg(failed)
                   .arg(sysDeviceReq->lastRequestError());
}

} // namespace

void DaemonDesktopEnvironment::resetDevPro()
{
    // The lambda runs before reportingFailures returns; lastResetSlot then gives the slot of this
    // reset.
    reportingFailures(QStringLiteral("Setting up the mouse"), [this] { m_lastResetSlot = OstrixAction::resetDevPro(); });
}

void DaemonDesktopEnvironment::setProfileIndexToDevice(int slot)
{
    // Slots count from 0 but are logged from 1: slot 0 reads as profile 1, while the mouse still
    // gets 0.
    reportingFailures(QStringLiteral("Switching the mouse to profile %1").arg(slot + 1),
                      [slot] { OstrixAction::setProfileIndexToDevice(slot); });
}

QStringList DaemonDesktopEnvironment::slotProfileNames()
{
    QStringList names;
    if (sysProCon == nullptr)
        return names;
    for (int slot = 0; slot < MouseOverviewSlots; ++slot) {
        // An unbound slot adds a null name instead of being skipped, so that the position in the
        // list stays the slot number.
        const ProfileValuePtr bound = sysProCon->getProValueByProid(sysProCon->fwProfileID[size_t(slot)]);
        names << (bound ? bound->name : QString());
    }
    return names;
}

void DaemonDesktopEnvironment::createProfileStore()
{
    sysProCon = ProfieController::getShareProCon();
}

void DaemonDesktopEnvironment::refreshProfiles()
{
    // A refresh may come before createProfileStore, so the store is fetched here too.
    if (sysProCon == nullptr)
        sysProCon = ProfieController::getShareProCon();
    sysProCon->refreshProfile();
}

bool DaemonDesktopEnvironment::isOptionRunning()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    return bus.interface()->isServiceRegistered(QString::fromLatin1(OstrixBus::optionServiceName)).value();
}

bool DaemonDesktopEnvironment::isProgramRunning(const QString &path)
{
    return ZqRunningPrograms::isRunning(path);
}

bool DaemonDesktopEnvironment::startProgram(const QString &path)
{
    return DesktopProgramLauncher::startExecutable(path);
}

bool DaemonDesktopEnvironment::openPath(const QString &path)
{
    return DesktopProgramLauncher::openPath(path);
}

OsdDisplay *DaemonDesktopEnvironment::presentDisplay()
{
    if (m_window.isNull()) {
        // Bypassing the X11 window manager leaves the position to placeWindow alone.
        auto *window = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                                | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput
                                                | Qt::X11BypassWindowManagerHint);
        window->setObjectName(QStringLiteral("OstrixOsd"));
        window->setWindowTitle(QStringLiteral("Ostrix"));
        window->setAttribute(Qt::WA_TranslucentBackground);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_TransparentForMouseEvents);
        // placeWindow centres with these same constants; the size and the position must change
        // together.
        window->setFixedSize(OsdArtwork::width, OsdArtwork::height);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The window owns the view. The connection below is queued, so the heap is trimmed from
        // the event loop, after the code that emitted closed has returned.
        m_view = new ShowMsgView(window);
        // The pictures it let go of go back to the system while it waits hidden.
        QObject::connect(m_view, &ShowMsgView::closed, m_view, [] { DaemonHeap::releaseFreed(); },
                         Qt::QueuedConnection);
        layout->addWidget(m_view);
        m_window = window;
    }
    // Placed before it is shown, so it does not appear first at its old position.
    placeWindow();
    m_window->show();
    // Without a window system there is nothing to raise above (and Qt would say so each time).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_window->raise();
    return m_view;
}

void DaemonDesktopEnvironment::placeWindow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The whole screen counts, panels included, and its origin is added for desktops with several
    // screens: a display 200 wide on a screen 2560 wide starting at x 1920 goes to 1920 + 1180 =
    // 3100.
    const QRect area = screen->geometry();
    m_window->move(area.x() + (area.width() - OsdArtwork::width) / 2,
                   area.y() + area.height() - displayBottomMargin - OsdArtwork::height);
}
