// Linked profiles on GNOME's Wayland session: a headless gnome-shell on the test's session bus
// with the shipped extension enabled, the agent, a Wayland window of a linked program and the
// real ostrix-virtual-mouse. The shell wants a system bus (for logind), so it gets a private
// one; the window is focused through the shell's Eval, which its unsafe mode allows.
// Skips where gnome-shell is missing.
#include "DesktopSession.h"
#include "OstrixPreferences.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#ifndef OSTRIX_E2E_WINDOW_PROGRAM
// Fallback for builds that do not define the path; the environment variable OSTRIX_E2E_WINDOW,
// read in SetUp, takes precedence over either value.
#define OSTRIX_E2E_WINDOW_PROGRAM ""
#endif
#ifndef OSTRIX_GNOME_EXTENSION_DIR
#define OSTRIX_GNOME_EXTENSION_DIR ""
#endif

namespace {

using OstrixTest::DesktopSession;

// GNOME Shell requires an extension's directory to carry its UUID, so this one string names the
// directory, the entry in enabled-extensions and the extension asked about over D-Bus. Changing it
// means changing the shipped directory and its metadata too.
const char *const kUuid = "ostrix-active-window-legacy@brafo.com";

class AgentGnomeEndToEnd : public ::testing::Test {
protected:
    // The order matters: the extension's files, the private system bus and the settings must be
    // ready before the shell starts, because it reads them while starting. The Wayland variables
    // follow afterwards, as they are meant for the shell's clients.
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        options.windowManager = false;
        options.strictMouse = true;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        // Looked up before begin(), so a machine without these tools skips without having started
        // a session.
        for (const char *tool : {"gnome-shell", "gsettings"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        // The legacy form is the one GNOME 43-44 load; later shells take the module form.
        if (!shellIsVersion4x())
            GTEST_SKIP() << "this run installs the form of the extension for GNOME 43 and 44";
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();

        const QString extension = desktop.home.dataHome() + "/gnome-shell/extensions/" + kUuid;
        ASSERT_TRUE(QDir().mkpath(extension));
        for (const char *file : {"extension.js", "metadata.json"})
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(OSTRIX_GNOME_EXTENSION_DIR) + "/" + kUuid + "/" + file,
                                    extension + "/" + file));

        // An ordinary session-type bus stands in as system bus. It prints its address on standard
        // output, and that line, without its line break, must be in the environment before the
        // shell starts.
        QProcess *systemBus = desktop.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"}, false);
        ASSERT_TRUE(systemBus->waitForReadyRead(10000));
        desktop.environment.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromLatin1(systemBus->readLine()).trimmed());
        // With the keyfile backend the settings live in a plain file, so what the short-lived
        // gsettings runs write is there for the shell without a dconf service.
        desktop.environment.insert("GSETTINGS_BACKEND", "keyfile");
        ASSERT_EQ(run("gsettings", {"set", "org.gnome.shell", "disable-user-extensions", "false"}), 0);
        ASSERT_EQ(run("gsettings", {"set", "org.gnome.shell", "enabled-extensions", QStringLiteral("['%1']").arg(kUuid)}), 0);

        // A headless shell has no output of its own, hence the virtual monitor. The socket name
        // must equal the WAYLAND_DISPLAY value set below.
        desktop.start("gnome-shell", {"--unsafe-mode", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                                      "1024x768", "--wayland-display", "wayland-ostrix"});
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(desktop.busAddress, "e2e-gnome"));
        ASSERT_TRUE(bus->isConnected());
        // Early calls fail while the shell is still starting; extensionState() turns them into -1
        // and the polling goes on until the state is 1 or 30 seconds have passed.
        ASSERT_TRUE(DesktopSession::waitFor([&] { return extensionState() == 1; }, 30000))
            << "the shell did not enable the extension (state " << extensionState() << ")";

        // Programs started from here on, the agent and the window, connect to the shell. Without
        // DISPLAY they cannot end up on the X server instead.
        desktop.environment.insert("WAYLAND_DISPLAY", "wayland-ostrix");
        desktop.environment.remove("DISPLAY");
        desktop.environment.insert("QT_QPA_PLATFORM", "wayland");
        // Symbolic links are resolved once, so the path linked to the slot and the path started
        // are the same.
        windowPath = QFileInfo(qEnvironmentVariable("OSTRIX_E2E_WINDOW", QString::fromUtf8(OSTRIX_E2E_WINDOW_PROGRAM)))
                         .canonicalFilePath();
    }
    // The connection object is released before its name is disconnected, as Qt keeps a connection
    // open while references remain. This also runs after a skip, when `bus` is still null and both
    // calls have nothing to do.
    void TearDown() override
    {
        bus.reset();
        QDBusConnection::disconnectFromBus("e2e-gnome");
    }

    static bool shellIsVersion4x()
    {
        QProcess version;
        version.start("gnome-shell", {"--version"});
        version.waitForFinished(10000);
        const QByteArray text = version.readAllStandardOutput();
        // The leading space ties the number to the start of the version: "GNOME Shell 43.9"
        // matches, "GNOME Shell 3.43.1" does not.
        return text.contains(" 43.") || text.contains(" 44.");
    }

    int run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(desktop.environment);
        process.start(program, arguments);
        // A program that fails to start or runs beyond ten seconds gives -1, which the callers'
        // comparison with 0 reports as a failure.
        return process.waitForFinished(10000) ? process.exitCode() : -1;
    }

    QDBusMessage shell(const QString &interface, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell", interface, method);
        message.setArguments(arguments);
        // The wait is one second longer than the call's own timeout of 5000 ms, so a silent shell
        // ends in an error reply rather than an unfinished call.
        QDBusPendingCall pending = bus->asyncCall(message, 5000);
        (void)DesktopSession::waitFor([&] { return pending.isFinished(); }, 6000);
        return pending.reply();
    }

    // 1 enabled, as the shell's extension list says; -1 while it cannot tell.
    int extensionState()
    {
        const QDBusMessage reply = shell("org.gnome.Shell.Extensions", "GetExtensionInfo", {QString::fromUtf8(kUuid)});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return -1;
        // The map arrives as an undecoded D-Bus argument, which qdbus_cast unpacks. The state is
        // read as a double and cut to an integer for the comparison with 1.
        const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().at(0));
        return info.contains("state") ? int(info.value("state").toDouble()) : -1;
    }

    // Activates the first window of that process through the shell, as a click would; true once
    // the shell has given it the focus (a window just mapped may not take it yet).
    bool activate(qint64 pid)
    {
        // Spaces out the attempts, since the test calls this repeatedly from waitFor().
        DesktopSession::pause(200);
        // The value of the last expression becomes the result. It asks who has the focus now, not
        // whether activation was requested, and `!!` turns a missing focus window into false.
        const QString script = QStringLiteral(
            "const w = global.get_window_actors().map(a => a.meta_window).find(w => w.get_pid() === %1);"
            "if (w) w.activate(global.get_current_time());"
            "!!global.display.focus_window && global.display.focus_window.get_pid() === %1").arg(pid);
        const QDBusMessage reply = shell("org.gnome.Shell", "Eval", {script});
        // Eval answers with a success flag and the result as JSON text, so true arrives as the
        // string "true". A refused call has neither and counts as not focused.
        return reply.arguments().size() == 2 && reply.arguments().at(0).toBool() && reply.arguments().at(1).toString() == "true";
    }

    DesktopSession desktop;
    std::unique_ptr<QDBusConnection> bus;
    QString windowPath;
};

TEST_F(AgentGnomeEndToEnd, TheExtensionReportsTheFocusedWindowAndTheLinkedSlotIsWritten)
{
    // The link is stored before the agent starts. Slot 3 differs from the initial slot 0, so a
    // switch that never happened cannot pass.
    ASSERT_TRUE(OstrixPreferences().setLinkApp(3, windowPath, true));
    QProcess *agent = desktop.startAgent();
    // The log line shows that the agent has settled on desktop reports; focusing the window
    // earlier could produce a report before it listens.
    EXPECT_TRUE(desktop.waitForLog(DesktopSession::daemonProgram(), "as the desktop reports it", 10000));
    EXPECT_EQ(desktop.dump()["activeSlot"].toInt(), 0);

    QProcess *window = desktop.start(windowPath, {"--app-id", "ostrix-e2e-window"});
    // A newly started window may not be mapped yet, so activation is repeated until the shell
    // confirms the focus for this process.
    ASSERT_TRUE(DesktopSession::waitFor([&] { return activate(window->processId()); }, 15000))
        << "the window never took the focus in the shell";
    EXPECT_TRUE(DesktopSession::waitFor([&] { return desktop.dump()["activeSlot"].toInt() == 3; }, 10000))
        << "the focused window's process did not reach the mouse";
    EXPECT_EQ(desktop.refusedTransfers(), 0);
    EXPECT_EQ(agent->state(), QProcess::Running);
}

} // namespace
