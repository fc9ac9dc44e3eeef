// ostrix-option's resident memory after start-up, and after opening and closing every window the
// main window opens, each once; the time from the click to each window mapped beside it. On its
// own Xvfb, session bus and ostrix-virtual-mouse, clicked through XTEST; Escape closes each.
// Prints figures; not a test.
#include "ResidentMemory.h"
#include "ButtonMapLayout.h"
#include "MainViewLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifndef OSTRIX_VIRTUAL_MOUSE_PROGRAM
#define OSTRIX_VIRTUAL_MOUSE_PROGRAM ""
#endif

namespace {

// Asks the server for WM_NAME and blocks for the answer. A window that has gone by then gives no
// reply and so an empty name, which matches none of the prefixes waited for. The length of 256
// counts four-byte units, so up to 1024 bytes of title are read.
QString windowName(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return QString();
    // The property value carries no terminating zero, so its length is passed along; the QString
    // holds its own copy before the reply is freed.
    const QString name = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

// Waits for a window whose name starts with `prefix` to be mapped; the window, or 0 after timeoutMs.
xcb_window_t waitForMapped(xcb_connection_t *connection, const QString &prefix, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Empties the queue before sleeping again. Events that do not match are dropped for good,
        // so a later wait sees just what arrives, or is still queued, after this one returns.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            // The top bit of response_type marks an event sent by another client; masking it off
            // lets both kinds compare equal to the plain type.
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
            std::free(event);
            // The title is read once, when the map event is handled, so a window has to carry its
            // title before it is mapped to be found here.
            if (mapped && windowName(connection, window).startsWith(prefix))
                return window;
        }
        QThread::usleep(200);
    }
    return 0;
}

// Waits for `target` to be unmapped or destroyed; false after timeoutMs.
bool waitForGone(xcb_connection_t *connection, xcb_window_t target, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Reads the same queue as waitForMapped, so an unmap that arrived while the caller slept
        // is still found, while map events met here are discarded.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7F;
            xcb_window_t window = 0;
            // Either event ends the wait, because a closed window may just be hidden and kept for
            // reuse, or destroyed outright.
            if (type == XCB_UNMAP_NOTIFY)
                window = reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window;
            else if (type == XCB_DESTROY_NOTIFY)
                window = reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window;
            std::free(event);
            if (window == target)
                return true;
        }
        QThread::usleep(200);
    }
    return false;
}

// Translates the window's own (0, 0) into root coordinates, which is what XTEST motion needs.
// Without a reply the result is (0, 0), the corner of the screen.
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

// `detail` is the button number or the keycode; for motion, 0 means that `at` is an absolute
// position. `at` matters for motion alone: presses and releases happen wherever the pointer
// already is.
void fake(xcb_connection_t *connection, xcb_window_t root, std::uint8_t type, std::uint8_t detail, QPoint at = {})
{
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, std::int16_t(at.x()), std::int16_t(at.y()), 0);
    // xcb buffers requests, so without the flush the input could sit in the client while the
    // caller sleeps or times it.
    xcb_flush(connection);
}

// The caller owns the returned process. It gets a copy of `environment` as it is now, so variables
// inserted afterwards reach the helpers started later, not this one.
QProcess *startHelper(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    auto *process = new QProcess;
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    process->waitForStarted(5000);
    return process;
}

// Here frame.topLeft() yields a rectangle rather than a point, hence the center() on it. The
// result is relative to the main window; an unknown tag gives (0, 0).
QPoint mainControlCentre(int tag)
{
    const OstrixLayout::MainViewControl *control = OstrixLayout::mainViewControl(tag);
    return control ? control->frame.topLeft().center() : QPoint();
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
    // Declared before the process pointers and so destroyed after them: the folders outlast the
    // programs that use them, on the early returns too.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *folder : {"home", "config", "data", "runtime"})
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
    // A runtime directory has to be accessible to its owner alone, and programs may refuse one
    // with wider permissions.
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("HOME", home.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    // With this and QT_QPA_PLATFORM gone, Qt chooses its platform from DISPLAY. The windows must
    // be X windows, since both the clicks and the map events go through the X server.
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("QT_LOGGING_RULES", "*.debug=false");

    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output once it accepts clients, so the first output also says it is ready. A line "99"
    // becomes DISPLAY ":99".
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
    // Reports the mapping, unmapping and destruction of the root's direct children. It has to be
    // selected before ostrix-option starts, or the main window's map event could be missed and the
    // wait below would run out.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // OSTRIX_OPTION measures another build of the program.
    const QString option = qEnvironmentVariable("OSTRIX_OPTION", QStringLiteral(OSTRIX_OPTION_PROGRAM));
    std::unique_ptr<QProcess> app(startHelper(option, {}, environment));
    const xcb_window_t main = waitForMapped(connection, QStringLiteral("Ostrix Option"), 15000);
    if (main == 0) {
        std::printf("the main window did not appear; nothing measured.\n");
        return 1;
    }
    QThread::msleep(1500); // the start-up transfers and the first paint are over
    const double atStart = residentMbOf(app->processId());
    // Taken once and added to each click position below, so the main window must stay where it is
    // for the whole run.
    const QPoint origin = rootPosition(connection, main, screen->root);

    // The caption of BTN_INFO index 7 in the top view opens the assignment dialog.
    const OstrixLayout::ButtonMapLayout *view = nullptr;
    const OstrixLayout::ButtonCaption *caption = OstrixLayout::captionOfBtnIndex(7, &view);
    // Two offsets inside the main window: the corner of subView1 plus the caption's centre within
    // that view. A view at (100, 50) and a centre at (30, 20) would give (130, 70).
    const QPoint captionAt = OstrixLayout::mainViewControlNamed(u"subView1")->frame.topLeft().topLeft() + caption->frame.topLeft().center();
    struct Opening {
        const char *what;
        QPoint at;
        const char *title;
    };
    const Opening openings[] = {
        {"button assignment", captionAt, "Button assignment"},
        {"performance settings", mainControlCentre(124), "Performance settings"},
        {"LED configuration", mainControlCentre(125), "LED configuration"},
        {"macro editor", mainControlCentre(117), "Macro editor"},
    };
    std::printf("ostrix-option resident after start-up: %.1f MB\n\n", atStart);
    bool allOpened = true;
    for (const Opening &opening : openings) {
        const QPoint at = origin + opening.at;
        // The pointer arrives 100 ms before the press, which keeps the main window's reaction to
        // hovering out of the measured time.
        fake(connection, screen->root, XCB_MOTION_NOTIFY, 0, at);
        QThread::msleep(100);
        QElapsedTimer clock;
        fake(connection, screen->root, XCB_BUTTON_PRESS, 1);
        clock.start();
        fake(connection, screen->root, XCB_BUTTON_RELEASE, 1);
        const xcb_window_t window = waitForMapped(connection, QString::fromLatin1(opening.title), 5000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        // Escape is skipped as well, since with no dialog open it would go to the main window.
        if (window == 0) {
            std::printf("%-22s did not appear\n", opening.what);
            allOpened = false;
            continue;
        }
        QThread::msleep(500);
        const double open = residentMbOf(app->processId());
        fake(connection, screen->root, XCB_KEY_PRESS, 9); // Escape: closes as Cancel
        fake(connection, screen->root, XCB_KEY_RELEASE, 9);
        const bool closed = waitForGone(connection, window, 3000);
        QThread::msleep(600);
        std::printf("%-22s click to mapped %6.1f ms (target <= 100 ms: %s); resident while open %.1f MB%s\n",
                    opening.what, ms, ms <= 100 ? "met" : "NOT met", open, closed ? "" : "; Escape did not close it");
        // Goes false for good once a window fails to appear or to close. That just adds a note to
        // the final figure; the exit code stays 0.
        allOpened = allOpened && closed;
    }
    const double afterAll = residentMbOf(app->processId());
    std::printf("\nostrix-option resident after start-up:                         %.1f MB\n", atStart);
    std::printf("ostrix-option resident after every window opened and closed once: %.1f MB%s\n", afterAll,
                allOpened ? "" : " (not every window opened and closed)");
    std::printf("target: <= 50 MB both -> %s\n", atStart <= 50 && afterAll <= 50 ? "met" : "NOT met");

    xcb_disconnect(connection);
    // Clients go before the servers they are connected to: the program first, then the mouse, the
    // bus and finally Xvfb.
    for (QProcess *p : {app.get(), mouse.get(), bus.get(), xvfb.get()}) {
        p->terminate();
        p->waitForFinished(3000);
    }
    return 0;
}
