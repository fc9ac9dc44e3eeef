// A click on a caption of the main window until the button assignment dialog is mapped: on its
// own Xvfb, session bus and ostrix-virtual-mouse, the real ostrix-option clicked through the
// XTEST extension (the clock starts as the press leaves); Escape closes the dialog between runs.
// Prints each run and the median; not a test.
#include "ButtonMapLayout.h"
#include "MainViewLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#ifndef OSTRIX_VIRTUAL_MOUSE_PROGRAM
#define OSTRIX_VIRTUAL_MOUSE_PROGRAM ""
#endif

namespace {

// Odd, so a full set has a true middle: nine sorted values give index 9 / 2 = 4, with four on
// either side.
constexpr int kRuns = 9;

// Waits for the server's answer. An empty name comes back when the window no longer exists, and
// startsWith() then fails for the titles used here.
QString windowName(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return QString();
    // The bytes are not zero-terminated, so the length comes from the reply, which must stay
    // allocated until the QString has copied them.
    const QString name = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

// Waits for a window whose name starts with `prefix` to be mapped; its id, or 0 after timeoutMs.
xcb_window_t waitForMapped(xcb_connection_t *connection, const QString &prefix, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Handles everything queued before sleeping, and drops what does not match. This is also
        // how the unmap events of the previous run's dialog are cleared away.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            // The window id has to be taken before the event is freed on the next line.
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
            std::free(event);
            if (mapped && windowName(connection, window).startsWith(prefix))
                return window;
        }
        // Short against the milliseconds being measured: the polling adds about 0.2 ms at worst,
        // plus the scheduler's delay in waking the thread.
        QThread::usleep(200);
    }
    return 0;
}

// Finds where the window's top left corner lies on the screen, since the pointer is placed in
// screen coordinates. A failed request gives (0, 0).
QPoint rootPosition(xcb_connection_t *connection, xcb_window_t window, xcb_window_t root)
{
    xcb_translate_coordinates_reply_t *reply =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    if (!reply)
        return {};
    const QPoint point(reply->dst_x, reply->dst_y);
    std::free(reply);
    return point;
}

// Takes no position: XTEST applies button and key events at the current pointer, so the pointer
// must have been placed beforehand.
void fake(xcb_connection_t *connection, xcb_window_t root, std::uint8_t type, std::uint8_t detail)
{
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_flush(connection);
}

// Blocks until the program exits, for at most ten seconds, so that its effect is in place before
// the caller goes on.
int run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return process.exitCode();
}

// Hands ownership to the caller. The environment is copied at this moment, which is why main
// inserts DISPLAY and the bus address before starting the programs that need them.
QProcess *startHelper(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    auto *process = new QProcess;
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    process->waitForStarted(5000);
    return process;
}

// Sorts a copy, because main still needs the runs in their original order. `values` must not be
// empty. With an even count it returns the upper of the two middle values: of eight, index 4.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString mouseProgram = QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM);
    if (mouseProgram.isEmpty()) {
        std::printf("ostrix-virtual-mouse is not part of this build; nothing measured.\n");
        return 0;
    }
    // Outlives the helper processes, which are declared later and therefore destroyed first, so
    // their folders are not removed beneath them.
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
    // Xvfb writes its display number only when it is ready for clients, so this wait covers its
    // start-up as well as the reading of the number.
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
    // Must come before ostrix-option is launched: the server does not repeat map events for a
    // client that subscribes late.
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::unique_ptr<QProcess> app(startHelper(QStringLiteral(OSTRIX_OPTION_PROGRAM), {}, environment));
    const xcb_window_t main = waitForMapped(connection, QStringLiteral("Ostrix Option"), 15000);
    if (main == 0) {
        std::printf("the main window did not appear; nothing measured.\n");
        return 1;
    }
    QThread::msleep(1500); // the start-up transfers and the first paint are over
    // The caption of BTN_INFO index 7 in the top view.
    const OstrixLayout::ButtonMapLayout *view = nullptr;
    const OstrixLayout::ButtonCaption *caption = OstrixLayout::captionOfBtnIndex(7, &view);
    const QRect map = OstrixLayout::mainViewControlNamed(u"subView1")->frame.topLeft();
    // Adds three offsets: the window on the screen, the view in the window and the caption's
    // centre in the view. With (0, 0), (100, 50) and (30, 20) the click lands at (130, 70).
    const QPoint click = rootPosition(connection, main, screen->root) + map.topLeft() + caption->frame.topLeft().center();
    // Done once, since nothing below moves the pointer: each run presses at the same spot. It also
    // keeps the pointer's travel out of the timings.
    run("xdotool", {"mousemove", QString::number(click.x()), QString::number(click.y())}, environment);

    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer clock;
        fake(connection, screen->root, XCB_BUTTON_PRESS, 1);
        // Started after the press has been flushed, so the time covers the release, the program's
        // work up to the map event, and the title lookup that recognises the dialog.
        clock.start();
        fake(connection, screen->root, XCB_BUTTON_RELEASE, 1);
        const xcb_window_t dialog = waitForMapped(connection, QStringLiteral("Button assignment"), 5000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        // A run without a dialog is left out of the median rather than counted as 5000 ms, and no
        // Escape is sent, as there is nothing to close.
        if (dialog == 0) {
            std::printf("run %d: the dialog did not appear\n", i + 1);
            continue;
        }
        // Appended in run order, which the line about the first opening relies on when it takes
        // runs.front().
        runs.push_back(ms);
        std::printf("run %d: %.1f ms\n", i + 1, ms);
        QThread::msleep(300);
        // Escape (keycode 9) closes it as Cancel, which writes the button back; then the main
        // window takes clicks again.
        fake(connection, screen->root, XCB_KEY_PRESS, 9);
        // Without the release the key would stay down and could repeat into the main window.
        fake(connection, screen->root, XCB_KEY_RELEASE, 9);
        QThread::msleep(600);
    }
    xcb_disconnect(connection);
    // Stops the program before the mouse, bus and display it depends on, giving each up to three
    // seconds to exit.
    for (QProcess *p : {app.get(), mouse.get(), bus.get(), xvfb.get()}) {
        p->terminate();
        p->waitForFinished(3000);
    }
    // Has to precede the median and runs.front(), neither of which can take an empty list.
    if (runs.empty())
        return 1;
    const double middle = median(runs);
    std::printf("\nfirst opening (its pictures decoded): %.1f ms\n", runs.front());
    std::printf("caption click to assignment dialog mapped, median of %zu: %.1f ms\n", runs.size(), middle);
    // Judges the median alone, so a slow first opening can still end in "met". The exit code is 0
    // either way.
    std::printf("target: <= 100 ms -> %s\n", middle <= 100 ? "met" : "NOT met");
    return 0;
}
