// Start-up of ostrix-option: from launching the program to its main window on screen, which
// happens once the mouse's active slot has been read and shown. Runs on its own Xvfb, session
// bus and ostrix-virtual-mouse; prints each run, the median, and beside it the protocol floor
// of the start-up transfers (the fixed waits they take, measured in-process with a recording
// pacer against the same firmware model). OSTRIX_BENCH_PEER and OSTRIX_BENCH_PEER_TITLE add
// another program, launched alternately on the same display, with both resident memories.
#include "ResidentMemory.h"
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
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#ifndef OSTRIX_QT_FLOOR_PROGRAM
#define OSTRIX_QT_FLOOR_PROGRAM ""
#endif
#ifndef OSTRIX_VIRTUAL_MOUSE_PROGRAM
#define OSTRIX_VIRTUAL_MOUSE_PROGRAM ""
#endif

namespace {

constexpr int kRuns = 9;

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

// Waits for a top-level window named `title` to be mapped; false after timeoutMs.
bool waitForWindow(xcb_connection_t *connection, QProcess &app, const QString &title, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && app.state() != QProcess::NotRunning) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
            std::free(event);
            if (mapped && windowName(connection, window) == title)
                return true;
        }
        QThread::usleep(500);
        app.waitForFinished(0);
    }
    return false;
}

struct ProtocolFloor {
    int waitsMs = 0; // every fixed wait of the start-up read
    int owedMs = 0;  // of them, the last one, owed to the next transfer rather than waited for
};

// The fixed waits of the transfers before the window appears (active slot, then its name and
// profile block): the same start, in the program's own order, against the in-process firmware.
ProtocolFloor protocolFloor()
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
        environment.readPageWhileBuilding = true;
        MainViewController controller(environment);
        controller.setDeferLiveWrites(true);
        controller.initData();
        controller.refreshData();
    }
    sysDeviceReq = nullptr;
    resetOstrixGlobals();
    return {pacer.total(), pacer.owedTotal()};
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
    // OSTRIX_OPTION runs another build of the program against the same floor.
    const QString option = qEnvironmentVariable("OSTRIX_OPTION", QStringLiteral(OSTRIX_OPTION_PROGRAM));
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

    // One launch of `program` until its window titled `title` is mapped; seconds, or -1. With
    // `residentMb`, the program's resident memory a second after its window appeared.
    const auto launch = [&](const QString &program, const QString &title, double *residentMb = nullptr) {
        QProcess app;
        app.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        const QStringList words = QProcess::splitCommand(program);
        app.start(words.value(0), words.mid(1));
        const bool shown = waitForWindow(connection, app, title, 15000);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (shown && residentMb) {
            QThread::msleep(1000);
            *residentMb = residentMbOf(app.processId());
        }
        app.terminate();
        if (!app.waitForFinished(5000))
            app.kill();
        app.waitForFinished(2000);
        return shown ? seconds : -1.0;
    };
    const QString floorProgram = QStringLiteral(OSTRIX_QT_FLOOR_PROGRAM);
    // The first start fills the support folder; it is shown but left out of the median.
    const double first = launch(option, QStringLiteral("Ostrix Option"));
    std::printf("first start (the support folder is filled): %.3f s\n", first);
    // Another program to compare with, started the same way on the same display and bus:
    // OSTRIX_BENCH_PEER="command", OSTRIX_BENCH_PEER_TITLE="its window's title".
    const QString peer = qEnvironmentVariable("OSTRIX_BENCH_PEER");
    const QString peerTitle = qEnvironmentVariable("OSTRIX_BENCH_PEER_TITLE");
    const bool withPeer = !peer.isEmpty() && !peerTitle.isEmpty();
    std::vector<double> runs, floorRuns, peerRuns, residents, peerResidents;
    for (int i = 0; i < kRuns; ++i) {
        // Alternating, so all see the same load of the machine.
        double resident = -1, peerResident = -1;
        const double seconds = launch(option, QStringLiteral("Ostrix Option"), withPeer ? &resident : nullptr);
        const double floorSeconds = floorProgram.isEmpty() ? -1.0 : launch(floorProgram, QStringLiteral("Qt floor"));
        const double peerSeconds = withPeer ? launch(peer, peerTitle, &peerResident) : -1.0;
        if (seconds < 0)
            std::printf("run %d: the main window did not appear\n", i + 1);
        else
            runs.push_back(seconds);
        if (floorSeconds >= 0)
            floorRuns.push_back(floorSeconds);
        if (peerSeconds >= 0)
            peerRuns.push_back(peerSeconds);
        if (resident >= 0)
            residents.push_back(resident);
        if (peerResident >= 0)
            peerResidents.push_back(peerResident);
        std::printf("run %d: ostrix-option %.3f s, minimal Qt window %.3f s", i + 1, seconds, floorSeconds);
        if (withPeer)
            std::printf(", %s %.3f s; resident a second later %.1f MB and %.1f MB", qPrintable(peer), peerSeconds,
                        resident, peerResident);
        std::printf("\n");
    }
    xcb_disconnect(connection);
    for (QProcess *p : {mouse.get(), bus.get(), xvfb.get()}) {
        p->terminate();
        p->waitForFinished(3000);
    }
    if (runs.empty())
        return 1;

    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? -1.0 : values[values.size() / 2];
    };
    const double appMedian = median(runs);
    const double qtFloor = median(floorRuns);
    const ProtocolFloor protocol = protocolFloor();
    // The window waits for the last answer, not for the wait that follows it.
    const int floorMs = protocol.waitsMs - protocol.owedMs;
    const double floorSum = floorMs / 1000.0 + std::max(qtFloor, 0.0);
    std::printf("\nlaunch to usable main window (active slot read from the mouse), median of %zu: %.3f s\n",
                runs.size(), appMedian);
    std::printf("the start-up transfers' fixed waits, all of them:                %.3f s\n", protocol.waitsMs / 1000.0);
    std::printf("floor, those before the last answer (the last one is owed to\n"
                "       the next transfer, not waited for by the window):         %.3f s\n", floorMs / 1000.0);
    std::printf("floor, a minimal Qt window on this machine (median of %zu):      %.3f s\n", floorRuns.size(), qtFloor);
    std::printf("floor, both together:                                            %.3f s\n", floorSum);
    std::printf("above the floor:                                                 %.3f s\n", appMedian - floorSum);
    std::printf("target: <= 0.200 s -> %s\n", appMedian <= 0.200 ? "met" : "NOT met");
    if (withPeer) {
        std::printf("\nbeside %s (window \"%s\"), median of %zu: %.3f s\n", qPrintable(peer), qPrintable(peerTitle),
                    peerRuns.size(), median(peerRuns));
        std::printf("resident a second after the window appeared, medians: ostrix-option %.1f MB, %s %.1f MB\n",
                    median(residents), qPrintable(peer), median(peerResidents));
    }
    return 0;
}
