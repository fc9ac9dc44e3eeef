// Each toplevel's properties take effect at its done event; the one whose state holds
// "activated" after a done is the active window. A toplevel that closes while active leaves the
// last path standing until the next activation, as on X11.
#include "ActiveApplicationWatcherWlroots.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <list>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixActiveApp)

namespace {
// The highest protocol version asked for. Raising it means extending toplevelListener too, since
// libwayland aborts on an event whose handler is null.
constexpr uint32_t managerVersion = 3;
} // namespace

// One window of the compositor. Events write the pending fields, and handleDone copies them to the
// applied ones, so a half-delivered update is never reported.
struct Toplevel {
    ActiveApplicationWatcherWlroots *owner = nullptr;
    zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
    QString appId;
    QString pendingAppId;
    bool activated = false;
    bool pendingActivated = false;
};

struct ActiveApplicationWatcherWlroots::State {
    wl_registry *registry = nullptr;
    zwlr_foreign_toplevel_manager_v1 *manager = nullptr;
    // A list because the address of each element is given to libwayland as callback data; adding
    // or removing other elements must not move it.
    std::list<Toplevel> toplevels;
};

// The C callbacks reach the watcher's private parts through this friend.
struct ActiveApplicationWatcherWlrootsAccess {
    static void activated(ActiveApplicationWatcherWlroots *watcher, const QString &appId)
    {
        watcher->toplevelActivated(appId);
    }
    static ActiveApplicationWatcherWlroots::State *state(ActiveApplicationWatcherWlroots *watcher)
    {
        return watcher->m_state.get();
    }
};

namespace {

void handleTitle(void *, zwlr_foreign_toplevel_handle_v1 *, const char *) {}

void handleAppId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *appId)
{
    // Building a QString from a null pointer is avoided by using an empty id, which later resolves
    // to no program.
    static_cast<Toplevel *>(data)->pendingAppId = QString::fromUtf8(appId != nullptr ? appId : "");
}

void handleOutput(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}

void handleState(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states)
{
    auto *toplevel = static_cast<Toplevel *>(data);
    // Each event carries the full set of states, so the flag starts at false and a missing entry
    // means the window is no longer active.
    toplevel->pendingActivated = false;
    // The array size is in bytes: 8 bytes hold two states. memcpy reads each one without relying
    // on the alignment of the data.
    const std::size_t count = states->size / sizeof(uint32_t);
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        std::memcpy(&value, static_cast<const char *>(states->data) + i * sizeof(uint32_t), sizeof value);
        if (value == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
            toplevel->pendingActivated = true;
    }
}

// Compares pending with applied values before overwriting them. When focus moves from A to B, A's
// done reports nothing and B's reports B. A window that stays active is reported again only if its
// app id changed.
void handleDone(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    auto *toplevel = static_cast<Toplevel *>(data);
    const bool becameActive = toplevel->pendingActivated && !toplevel->activated;
    const bool renamedWhileActive = toplevel->pendingActivated && toplevel->pendingAppId != toplevel->appId;
    toplevel->appId = toplevel->pendingAppId;
    toplevel->activated = toplevel->pendingActivated;
    if (becameActive || renamedWhileActive)
        ActiveApplicationWatcherWlrootsAccess::activated(toplevel->owner, toplevel->appId);
}

void handleClosed(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *toplevel = static_cast<Toplevel *>(data);
    auto *state = ActiveApplicationWatcherWlrootsAccess::state(toplevel->owner);
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    // Matches by address, as `toplevel` points into this list; the pointer is dangling once the
    // element is gone, so this has to be the last use.
    state->toplevels.remove_if([toplevel](const Toplevel &t) { return &t == toplevel; });
}

void handleParent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}

// The entries must stand in the protocol's event order. handleOutput appears twice, for entering
// and for leaving an output.
const zwlr_foreign_toplevel_handle_v1_listener toplevelListener = {
    handleTitle, handleAppId, handleOutput, handleOutput, handleState, handleDone, handleClosed, handleParent,
};

void handleToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *watcher = static_cast<ActiveApplicationWatcherWlroots *>(data);
    auto *state = ActiveApplicationWatcherWlrootsAccess::state(watcher);
    // The element goes into the list first, so that the listener gets its lasting address and not
    // that of a temporary. No event of the new handle is dispatched before this function returns.
    state->toplevels.push_back(Toplevel{watcher, handle, {}, {}, false, false});
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &toplevelListener, &state->toplevels.back());
}

void handleFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager)
{
    auto *state = ActiveApplicationWatcherWlrootsAccess::state(static_cast<ActiveApplicationWatcherWlroots *>(data));
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    // Cleared so that stop does not destroy the manager a second time. Windows already in the list
    // are still followed.
    state->manager = nullptr;
}

const zwlr_foreign_toplevel_manager_v1_listener managerListener = {handleToplevel, handleFinished};

void handleGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *watcher = static_cast<ActiveApplicationWatcherWlroots *>(data);
    auto *state = ActiveApplicationWatcherWlrootsAccess::state(watcher);
    // Binds the first matching global only; a second one would overwrite the pointer and leak the
    // first.
    if (state->manager != nullptr || std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0)
        return;
    // Binding above the offered version is a protocol error, hence the smaller of the two: an
    // offer of 2 binds 2, an offer of 5 binds 3.
    state->manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
        wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, managerVersion)));
    zwlr_foreign_toplevel_manager_v1_add_listener(state->manager, &managerListener, watcher);
}

void handleGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {handleGlobal, handleGlobalRemove};

} // namespace

ActiveApplicationWatcherWlroots::ActiveApplicationWatcherWlroots(AppIdResolver resolver, QObject *parent)
    : ActiveApplicationSource(parent), m_resolver(std::move(resolver))
{
}

ActiveApplicationWatcherWlroots::~ActiveApplicationWatcherWlroots()
{
    stop();
}

// Begins by dropping any earlier connection. The second round trip can already deliver an active
// window, so activeApplicationChanged may be emitted before this returns; receivers should be
// connected first. On failure stop releases whatever was set up.
bool ActiveApplicationWatcherWlroots::start(const QString &display)
{
    stop();
    const QByteArray name = QFile::encodeName(display);
    m_display = wl_display_connect(display.isEmpty() ? nullptr : name.constData());
    if (m_display == nullptr)
        return false;
    m_state = std::make_unique<State>();
    m_state->registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_state->registry, &registryListener, this);
    // Globals, then the toplevels that exist already with their first states.
    if (wl_display_roundtrip(m_display) < 0 || m_state->manager == nullptr || wl_display_roundtrip(m_display) < 0) {
        stop();
        return false;
    }
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ActiveApplicationWatcherWlroots::readEvents);
    // Sends requests still in the buffer; the notifier watches only for reading and would not push
    // them out.
    wl_display_flush(m_display);
    return true;
}

// Follows libwayland's reading sequence: empty the queue, announce the read, flush, read,
// dispatch. Dispatching is what calls the handlers above, so activeApplicationChanged is emitted
// from in here.
void ActiveApplicationWatcherWlroots::readEvents()
{
    if (m_display == nullptr)
        return;
    // wl_display_prepare_read fails while events are still queued, so they are dispatched until it
    // succeeds. A successful call has to be followed by a read or a cancel.
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    wl_display_flush(m_display);
    // The descriptor is readable, so this does not wait.
    if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0) {
        qCWarning(lcOstrixActiveApp) << "The Wayland compositor closed the connection; linked profiles no longer "
                                        "follow the active window until the agent starts again.";
        stop();
        return;
    }
    // The handlers may have queued requests, such as destroying a closed handle.
    wl_display_flush(m_display);
}

void ActiveApplicationWatcherWlroots::toplevelActivated(const QString &appId)
{
    // An empty app id or a missing resolver gives a null path, which is reported like any other.
    const QString path = appId.isEmpty() || !m_resolver ? QString() : m_resolver(appId);
    qCDebug(lcOstrixActiveApp).noquote() << "Active toplevel" << appId << "->" << (path.isNull() ? "(no program)" : path);
    // Two windows of one program give the same path and so one signal. Without m_haveLast a first
    // null path would equal the initial m_lastPath and be dropped.
    if (m_haveLast && path == m_lastPath)
        return;
    m_haveLast = true;
    m_lastPath = path;
    emit activeApplicationChanged(path);
}

// Works from any half-built state and may be called repeatedly, as each pointer is checked or
// reset. The last path is kept, so a restart that finds the same program active emits nothing.
void ActiveApplicationWatcherWlroots::stop()
{
    // Goes first, so nothing watches the descriptor when the connection closes it.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_state) {
        // Protocol objects have to be destroyed while the display still exists, so disconnecting
        // comes last.
        for (Toplevel &toplevel : m_state->toplevels)
            zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
        m_state->toplevels.clear();
        if (m_state->manager != nullptr)
            zwlr_foreign_toplevel_manager_v1_destroy(m_state->manager);
        if (m_state->registry != nullptr)
            wl_registry_destroy(m_state->registry);
        m_state.reset();
    }
    if (m_display != nullptr) {
        wl_display_disconnect(m_display);
        m_display = nullptr;
    }
}
