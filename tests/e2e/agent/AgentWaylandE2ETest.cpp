// Linked profiles on a wlroots compositor: a headless sway, the agent following its toplevel
// list, Wayland windows focused through sway's IPC, and the real ostrix-virtual-mouse.
// sway refuses to run as root, so under root it runs as nobody in a runtime folder of its own.
#include "DesktopSession.h"
#include "OstrixPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#ifndef OSTRIX_E2E_WINDOW_PROGRAM
#define OSTRIX_E2E_WINDOW_PROGRAM ""
#endif

namespace {

using OstrixTest::DesktopSession;

class AgentWaylandEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        options.windowManager = false;
        options.strictMouse = true;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        for (const char *tool : {"sway", "swaymsg"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        const bool root = ::getuid() == 0;
        if (root && QStandardPaths::findExecutable("setpriv").isEmpty()) {
            GTEST_SKIP() << "setpriv is needed to run sway as another user";
        }
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();

        // The compositor's runtime folder: its own (nobody's under root), 0700 as sway wants it,
        // outside the test's home, which only its owner may enter.
        ASSERT_TRUE(runtimeFolder.isValid());
        swayRuntime = runtimeFolder.path();
        QFile config(swayRuntime + "/config");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("output HEADLESS-1 resolution 1280x800\n");
        config.close();
        if (root) {
            ASSERT_EQ(::chown(QFile::encodeName(swayRuntime).constData(), 65534, 65534), 0);
        }
        QFile::setPermissions(swayRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment sway;
        sway.insert("PATH", qEnvironmentVariable("PATH"));
        sway.insert("HOME", swayRuntime);
        sway.insert("XDG_RUNTIME_DIR", swayRuntime);
        sway.insert("WLR_BACKENDS", "headless");
        sway.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        sway.insert("WLR_RENDERER", "pixman");
        compositor.setProcessEnvironment(sway);
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.setStandardOutputFile(desktop.home.root() + "/sway.log");
        const QStringList swayCommand{"sway", "-c", swayRuntime + "/config"};
        if (root)
            compositor.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + swayCommand);
        else
            compositor.start(swayCommand.first(), swayCommand.mid(1));
        ASSERT_TRUE(compositor.waitForStarted(5000));
        ASSERT_TRUE(DesktopSession::waitFor([&] { return QFileInfo::exists(swayRuntime + "/wayland-1"); }, 10000))
            << "sway did not start (see sway.log)";
        ASSERT_TRUE(DesktopSession::waitFor([&] { return !ipcSocket().isEmpty(); }, 5000));

        // Programs meet the compositor by the socket's full path, whoever owns its folder.
        desktop.environment.insert("WAYLAND_DISPLAY", swayRuntime + "/wayland-1");
        desktop.environment.remove("DISPLAY");
        desktop.environment.insert("QT_QPA_PLATFORM", "wayland");
        windowPath = QFileInfo(qEnvironmentVariable("OSTRIX_E2E_WINDOW", QString::fromUtf8(OSTRIX_E2E_WINDOW_PROGRAM)))
                         .canonicalFilePath();
    }

    void TearDown() override
    {
        compositor.terminate();
        if (!compositor.waitForFinished(3000))
            compositor.kill();
    }

    QString ipcSocket() const
    {
        const QStringList sockets = QDir(swayRuntime).entryList({"sway-ipc.*.sock"}, QDir::System);
        return sockets.isEmpty() ? QString() : swayRuntime + "/" + sockets.first();
    }

    bool focus(const QString &appId)
    {
        QProcess message;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SWAYSOCK", ipcSocket());
        message.setProcessEnvironment(environment);
        message.start("swaymsg", {QStringLiteral("[app_id=\"%1\"] focus").arg(appId)});
        return message.waitForFinished(5000) && message.exitCode() == 0;
    }

    // The window appears in sway's tree under its app id.
    bool mapped(const QString &appId)
    {
        return DesktopSession::waitFor([&] {
            QProcess tree;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("SWAYSOCK", ipcSocket());
            tree.setProcessEnvironment(environment);
            tree.start("swaymsg", {"-t", "get_tree"});
            return tree.waitForFinished(5000) && tree.readAllStandardOutput().contains(("\"" + appId + "\"").toUtf8());
        }, 15000);
    }

    int setTransfers() const
    {
        int count = 0;
        for (const QJsonObject &transfer : desktop.transfers())
            count += transfer["dir"].toString() == "set" ? 1 : 0;
        return count;
    }

    DesktopSession desktop;
    QProcess compositor;
    QTemporaryDir runtimeFolder{QDir::tempPath() + "/ostrix-sway-XXXXXX"};
    QString swayRuntime;
    QString windowPath;
};

TEST_F(AgentWaylandEndToEnd, FocusedLinkedToplevelSwitchesTheSlotAndAnUnlinkedOneWritesNothing)
{
    // Slot 7 links a desktop file, as the application's chooser stores it.
    const QString applications = desktop.home.dataHome() + "/applications";
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile entry(applications + "/com.brafo.OstrixTestGame.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Test game\nExec=env GAME_MODE=1 %1 --app-id "
                               "com.brafo.OstrixTestGame %U\n").arg(windowPath).toUtf8());
    entry.close();
    QFile tool(applications + "/org.example.Tool.desktop");
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Tool\nStartupWMClass=ToolWindow\nExec=/bin/true\n").toUtf8());
    tool.close();
    OstrixPreferences preferences;
    ASSERT_TRUE(preferences.setLinkApp(7, entry.fileName(), true));

    QProcess *agent = desktop.startAgent();
    ASSERT_TRUE(desktop.waitForLog(DesktopSession::daemonProgram(), "through the compositor's toplevel list", 10000))
        << desktop.log(DesktopSession::daemonProgram()).right(3000).toStdString();
    const int slotBefore = desktop.dump()["activeSlot"].toInt();
    EXPECT_EQ(slotBefore, 0);

    // A window of the linked desktop entry (its app id names the entry).
    desktop.start(windowPath, {"--app-id", "com.brafo.OstrixTestGame"});
    ASSERT_TRUE(mapped("com.brafo.OstrixTestGame")) << "the linked window never mapped";
    ASSERT_TRUE(focus("com.brafo.OstrixTestGame"));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return desktop.dump()["activeSlot"].toInt() == 7; }, 5000))
        << desktop.log(DesktopSession::daemonProgram()).right(3000).toStdString();

    // A window whose app id's entry (by its window class) starts an unlinked program: nothing
    // is written.
    desktop.start(windowPath, {"--app-id", "ToolWindow"});
    ASSERT_TRUE(mapped("ToolWindow"));
    const int before = setTransfers();
    ASSERT_TRUE(focus("ToolWindow"));
    DesktopSession::pause(1000);
    EXPECT_EQ(setTransfers(), before) << "an unlinked window wrote to the mouse";
    EXPECT_EQ(desktop.dump()["activeSlot"].toInt(), 7);

    // Slot 5 now links the program itself: back on the game, the lowest linked slot wins.
    ASSERT_TRUE(preferences.setLinkApp(5, windowPath, true));
    ASSERT_TRUE(focus("com.brafo.OstrixTestGame"));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return desktop.dump()["activeSlot"].toInt() == 5; }, 5000));
    EXPECT_EQ(desktop.refusedTransfers(), 0);
    EXPECT_EQ(agent->state(), QProcess::Running);
}

} // namespace
