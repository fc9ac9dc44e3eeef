/*
 * Builds an isolated X desktop out of child processes and drives it from a test. begin() must come
 * first: it fills the environment that later programs and tools inherit, in the order X server,
 * session bus, optional window manager and compositor, then the virtual mouse. Input and window
 * queries go out through short-lived xdotool runs, while results come back as log files, a JSON
 * memory dump and a transfer log read from disk. Waiting is done by polling through waitFor(),
 * which keeps Qt events flowing. The long-running children sit in m_processes and are stopped in
 * reverse order by the destructor.
 */
#include "DesktopSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#ifndef OSTRIX_OPTION_PROGRAM
#define OSTRIX_OPTION_PROGRAM ""
#endif
#ifndef OSTRIX_DAEMON_PROGRAM
#define OSTRIX_DAEMON_PROGRAM ""
#endif
#ifndef OSTRIX_VIRTUAL_MOUSE_PROGRAM
#define OSTRIX_VIRTUAL_MOUSE_PROGRAM ""
#endif
#ifndef OSTRIX_CTL_PROGRAM
#define OSTRIX_CTL_PROGRAM ""
#endif
#ifndef OSTRIX_E2E_SHOT_DIR
#define OSTRIX_E2E_SHOT_DIR ""
#endif

namespace OstrixTest {

namespace {

// A variable that is set but empty counts as unset, so the path compiled in by the build is used
// in both cases.
QString compiled(const char *environmentName, const char *fallback)
{
    const QString fromEnvironment = qEnvironmentVariable(environmentName);
    return fromEnvironment.isEmpty() ? QString::fromUtf8(fallback) : fromEnvironment;
}

// The run command in begin() and each later mouseCommand() must pass the same id and folder to
// reach the same mouse. The folder lies in this session's temporary home, so a fixed id does not
// clash between sessions.
const char *const kMouseId = "e2e";

} // namespace

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession()
{
    // Clients go before the bus and X server they depend on. Each gets 3 seconds to end politely
    // before it is killed. The home member is destroyed after this body has run, so the temporary
    // folder outlives the processes writing into it.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000))
            (*it)->kill();
        (*it)->waitForFinished(1000);
    }
}

QString DesktopSession::optionProgram() { return compiled("OSTRIX_OPTION", OSTRIX_OPTION_PROGRAM); }
QString DesktopSession::daemonProgram() { return compiled("OSTRIX_DAEMON", OSTRIX_DAEMON_PROGRAM); }
QString DesktopSession::mouseProgram() { return compiled("OSTRIX_VIRTUAL_MOUSE", OSTRIX_VIRTUAL_MOUSE_PROGRAM); }
QString DesktopSession::ctlProgram() { return compiled("OSTRIXCTL", OSTRIX_CTL_PROGRAM); }

// Reports the first gap found, in list order, so a test can name the reason it cannot run. Tools
// are looked up on PATH, but the mouse program is a file path and is checked with exists().
QString DesktopSession::missing(const DesktopOptions &options) const
{
    QStringList tools{"Xvfb", "xdotool", "import", "dbus-daemon", "dbus-send"};
    if (options.windowManager)
        tools << "openbox";
    if (options.compositor)
        tools << "xcompmgr";
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool + " is not installed";
    }
    if (options.mouse && (mouseProgram().isEmpty() || !QFile::exists(mouseProgram())))
        return QStringLiteral("ostrix-virtual-mouse is not part of this build");
    return {};
}

// Leaves standard output on a pipe, which begin() needs to read the display number and the bus
// address; start() sends it to a file instead.
QProcess *DesktopSession::startQuiet(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    // The environment is still empty when Xvfb starts, since the display it should name is not
    // known yet.
    process->setProcessEnvironment(environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : environment);
    process->start(program, arguments);
    process->waitForStarted(5000);
    m_processes.push_back(std::move(process));
    // The vector holds pointers, so the returned process keeps its address when the vector grows.
    // The session owns it; callers must not delete it.
    return m_processes.back().get();
}

bool DesktopSession::begin(const DesktopOptions &options)
{
    QDir().mkpath(QString::fromUtf8(OSTRIX_E2E_SHOT_DIR));
    // A 1280 by 800 screen becomes "1280x800x24", the last number being the colour depth in bits.
    const QString screen = QStringLiteral("%1x%2x24").arg(options.screen.width()).arg(options.screen.height());
    // The display number comes back on a pipe, so parallel sessions never collide.
    QProcess *xvfb = startQuiet("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    if (!xvfb->waitForReadyRead(10000)) {
        m_error = QStringLiteral("Xvfb did not start");
        return false;
    }
    // Xvfb writes only the number and a newline: "99" becomes the display ":99".
    display = ":" + QString::fromLatin1(xvfb->readLine()).trimmed();
    // Taken after the home member has redirected HOME and the XDG folders, so the children inherit
    // the temporary ones.
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    // With a Wayland display or a platform name left in place, Qt programs could bypass this X
    // server. The test mains set QT_QPA_PLATFORM to offscreen, which would leave no window for
    // xdotool to find.
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    // Debug lines of the ostrix categories then reach the log files that waitForLog() searches.
    environment.insert("QT_LOGGING_RULES", "ostrix.*.debug=true");

    // Its own session bus, so the programs' bus names never meet another test's.
    QProcess *bus = startQuiet("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!bus->waitForReadyRead(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    busAddress = QString::fromLatin1(bus->readLine()).trimmed();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);

    if (options.windowManager)
        start("openbox", {});
    if (options.compositor)
        start("xcompmgr", {});
    // Neither program is asked whether it is ready, so a fixed pause gives them time to take over
    // the screen before windows appear.
    if (options.windowManager || options.compositor)
        pause(400);

    if (!options.mouse)
        return true;
    QStringList run{"run", "--dir", mouseFolder(), "--id", kMouseId, "--log", transferLogPath()};
    if (options.strictMouse)
        run << "--strict";
    if (!options.mouseState.isEmpty()) {
        const QString state = home.root() + "/mouse-state.json";
        QFile file(state);
        // Comparing the written size catches a short write as well as a failed one.
        if (!file.open(QIODevice::WriteOnly) || file.write(options.mouseState) != options.mouseState.size()) {
            m_error = QStringLiteral("cannot write the mouse's state file");
            return false;
        }
        // Closing flushes the buffered data, so the mouse finds the complete file when it starts.
        file.close();
        run << "--state" << state;
    }
    start(mouseProgram(), run);
    // A dump that exits with 0 proves the mouse is answering. Each try is a separate process, and
    // failed tries are repeated for up to 15 seconds.
    if (!waitFor([&] { return mouseCommand({"dump"}) == 0; }, 15000)) {
        m_error = QStringLiteral("the virtual mouse did not start");
        return false;
    }
    return true;
}

// With logging on, standard output and error share one file named after the program. Starting the
// same program again truncates that file, so read the first run's log before a restart.
QProcess *DesktopSession::start(const QString &program, const QStringList &arguments, bool logged)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : environment);
    if (logged) {
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(logPath(program));
    }
    process->start(program, arguments);
    process->waitForStarted(5000);
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

// Waits in three stages: up to 10 seconds for the bus name, 2.5 seconds for a first transfer, then
// until 700 ms pass without another. Timeouts are not reported; the process is returned either
// way, and the test's own checks must notice.
QProcess *DesktopSession::startAgent()
{
    QProcess *agent = start(daemonProgram());
    // Owning its bus name, then the start-up reset and activation: the log goes quiet.
    (void)waitFor([&] {
        QProcess ask;
        ask.setProcessEnvironment(environment);
        ask.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus.NameHasOwner", "string:com.brafo.OstrixDaemon"});
        ask.waitForFinished(5000);
        return ask.readAllStandardOutput().contains("boolean true");
    }, 10000);
    (void)waitFor([&] { return !transfers().isEmpty(); }, 2500);
    (void)transfersSettled(700);
    return agent;
}

QProcess *DesktopSession::startOption(const QStringList &arguments)
{
    QProcess *app = start(optionProgram(), arguments);
    // Blocks until the window is visible, or stores (-1, -1) after the default 30 seconds.
    m_mainWindow = windowOrigin("Ostrix Option");
    return app;
}

QString DesktopSession::logPath(const QString &program) const
{
    // Only the file name counts: a program at /build/bin/tool logs to tool.log in the temporary
    // home.
    return home.root() + "/" + QFileInfo(program).fileName() + ".log";
}

QByteArray DesktopSession::log(const QString &program) const
{
    QFile file(logPath(program));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool DesktopSession::waitForLog(const QString &program, const QByteArray &text, int timeoutMs) const
{
    return waitFor([&] { return log(program).contains(text); }, timeoutMs);
}

// The condition is tested before the deadline, so a timeout of 0 still gives exactly one try;
// windowGone() relies on this. A slow condition can overrun the timeout, because the clock is read
// only between tries.
bool DesktopSession::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    return true;
}

void DesktopSession::pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

bool DesktopSession::ended(QProcess *process, int timeoutMs)
{
    // QProcess updates its state as events are handled, which waitFor() does between tries.
    return waitFor([&] { return process->state() == QProcess::NotRunning; }, timeoutMs);
}

// A timeout after 5 seconds also gives -1 and leaves output untouched. A command that finishes
// with a nonzero code still fills output.
int DesktopSession::mouseCommand(const QStringList &words, QByteArray *output) const
{
    QProcess process;
    process.setProcessEnvironment(environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : environment);
    process.start(mouseProgram(), words + QStringList{"--dir", mouseFolder(), "--id", kMouseId});
    if (!process.waitForFinished(5000))
        return -1;
    if (output != nullptr)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QJsonObject DesktopSession::dump() const
{
    QByteArray bytes;
    if (mouseCommand({"dump"}, &bytes) != 0)
        return {};
    return QJsonDocument::fromJson(bytes).object();
}

// The dump stores blocks as hex text, so "01ff" becomes two bytes. A block name that is absent
// gives an empty array; slot must lie within the dumped slots.
QByteArray DesktopSession::slotBlock(const QJsonObject &memory, int slot, const QString &block)
{
    return QByteArray::fromHex(memory["slots"].toArray()[slot].toObject()[block].toString().toLatin1());
}

QByteArray DesktopSession::macroBlock(const QJsonObject &memory, int slot, int buttonSlot)
{
    // Macros are keyed by the button slot in decimal text: button slot 3 is found under "3".
    const QJsonObject macros = memory["slots"].toArray()[slot].toObject()["macros"].toObject();
    return QByteArray::fromHex(macros[QString::number(buttonSlot)].toString().toLatin1());
}

QList<QJsonObject> DesktopSession::transfers() const
{
    QList<QJsonObject> result;
    QFile file(transferLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        // Drops the empty piece after the final newline, and a last line the mouse is still
        // writing, which does not parse yet and is picked up by a later call.
        if (!object.isEmpty())
            result.append(object);
    }
    return result;
}

bool DesktopSession::transfersSettled(int quietMs, int timeoutMs) const
{
    // No count equals -1, so the first poll restarts the quiet period. Even an empty log therefore
    // has to stay unchanged for the full quietMs after the call.
    qsizetype seen = -1;
    QElapsedTimer quiet;
    quiet.start();
    return waitFor([&] {
        const qsizetype now = transfers().size();
        if (now != seen) {
            seen = now;
            quiet.restart();
        }
        return quiet.elapsed() >= quietMs;
    }, timeoutMs);
}

int DesktopSession::refusedTransfers() const
{
    int refused = 0;
    for (const QJsonObject &transfer : transfers())
        refused += transfer["accepted"].toBool(true) ? 0 : 1;
    return refused;
}

QString DesktopSession::xdotool(const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start("xdotool", arguments);
    process.waitForFinished(15000);
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

QPoint DesktopSession::windowOrigin(const QString &title, int timeoutMs) const
{
    QPoint origin(-1, -1);
    (void)waitFor([&] {
        // Anchors and escaping make the title match whole and literally, so a longer title
        // containing it is not taken. Of several matches the first line's window is used.
        const QString id = xdotool({"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(title) + "$"})
                               .section('\n', 0, 0);
        if (id.isEmpty())
            return false;
        const QString shell = xdotool({"getwindowgeometry", "--shell", id});
        const QRegularExpression x("X=(\\d+)"), y("Y=(\\d+)");
        // Output holding X=240 and Y=96 gives the point (240, 96).
        origin = QPoint(x.match(shell).captured(1).toInt(), y.match(shell).captured(1).toInt());
        return true;
    }, timeoutMs);
    return origin;
}

bool DesktopSession::windowGone(const QString &title, int timeoutMs) const
{
    // A single search per poll; a negative x is the marker for no match.
    return waitFor([&] { return windowOrigin(title, 0).x() < 0; }, timeoutMs);
}

void DesktopSession::click(QPoint at, int button) const
{
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    xdotool({"click", QString::number(button)});
    pause(300);
}

void DesktopSession::key(const QString &keys) const
{
    // Spaces separate keys pressed one after another: "Tab shift+a" sends two, 60 ms apart.
    xdotool(QStringList{"key", "--delay", "60"} + keys.split(' ', Qt::SkipEmptyParts));
    pause(150);
}

void DesktopSession::type(const QString &text) const
{
    xdotool({"type", "--delay", "60", text});
    pause(150);
}

void DesktopSession::moveAway() const
{
    xdotool({"mousemove", "--sync", "0", "0"});
}

QImage DesktopSession::screenshot(const QString &name) const
{
    const QString path = QDir(QString::fromUtf8(OSTRIX_E2E_SHOT_DIR)).filePath(name + ".png");
    QProcess import;
    import.setProcessEnvironment(environment);
    import.start("import", {"-window", "root", path});
    import.waitForFinished(10000);
    // Gives a null image when the file cannot be loaded.
    return QImage(path);
}

} // namespace OstrixTest
