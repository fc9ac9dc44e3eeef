// Start-up of ostrix-option: from launching the program to its main window on screen, which
// happens once the mouse's active slot has been read and shown. Runs on its own Xvfb, session
// bus and ostrix-virtual-mouse; prints each run, the median, and beside it the protocol floor
// of the start-up transfers (the fixed waits they take, measured in-process with a recording
// pacer against the same firmware model).
#include "MainViewController.h"
#include "OstrixBuildConfig.h"
#include "OstrixGlobals.h"
#include "OstrixRecordingPacer.h"
#include "ProfieController.h"
#include "VirtualMouseBus.h"
#include "ZqDeviceRequester.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#ifndef OSTRIX_VIRTUAL_MOUSE_PROGRAM
#define OSTRIX_VIRTUAL_MOUSE_PROGRAM ""
#endif

namespace {

constexpr int kRuns = 7;

QString windowName(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return QString();
    const QString name = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                           xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

// Waits for a top-level window named "Ostrix Option" to be mapped; false after timeoutMs.
bool waitForMainWindow(xcb_connection_t *connection, QProcess &app, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && app.state() != QProcess::NotRunning) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
            std::free(event);
            if (mapped && windowName(connection, window) == QLatin1String("Ostrix Option"))
                return true;
        }
        QThread::usleep(500);
        app.waitForFinished(0);
    }
    return false;
}

// The fixed waits of the transfers before the window appears (active slot, then its name and
// profile block): the same start against the in-process firmware.
int protocolFloorMs()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    resetOstrixGlobals();
    VirtualMouseDevice device;
    VirtualMouseBus bus;
    bus.plug(device);
    ZqDeviceRequester requester({&bus});
    requester.listenDevWithVid(OstrixBuild::usbVendorId, OstrixBuild::usbProductId);
    sysDeviceReq = &requester;
    ProfieController store;
    MainViewEnvironment environment;
    environment.profileStore = [&] { return &store; };
    OstrixRecordingPacer pacer;
    {
        // As the window does: the LED mode is written once the window is up.
        MainViewController controller(environment);
        controller.setDeferLiveWrites(true);
        controller.initData();
        controller.refreshData();
    }
    sysDeviceReq = nullptr;
    resetOstrixGlobals();
    return pacer.total();
}

QProcess *startHelper(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    auto *process = new QProcess;
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    process->waitForStarted(5000);
    return process;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString option = QStringLiteral(OSTRIX_OPTION_PROGRAM);
    const QString mouseProgram = QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM);
    if (mouseProgram.isEmpty()) {
        std::printf("ostrix-virtual-mouse is not part of this build; nothing measured.\n");
        return 0;
    }

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *folder : {"home", "config", "data", "runtime"})
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("HOME", home.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("QT_LOGGING_RULES", "*.debug=false");

    std::unique_ptr<QProcess> xvfb(startHelper("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, environment));
    if (!xvfb->waitForReadyRead(10000)) {
        std::printf("Xvfb did not start; nothing measured.\n");
        return 1;
    }
    const QString display = ":" + QString::fromLatin1(xvfb->readLine()).trimmed();
    environment.insert("DISPLAY", display);
    std::unique_ptr<QProcess> bus(startHelper("dbus-daemon", {"--session", "--nofork", "--print-address=1"}, environment));
    bus->waitForReadyRead(10000);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(bus->readLine()).trimmed());
    std::unique_ptr<QProcess> mouse(startHelper(mouseProgram, {"run"}, environment));
    QThread::msleep(500);

    xcb_connection_t *connection = xcb_connect(display.toLatin1().constData(), nullptr);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QProcess app;
        app.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        app.start(option, {});
        const bool shown = waitForMainWindow(connection, app, 15000);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        app.terminate();
        app.waitForFinished(5000);
        if (!shown) {
            std::printf("run %d: the main window did not appear\n", i + 1);
            continue;
        }
        runs.push_back(seconds);
        std::printf("run %d: %.3f s%s\n", i + 1, seconds, i == 0 ? " (first start: the support folder is filled)" : "");
    }
    xcb_disconnect(connection);
    for (QProcess *p : {mouse.get(), bus.get(), xvfb.get()}) {
        p->terminate();
        p->waitForFinished(3000);
    }
    if (runs.empty())
        return 1;

    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const int floorMs = protocolFloorMs();
    std::printf("\nlaunch to usable main window (active slot read from the mouse), median of %zu: %.3f s\n",
                runs.size(), median);
    std::printf("protocol floor of the start-up transfers (fixed waits):         %.3f s\n", floorMs / 1000.0);
    std::printf("above the floor:                                                 %.3f s\n", median - floorMs / 1000.0);
    std::printf("target: <= 0.350 s in all -> %s\n", median <= 0.350 ? "met" : "NOT met");
    return 0;
}
