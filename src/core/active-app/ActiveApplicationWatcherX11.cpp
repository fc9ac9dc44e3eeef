// Replies are awaited synchronously (they are short); events that arrive while waiting are
// queued by xcb, so after each pass the queue is drained as well as the socket.
#include "ActiveApplicationWatcherX11.h"

#include "ZqActionProcesses.h"


#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

// Follows the active window over its own X connection and emits activeApplicationChanged when the
// executable path behind it differs from the last one. start opens the connection, loads the EWMH
// atoms, selects property changes on the root window and hooks the socket into the Qt event loop.
// From then on readEvents drains the events, and activeWindowMayHaveChanged resolves the path and
// compares it with m_lastPath. m_connection doubles as the running flag and is set only once the
// atoms are there; stop undoes everything, for the destructor and for a lost connection alike.
Q_LOGGING_CATEGORY(lcOstrixActiveApp, "ostrix.activeapp")

struct ActiveApplicationWatcherX11::Atoms : xcb_ewmh_connection_t {};

ActiveApplicationWatcherX11::ActiveApplicationWatcherX11(QObject *parent) : ActiveApplicationSource(parent) {}

ActiveApplicationWatcherX11::~ActiveApplicationWatcherX11()
{
    stop();
}

bool ActiveApplicationWatcherX11::start(const QString &display)
{
    if (m_connection != nullptr)
        return true;
    const QByteArray name = display.toLocal8Bit();
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(display.isNull() ? nullptr : name.constData(), &screenNumber);
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        // xcb reports a failed connect through a connection object in an error state, which must
        // still be disconnected to free it.
        if (connection != nullptr)
            xcb_disconnect(connection);
        qCInfo(lcOstrixActiveApp).noquote()
            << "No X11 display: profiles linked to applications follow the active application only "
               "when a desktop script reports it (com.brafo.Ostrix.ActiveApplication.ReportActiveApplication).";
        return false;
    }
    auto ewmh = std::make_unique<Atoms>();
    if (xcb_ewmh_init_atoms_replies(ewmh.get(), xcb_ewmh_init_atoms(connection, ewmh.get()), nullptr) == 0) {
        xcb_disconnect(connection);
        qCWarning(lcOstrixActiveApp) << "The X11 display gave no EWMH atoms; linked profiles will not follow windows.";
        return false;
    }
    m_connection = connection;
    m_root = ewmh->screens[screenNumber]->root;
    m_ewmh = std::move(ewmh);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ActiveApplicationWatcherX11::readEvents);
    // The application active at start becomes the baseline and is not signalled; a caller that
    // needs it asks currentApplicationPath.
    m_lastPath = currentApplicationPath();
    m_haveLast = true;
    return true;
}

QString ActiveApplicationWatcherX11::currentApplicationPath()
{
    if (m_connection == nullptr)
        return QString();
    xcb_window_t window = XCB_WINDOW_NONE;
    // No reply, no active window and, below, no process ID all end in a null path, which counts as
    // an application change like any other.
    if (xcb_ewmh_get_active_window_reply(m_ewmh.get(), xcb_ewmh_get_active_window(m_ewmh.get(), 0), &window, nullptr) == 0
        || window == XCB_WINDOW_NONE)
        return QString();
    std::uint32_t pid = 0;
    if (xcb_ewmh_get_wm_pid_reply(m_ewmh.get(), xcb_ewmh_get_wm_pid(m_ewmh.get(), window), &pid, nullptr) == 0)
        return QString();
    return ZqAction::executableOfProcess(pid);
}

void ActiveApplicationWatcherX11::readEvents()
{
    if (m_connection == nullptr)
        return;
    bool activeChanged = false;
    // Pass 0 reads the socket; pass 1 takes only what the lookup's round trips moved into xcb's
    // queue, for which the notifier would not wake again.
    for (int pass = 0; pass < 2; ++pass) {
        while (xcb_generic_event_t *event = pass == 0 ? xcb_poll_for_event(m_connection)
                                                      : xcb_poll_for_queued_event(m_connection)) {
            // The top bit only marks events sent by another client, so it is masked off before the
            // comparison.
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (property->window == m_root && property->atom == m_ewmh->_NET_ACTIVE_WINDOW)
                    activeChanged = true;
            }
            std::free(event);
        }
        // A burst of changes within one pass costs a single lookup.
        if (activeChanged) {
            activeChanged = false;
            activeWindowMayHaveChanged(); // its round trips may queue further events
        }
    }
    if (xcb_connection_has_error(m_connection) != 0) {
        qCWarning(lcOstrixActiveApp) << "The X11 connection was lost; linked profiles no longer follow windows.";
        stop();
    }
}

void ActiveApplicationWatcherX11::activeWindowMayHaveChanged()
{
    const QString path = currentApplicationPath();
    if (m_haveLast && path == m_lastPath)
        return;
    m_lastPath = path;
    m_haveLast = true;
    qCDebug(lcOstrixActiveApp) << "active application" << path;
    emit activeApplicationChanged(path);
}

void ActiveApplicationWatcherX11::stop()
{
    if (m_notifier != nullptr) {
        // stop can run inside this notifier's own activated signal, hence deleteLater; disabling
        // it first ends the watch before the descriptor is closed.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_ewmh) {
        xcb_ewmh_connection_wipe(m_ewmh.get());
        m_ewmh.reset();
    }
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
}
