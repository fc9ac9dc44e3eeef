// Linked profiles on KDE Plasma's Wayland session: a virtual kwin_wayland on the test's session
// bus with the shipped KWin script loaded through its scripting interface, the agent, a Wayland
// window of a linked program and the real ostrix-virtual-mouse. Skips where KWin is missing.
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
// Used when the build defines no path; OSTRIX_E2E_WINDOW in the environment overrides it in SetUp.
#define OSTRIX_E2E_WINDOW_PROGRAM ""
#endif
#ifndef OSTRIX_KWIN_SCRIPT
#define OSTRIX_KWIN_SCRIPT ""
#endif

namespace {

using OstrixTest::DesktopSession;

class AgentKWinEndToEnd : public ::testing::Test {
protected:
    // Each stage waits for the one before: session, compositor socket, scripting interface. The
    // client variables come last, so the compositor itself is not started as a client of its own
    // socket.
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        // KWin manages the windows here, so the session starts no window manager of its own.
        options.windowManager = false;
        options.strictMouse = true;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        const QString kwin = QStandardPaths::findExecutable("kwin_wayland");
        if (kwin.isEmpty())
            GTEST_SKIP() << "kwin_wayland is not installed";
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();

        // A copy of the program: the installed one carries file capabilities, which a container
        // may refuse to execute; the copy runs without them.
        const QString copy = desktop.home.root() + "/kwin_wayland";
        ASSERT_TRUE(QFile::copy(kwin, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner);
        QProcess *compositor = desktop.start(copy, {"--virtual", "--no-lockscreen", "--socket", "wayland-ostrix",
                                                    "--width", "1024", "--height", "768"});
        (void)compositor;
        // The socket file in the runtime directory is the sign that clients can connect. On a
        // timeout the last 2000 characters of the compositor's log go into the failure message.
        ASSERT_TRUE(DesktopSession::waitFor([&] { return QFileInfo::exists(desktop.home.runtimeDir() + "/wayland-ostrix"); }, 15000))
            << desktop.log(copy).right(2000).toStdString();
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(desktop.busAddress, "e2e-kwin"));
        ASSERT_TRUE(bus->isConnected());
        // The socket can exist before KWin answers on D-Bus. Asking about a script named "none" is
        // a harmless probe: a reply of either value proves the interface is there, and only an
        // error keeps the loop waiting.
        ASSERT_TRUE(DesktopSession::waitFor([&] { return call("/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded",
                                                              {QStringLiteral("none")}).type() == QDBusMessage::ReplyMessage; }, 15000))
            << "KWin's scripting interface never appeared";

        // Set for the agent and the window started later; removing DISPLAY keeps them off the X
        // server.
        desktop.environment.insert("WAYLAND_DISPLAY", "wayland-ostrix");
        desktop.environment.remove("DISPLAY");
        desktop.environment.insert("QT_QPA_PLATFORM", "wayland");
        windowPath = QFileInfo(qEnvironmentVariable("OSTRIX_E2E_WINDOW", QString::fromUtf8(OSTRIX_E2E_WINDOW_PROGRAM)))
                         .canonicalFilePath();
    }
    // References go first, then the named connection. After a skipped SetUp there is nothing to
    // release, and both calls do no harm.
    void TearDown() override
    {
        bus.reset();
        QDBusConnection::disconnectFromBus("e2e-kwin");
    }

    QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall("org.kde.KWin", path, interface, method);
        message.setArguments(arguments);
        // The local wait of 11 seconds outlasts the D-Bus timeout of 10, so the reply read below
        // is finished, as an answer or as an error.
        QDBusPendingCall pending = bus->asyncCall(message, 10000);
        (void)DesktopSession::waitFor([&] { return pending.isFinished(); }, 11000);
        return pending.reply();
    }

    DesktopSession desktop;
    std::unique_ptr<QDBusConnection> bus;
    QString windowPath;
};

TEST_F(AgentKWinEndToEnd, TheScriptReportsTheActivatedWindowAndTheLinkedSlotIsWritten)
{
    // Slot 6 is stored before the agent starts and differs from the initial slot 0, so reaching it
    // proves a switch.
    ASSERT_TRUE(OstrixPreferences().setLinkApp(6, windowPath, true));
    QProcess *agent = desktop.startAgent();
    // The agent must be waiting for desktop reports before the script is loaded, or the script's
    // first report could find no receiver.
    EXPECT_TRUE(desktop.waitForLog(DesktopSession::daemonProgram(), "as the desktop reports it", 10000))
        << "KWin offers no wlroots toplevel list, so the agent waits for the script";

    // Loading registers the script under the given name and returns its number, negative when KWin
    // declines it. It does not run until the separate start call, so both replies are checked.
    const QDBusMessage loaded = call("/Scripting", "org.kde.kwin.Scripting", "loadScript",
                                     {QString::fromUtf8(OSTRIX_KWIN_SCRIPT), QStringLiteral("ostrix-active-window")});
    ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
    ASSERT_GE(loaded.arguments().value(0).toInt(), 0) << "KWin refused the script";
    ASSERT_EQ(call("/Scripting", "org.kde.kwin.Scripting", "start", {}).type(), QDBusMessage::ReplyMessage);

    // Confirms the starting slot while no linked window exists; the switch to 6 can then be put
    // down to the window below.
    EXPECT_EQ(desktop.dump()["activeSlot"].toInt(), 0);
    // Started after the script is running, so the window's activation happens while the script is
    // there to report it. KWin activates the new window itself, without a focus request from the
    // test.
    desktop.start(windowPath, {"--app-id", "ostrix-e2e-window"});
    EXPECT_TRUE(DesktopSession::waitFor([&] { return desktop.dump()["activeSlot"].toInt() == 6; }, 15000))
        << "the linked window's activation did not reach the mouse";
    // Reaching the right slot is not enough: the mouse must have refused no transfer on the way,
    // and the agent must still be running.
    EXPECT_EQ(desktop.refusedTransfers(), 0);
    EXPECT_EQ(agent->state(), QProcess::Running);
}

} // namespace
