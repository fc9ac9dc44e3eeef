// The active application on X11: the root window's _NET_ACTIVE_WINDOW property, the window's
// _NET_WM_PID and that process's executable. Woken only by the X connection's descriptor; tells
// only when the active application's path changes. Without an X display it says so once.
#pragma once

#include "ActiveApplicationSource.h"

#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

class ActiveApplicationWatcherX11 : public ActiveApplicationSource {
    Q_OBJECT
public:
    explicit ActiveApplicationWatcherX11(QObject *parent = nullptr);
    ~ActiveApplicationWatcherX11() override;

    // Connects to $DISPLAY (or the given display) and starts following; false without X11 or
    // without an EWMH window manager's atoms.
    bool start(const QString &display = QString());
    bool isRunning() const { return m_connection != nullptr; }

    // The active application's executable now, or null (also used at start).
    QString currentApplicationPath();

private:
    void readEvents();
    void activeWindowMayHaveChanged();
    void stop();

    struct Atoms; // the EWMH atoms, kept out of this header
    xcb_connection_t *m_connection = nullptr;
    std::unique_ptr<Atoms> m_ewmh;
    unsigned m_root = 0;
    QSocketNotifier *m_notifier = nullptr;
    QString m_lastPath;
    bool m_haveLast = false;
};
