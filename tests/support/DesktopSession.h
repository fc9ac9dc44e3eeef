// One private desktop for a multi-process test: its own Xvfb (optionally with openbox and
// xcompmgr), its own session bus, a real ostrix-virtual-mouse, and the suite's programs started
// on them; xdotool to click and type, screenshots, the mouse's memory and transfer log to check.
// Every process it starts ends with it, last started first.
#pragma once

#include "TempHome.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace OstrixTest {

struct DesktopOptions {
    bool windowManager = true;   // openbox: _NET_ACTIVE_WINDOW, focus, transient dialogs
    bool compositor = false;     // xcompmgr: translucent windows
    bool mouse = true;           // start a virtual mouse (plugged in)
    bool strictMouse = false;    // refuse transfers that come sooner than the firmware allows
    QByteArray mouseState;       // a memory image for --state (JSON); empty: the factory image
    QSize screen{1280, 800};
};

class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    // The tool or program these options need and this machine lacks; empty when all are there.
    QString missing(const DesktopOptions &options) const;
    // Starts the X server, the bus, the window manager and the mouse; false (with error()) when
    // one of them does not come up.
    bool begin(const DesktopOptions &options = {});
    QString error() const { return m_error; }

    // The programs of this build (an environment variable of the same name overrides each).
    static QString optionProgram();
    static QString daemonProgram();
    static QString mouseProgram();
    static QString ctlProgram();

    QProcess *start(const QString &program, const QStringList &arguments = {}, bool logged = true);
    // The agent, once it has found the mouse and finished its start-up reset.
    QProcess *startAgent();
    // ostrix-option with its main window mapped; its top-left corner in mainWindow().
    QProcess *startOption(const QStringList &arguments = {});
    QPoint mainWindow() const { return m_mainWindow; }

    QString logPath(const QString &program) const;
    QByteArray log(const QString &program) const;
    bool waitForLog(const QString &program, const QByteArray &text, int timeoutMs = 5000) const;
    // A process has ended (waitForFinished says false for one that already did).
    static bool ended(QProcess *process, int timeoutMs = 15000);
    // Polls the condition while this process's own events (bus signals, timers) go on.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
    static void pause(int ms);

    // ostrix-virtual-mouse COMMAND against this session's mouse; its exit code, -1 on a crash.
    int mouseCommand(const QStringList &words, QByteArray *output = nullptr) const;
    QJsonObject dump() const;
    // A slot's block ("profile", "name") as last written, or a button slot's macro block.
    static QByteArray slotBlock(const QJsonObject &memory, int slot, const QString &block);
    static QByteArray macroBlock(const QJsonObject &memory, int slot, int buttonSlot);
    // The transfer log, one object per transfer; refusedTransfers() counts those not accepted.
    QList<QJsonObject> transfers() const;
    int refusedTransfers() const;
    // The mouse has taken no transfer for quietMs: a write the programs began has ended (while
    // one runs, the application drops clicks and keys).
    bool transfersSettled(int quietMs = 400, int timeoutMs = 15000) const;

    QString xdotool(const QStringList &arguments) const;
    // Top-left corner of the first visible window with exactly this title, or (-1, -1).
    QPoint windowOrigin(const QString &title, int timeoutMs = 30000) const;
    // No visible window with exactly this title any more, within the time (a window closes
    // some time after the click that closes it, longer on a loaded machine).
    bool windowGone(const QString &title, int timeoutMs = 10000) const;
    void click(QPoint at, int button = 1) const;
    void key(const QString &keys) const;      // xdotool key names: "Return", "shift+a"
    void type(const QString &text) const;
    void moveAway() const;                    // pointer to the corner, off every hot spot
    // The whole screen as a PNG in the build tree's screenshot folder, and as an image.
    QImage screenshot(const QString &name) const;

    TempHome home;
    QProcessEnvironment environment;
    QString display;
    QString busAddress;
    QString mouseFolder() const { return home.runtimeDir() + "/ostrix-virtual"; }
    QString transferLogPath() const { return home.root() + "/transfers.log"; }
    QString supportFolder() const { return home.dataHome() + "/com.brafo.OstrixOption"; }
    QString preferencesPath() const { return home.configHome() + "/com.brafo.OstrixOption.conf"; }

private:
    QProcess *startQuiet(const QString &program, const QStringList &arguments);
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QPoint m_mainWindow{-1, -1};
    QString m_error;
};

} // namespace OstrixTest
