// The active application on wlroots compositors (sway, Hyprland, labwc, ...): the compositor's
// toplevel list (wlr-foreign-toplevel-management), the activated toplevel's app id, and the
// program the desktop entry of that app id starts. Woken only by the Wayland connection's
// descriptor; tells only when the active application's path changes.
#pragma once

#include "ActiveApplicationSource.h"

#include <functional>
#include <memory>

class QSocketNotifier;
struct wl_display;

class ActiveApplicationWatcherWlroots : public ActiveApplicationSource {
    Q_OBJECT
public:
    // Maps an app id to a program's path (null when none is known).
    using AppIdResolver = std::function<QString(const QString &appId)>;

    explicit ActiveApplicationWatcherWlroots(AppIdResolver resolver, QObject *parent = nullptr);
    ~ActiveApplicationWatcherWlroots() override;

    // Connects to $WAYLAND_DISPLAY (or the named display) and starts following; false when
    // there is no Wayland compositor or it does not offer the toplevel list.
    bool start(const QString &display = QString());
    bool isRunning() const { return m_display != nullptr; }

    struct State; // the protocol objects, kept out of this header

private:
    void readEvents();
    void stop();
    void toplevelActivated(const QString &appId);

    AppIdResolver m_resolver;
    wl_display *m_display = nullptr;
    std::unique_ptr<State> m_state;
    QSocketNotifier *m_notifier = nullptr;
    QString m_lastPath;
    bool m_haveLast = false;

    friend struct ActiveApplicationWatcherWlrootsAccess;
};
