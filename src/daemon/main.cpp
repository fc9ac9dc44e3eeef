// ostrix-daemon: wires the listener, the handler, the active-application sources and the
// session bus together, then runs the event loop until SIGINT or SIGTERM ends it (status 0).
#include "ActiveApplicationReporterDBus.h"
#include "AgentTray.h"
#include "ActiveApplicationWatcherWlroots.h"
#include "ActiveApplicationWatcherX11.h"
#include "DaemonDesktopEnvironment.h"
#include "DaemonSettings.h"
#include "DealwithMessage.h"
#include "DesktopAppIdResolver.h"
#include "OstrixBuildConfig.h"
#include "OstrixBusNames.h"
#include "TooltipManager.h"
#include "ZqUSBListen.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>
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

} // namespace

int main(int argc, char **argv)
{
    endOnSignals();
    const bool headless = !haveDisplay();
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ostrix-daemon"));
    QApplication::setApplicationVersion(QString::fromLatin1(OstrixBuild::version));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Background agent of the Ostrix mouse: follows its DPI, profile, lock and launch buttons, "
        "shows each change on screen and switches profiles for linked applications."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption optionPath(
        QStringLiteral("option-path"),
        QStringLiteral("The configuration application started on request (default: OptionPath in %1, else %2).")
            .arg(DaemonSettings::filePath(), DaemonSettings::defaultOptionPath()),
        QStringLiteral("path"));
    parser.addOption(optionPath);
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Also print diagnostic lines (as OSTRIX_DEBUG=1 does)."));
    parser.addOption(verbose);
    parser.process(app);
    // Diagnostics (every report, device and driver events) only when asked for; what a user can
    // act on is printed anyway. QT_LOGGING_RULES still wins.
    const bool diagnostics = parser.isSet(verbose) || qEnvironmentVariableIntValue("OSTRIX_DEBUG") == 1;
    QLoggingCategory::setFilterRules(diagnostics ? QStringLiteral("ostrix.*.debug=true")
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
    if (parser.isSet(optionPath))
        handler->setOptionPath(parser.value(optionPath));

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
