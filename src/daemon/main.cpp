// ostrix-daemon: wires the listener, the handler, the active-application sources and the
// session bus together, then runs the event loop until SIGINT or SIGTERM ends it (status 0).
#include "ActiveApplicationReporterDBus.h"
#include "AgentTray.h"
#include "ActiveApplicationWatcherWlroots.h"
#include "ActiveApplicationWatcherX11.h"
#include "DaemonDesktopEnvironment.h"
#include "DaemonHeap.h"
#include "DaemonSettings.h"
#include "DealwithMessage.h"
#include "DesktopAppIdResolver.h"
#include "OstrixBuildConfig.h"
#include "OstrixBusNames.h"
#include "TooltipManager.h"
#include "ZqCommandLine.h"
#include "ZqUSBListen.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>
#include <QTimer>
#include <csignal>
#include <memory>
#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixDaemon)

namespace {

void endOnSignals()
{
    struct sigaction action {};
    action.sa_handler = SignalHandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool haveDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString helpText()
{
    return QStringLiteral(
               "Usage: ostrix-daemon [OPTIONS]\n"
               "\n"
               "Background agent of the Ostrix mouse: follows its DPI, profile, lock and launch buttons,\n"
               "shows each change on screen and switches profiles for linked applications. One agent\n"
               "runs per session (it owns com.brafo.OstrixDaemon on the session bus).\n"
               "\n"
               "Options:\n"
               "  --option-path PATH   the configuration application started on request (default:\n"
               "                       OptionPath in %1,\n"
               "                       else the ostrix-option installed beside the agent)\n"
               "  --verbose            debug lines on standard error (as OSTRIX_DEBUG=1)\n"
               "  -h, --help           this text\n"
               "  --version            the version of the suite\n"
               "\n"
               "Exit status: 0 ended by SIGINT or SIGTERM, 1 another agent runs, 2 bad usage.\n")
        .arg(DaemonSettings::filePath());
}

} // namespace

int main(int argc, char **argv)
{
    // Help and version before anything needs a display or a bus.
    QStringList early;
    for (int i = 1; i < argc; ++i)
        early << QString::fromLocal8Bit(argv[i]);
    if (const auto done = ZqCommandLine::takeCommonOptions(&early, QStringLiteral("ostrix-daemon"), helpText()))
        return *done;

    endOnSignals();
    DaemonHeap::configure();
    const bool headless = !haveDisplay();
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ostrix-daemon"));
    QApplication::setApplicationVersion(QString::fromLatin1(OstrixBuild::version));
    QApplication::setQuitOnLastWindowClosed(false);

    // What Qt left of the arguments (it takes its own, such as -platform).
    QStringList args = QApplication::arguments().mid(1);
    args.removeAll(QStringLiteral("--verbose"));
    QString optionPath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--option-path")) {
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty())
                return ZqCommandLine::usageError(QStringLiteral("ostrix-daemon"), QStringLiteral("--option-path needs a path"));
            optionPath = args.at(++i);
        } else if (a.startsWith(QLatin1String("--option-path="))) {
            optionPath = a.mid(14);
        } else if (a.startsWith(QLatin1Char('-'))) {
            return ZqCommandLine::unknownOption(QStringLiteral("ostrix-daemon"), a);
        } else {
            return ZqCommandLine::usageError(QStringLiteral("ostrix-daemon"),
                                             QStringLiteral("takes no arguments, got \"%1\"").arg(a));
        }
    }
    // Diagnostics (every report, device and driver events) only when asked for; what a user can
    // act on is printed anyway. QT_LOGGING_RULES still wins.
    QLoggingCategory::setFilterRules(ZqCommandLine::verboseWanted() ? QStringLiteral("ostrix.*.debug=true")
                                                                   : QStringLiteral("ostrix.*.debug=false"));

    if (headless)
        qCWarning(lcOstrixDaemon) << "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the on-screen display will not be visible.";

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        const auto owned = bus.interface()->registerService(QString::fromLatin1(OstrixBus::daemonServiceName),
                                                            QDBusConnectionInterface::DontQueueService,
                                                            QDBusConnectionInterface::DontAllowReplacement);
        if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered) {
            std::fprintf(stderr,
                         "ostrix-daemon: another Ostrix agent already runs in this session (it owns %s); "
                         "this one ends.\n",
                         OstrixBus::daemonServiceName);
            return 1;
        }
    } else {
        qCWarning(lcOstrixDaemon) << "No session bus: the agent runs, but cannot talk to the configuration application.";
    }

    DaemonDesktopEnvironment environment;
    ZqUSBListen *listen = ZqUSBListen::shareUsbListen();
    auto *handler = new DealwithMessage(&environment);
    if (!optionPath.isNull())
        handler->setOptionPath(optionPath);

    // One source of the active window, chosen from the session: a wlroots compositor's toplevel
    // list, else X11's EWMH, else (GNOME, KDE Plasma on Wayland) what their scripts report.
    ActiveApplicationWatcherWlroots wlroots([](const QString &appId) { return DesktopAppIdResolver::programForAppId(appId); });
    ActiveApplicationWatcherX11 x11;
    const bool waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (waylandSession && wlroots.start()) {
        handler->observeActiveApplications(&wlroots);
        qCInfo(lcOstrixDaemon) << "Linked profiles follow the active window through the compositor's toplevel list.";
    } else if (!waylandSession && QGuiApplication::platformName() == QLatin1String("xcb") && x11.start()) {
        handler->observeActiveApplications(&x11);
        qCInfo(lcOstrixDaemon) << "Linked profiles follow the active window through X11.";
    } else if (!headless) {
        qCInfo(lcOstrixDaemon) << "Linked profiles follow the active window as the desktop reports it: enable the "
                                  "Ostrix KWin script or GNOME Shell extension (see the README).";
    }
    ActiveApplicationReporterDBus reporter;
    if (reporter.exportOn(bus))
        handler->observeActiveApplications(&reporter);

    // The tray icon, unless the user turned it off; hidden by itself where the desktop has no tray.
    std::unique_ptr<AgentTray> tray;
    if (DaemonSettings::trayIcon()) {
        tray = std::make_unique<AgentTray>(handler, &environment, [](const QString &key) {
            return TooltipManager::shareTooltipManager()->getTooltip(key);
        });
        tray->start();
    }

    // Reading the texts and profiles at start leaves freed blocks all over the heap, and so does
    // the mouse's start-up reset: given back once each is done.
    QTimer::singleShot(0, [] { DaemonHeap::releaseFreed(); });
    QObject::connect(handler, &DealwithMessage::mouseReady, handler, [] { DaemonHeap::releaseFreed(); },
                     Qt::QueuedConnection);

    listen->setSelDealMessage(handler);
    listen->setDriverIdentify(QStringLiteral("com_brafo_driver_OstrixDriver"));
    listen->setProductID(OstrixBuild::usbProductId);
    listen->setVendorID(OstrixBuild::usbVendorId);
    listen->setPrintName(QStringLiteral("Ostrix"));
    listen->setIsPrintMsg(true);
    listen->startListen();

    qCInfo(lcOstrixDaemon).noquote() << "结束";
    return 0;
}
