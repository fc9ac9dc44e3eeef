// The performance window on the shared private desktop (Xvfb, session bus, strict virtual
// mouse, ostrix-option): a click on Performance until the window is mapped, and a click on the
// window's Apply until the mouse has taken the last of its transfers, beside the protocol floor
// of those transfers (their fixed waits, measured in-process with a recording pacer). The clicks
// are xdotool's; its own run time is measured on an inert spot and printed beside. Prints
// figures; not a test.
#include "DesktopSession.h"
#include "LevelEditController.h"
#include "LevelViewsLayout.h"
#include "MainViewLayout.h"
#include "OstrixBuildConfig.h"
#include "OstrixGlobals.h"
#include "OstrixRecordingPacer.h"
#include "VirtualMouseBus.h"
#include "ZqDeviceRequester.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kApplyCommands = 14; // the five levels' X and Y, level count, active level, lift twice

QString windowName(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
    if (!reply)
        return QString();
    const QString name = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                           xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

// Waits for the map (or unmap) of a window of that name; false after timeoutMs.
bool waitForMapping(xcb_connection_t *connection, const QString &name, bool mapped, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const int wanted = mapped ? XCB_MAP_NOTIFY : XCB_UNMAP_NOTIFY;
    while (clock.elapsed() < timeoutMs) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7F;
            xcb_window_t window = 0;
            if (type == XCB_MAP_NOTIFY)
                window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            else if (type == XCB_UNMAP_NOTIFY)
                window = reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window;
            std::free(event);
            if (type == wanted && windowName(connection, window) == name)
                return true;
        }
        QThread::usleep(200);
    }
    return false;
}

// The transfer log's lines from byte offset on.
QList<QJsonObject> transfersFrom(const QString &path, qint64 offset)
{
    QList<QJsonObject> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return out;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.endsWith('\n'))
            break;
        out << QJsonDocument::fromJson(line).object();
    }
    return out;
}

qint64 sizeOf(const QString &path) { return QFile(path).size(); }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Fixed waits before the last transfer of the window's Apply, against the in-process firmware.
double applyFloorMs()
{
    resetOstrixGlobals();
    VirtualMouseDevice device;
    VirtualMouseBus bus;
    bus.plug(device);
    ZqDeviceRequester requester({&bus});
    requester.listenDevWithVid(OstrixBuild::usbVendorId, OstrixBuild::usbProductId);
    sysDeviceReq = &requester;
    selProfile.dpiLevel = 4;
    OstrixRecordingPacer pacer;
    {
        LevelEditController controller(LevelEditController::Window::LevelSetting, {});
        controller.fillSettingData();
        controller.buttonAction(LevelEditController::kLevelApplyBtn);
    }
    const std::vector<int> waits = pacer.waits();
    sysDeviceReq = nullptr;
    resetOstrixGlobals();
    // The last transfer goes out before its own wait.
    double total = 0;
    for (std::size_t i = 0; i + 1 < waits.size(); ++i)
        total += waits[i];
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv); // the session helpers need an event loop
    OstrixTest::DesktopSession desktop;
    OstrixTest::DesktopOptions options;
    options.windowManager = false;
    options.strictMouse = true;
    if (const QString missing = desktop.missing(options); !missing.isEmpty()) {
        std::printf("%s; nothing measured.\n", qPrintable(missing));
        return 0;
    }
    if (!desktop.begin(options) || !desktop.startOption()) {
        std::printf("the desktop did not come up: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    const QPoint main = desktop.mainWindow();
    QThread::msleep(800);
    xcb_connection_t *connection = xcb_connect(desktop.display.toLatin1().constData(), nullptr);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto moveTo = [&](QPoint at) {
        desktop.xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    };
    const auto clickNow = [&] { desktop.xdotool({"click", "--delay", "1", "1"}); };
    const QString title = QStringLiteral("Performance settings");
    const OstrixLayout::LevelWindowLayout &layout = OstrixLayout::kPerformanceLayout;

    std::vector<double> opens, applies, spans, xdotoolRuns;
    for (int run = 1; run <= kRuns; ++run) {
        // xdotool's own run time: a click on the main window's footer, which does nothing.
        moveTo(main + QPoint(450, 645));
        QElapsedTimer idle;
        idle.start();
        clickNow();
        xdotoolRuns.push_back(double(idle.nsecsElapsed()) / 1e6);

        moveTo(main + OstrixLayout::mainViewControl(124)->frame.topLeft().center());
        QElapsedTimer clock;
        clock.start();
        clickNow();
        if (!waitForMapping(connection, title, true, 10000)) {
            std::printf("run %d: the performance window did not appear\n", run);
            continue;
        }
        opens.push_back(double(clock.nsecsElapsed()) / 1e6);
        QThread::msleep(400); // the saved rate goes out once the window is up
        const QPoint window = desktop.windowOrigin(title, 5000);

        moveTo(window + layout.applyBtn.center());
        const qint64 offset = sizeOf(desktop.transferLogPath());
        clock.restart();
        clickNow();
        QList<QJsonObject> sets;
        while (clock.elapsed() < 5000) {
            sets.clear();
            for (const QJsonObject &t : transfersFrom(desktop.transferLogPath(), offset))
                if (t["dir"].toString() == "set")
                    sets << t;
            if (sets.size() >= kApplyCommands)
                break;
            QThread::usleep(200);
        }
        if (sets.size() < kApplyCommands) {
            std::printf("run %d: Apply's transfers did not all arrive\n", run);
            continue;
        }
        applies.push_back(double(clock.nsecsElapsed()) / 1e6);
        spans.push_back(sets[kApplyCommands - 1]["t"].toDouble() - sets[0]["t"].toDouble());
        std::printf("run %d: Performance click -> mapped %.1f ms; Apply click -> last transfer %.1f ms "
                    "(first -> last transfer %.1f ms); xdotool's own run %.1f ms\n",
                    run, opens.back(), applies.back(), spans.back(), xdotoolRuns.back());

        QThread::msleep(300);
        moveTo(window + layout.cancelBtn.center());
        clickNow();
        waitForMapping(connection, title, false, 5000);
        QThread::msleep(300);
    }
    xcb_disconnect(connection);
    const double floor = applyFloorMs();
    std::printf("\nmedian of %zu runs:\n", opens.size());
    std::printf("  Performance click -> window mapped:            %6.1f ms (includes xdotool's run, median %.1f ms)\n",
                median(opens), median(xdotoolRuns));
    std::printf("  window's Apply click -> mouse's last transfer: %6.1f ms\n", median(applies));
    std::printf("  first -> last transfer of Apply (mouse clock): %6.1f ms\n", median(spans));
    std::printf("  protocol floor before Apply's last transfer:   %6.1f ms (%d commands, 30 ms after each)\n", floor,
                kApplyCommands);
    std::printf("  refused transfers: %d\n", desktop.refusedTransfers());
    return opens.empty() ? 1 : 0;
}
