// The agent end to end: its own Xvfb (openbox for _NET_ACTIVE_WINDOW, xcompmgr for the
// translucent display), its own session bus, a real ostrix-virtual-mouse and ostrix-daemon.
// Skips when one of the programs is missing.
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "OstrixPreferences.h"
#include "TempHome.h"
#include "VirtualMouseFactoryImage.h"
#include "VirtualMouseLayout.h"
#include "VirtualMouseStateJson.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

QString compiled(const char *environmentName, const char *fallback)
{
    const QString fromEnvironment = qEnvironmentVariable(environmentName);
    return fromEnvironment.isEmpty() ? QString::fromUtf8(fallback) : fromEnvironment;
}

#ifndef OSTRIX_VIRTUAL_MOUSE_PROGRAM
#define OSTRIX_VIRTUAL_MOUSE_PROGRAM ""
#endif

class AgentEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "openbox", "xcompmgr", "xdotool", "import", "dbus-daemon"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        mousePath = compiled("OSTRIX_VIRTUAL_MOUSE", OSTRIX_VIRTUAL_MOUSE_PROGRAM);
        daemonPath = compiled("OSTRIX_DAEMON", OSTRIX_DAEMON_PROGRAM);
        windowPath = compiled("OSTRIX_E2E_WINDOW", OSTRIX_E2E_WINDOW_PROGRAM);
        if (mousePath.isEmpty() || !QFile::exists(mousePath))
            GTEST_SKIP() << "ostrix-virtual-mouse is not part of this build";

        // Own X server: the display number comes back on a pipe.
        xvfb = start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, false);
        ASSERT_TRUE(xvfb->waitForReadyRead(10000)) << "Xvfb did not start";
        display = ":" + QString::fromLatin1(xvfb->readLine()).trimmed();
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("QT_LOGGING_RULES", "ostrix.*.debug=true");

        // Own session bus, so the agent's bus name never meets another test's agent.
        bus = start("dbus-daemon", {"--session", "--nofork", "--print-address=1"}, false);
        ASSERT_TRUE(bus->waitForReadyRead(10000));
        busAddress = QString::fromLatin1(bus->readLine()).trimmed();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(busAddress, "e2e-agent"));
        ASSERT_TRUE(connection->isConnected());
        center = std::make_unique<OstrixDistributedCenter>(*connection);
        center->addObserver(OstrixBus::devStatusName, [this](const OstrixNotification &n) { statuses.push_back(n.userInfo); });

        start("openbox", {});
        start("xcompmgr", {});
        QTest::qWait(500);

        // The factory image with a launch entry on button 13 of slot 0.
        VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
        (*image.slotImages[0].profile)[VirtualMouseLayout::profileButtonsByte + 5 * 13] = char(0x0F);
        const QString state = home.root() + "/mouse-state.json";
        QFile stateFile(state);
        ASSERT_TRUE(stateFile.open(QIODevice::WriteOnly));
        stateFile.write(VirtualMouseStateJson::toBytes(image));
        stateFile.close();
        mouse = start(mousePath, {"run", "--dir", folder(), "--id", "e2e", "--state", state});
    }

    void TearDown() override
    {
        for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000))
                (*it)->kill();
        }
        QDBusConnection::disconnectFromBus("e2e-agent");
    }

    QProcess *start(const QString &program, const QStringList &arguments, bool merged = true)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : environment);
        if (merged) {
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->setStandardOutputFile(home.root() + "/" + QFileInfo(program).fileName() + ".log");
        }
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(5000)) << program.toStdString();
        processes.push_back(std::move(process));
        return processes.back().get();
    }

    QString folder() const { return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath("ostrix-virtual"); }

    int mouseCommand(const QStringList &words, QByteArray *output = nullptr)
    {
        QProcess process;
        process.start(mousePath, words + QStringList{"--dir", folder(), "--id", "e2e"});
        process.waitForFinished(5000);
        if (output != nullptr)
            *output = process.readAllStandardOutput();
        return process.exitCode();
    }

    int activeSlot()
    {
        QByteArray dump;
        if (mouseCommand({"dump"}, &dump) != 0)
            return -1;
        return QJsonDocument::fromJson(dump).object().value("activeSlot").toInt(-1);
    }

    // Waits for a status with this type after `from`; its index or -1.
    int waitForStatus(int type, size_t from, int timeoutMs = 5000)
    {
        int found = -1;
        (void)QTest::qWaitFor([&] {
            for (size_t i = from; i < statuses.size(); ++i) {
                if (statuses[i].value("type").toInt() == type) {
                    found = int(i);
                    return true;
                }
            }
            return false;
        }, timeoutMs);
        return found;
    }

    // Pixels of the display's place (centred, 100 px above the bottom) unlike the background.
    int displayPixels(const QString &shotPath)
    {
        QProcess import;
        import.setProcessEnvironment(environment);
        import.start("import", {"-window", "root", shotPath});
        import.waitForFinished(10000);
        const QImage shot(shotPath);
        if (shot.isNull())
            return -1;
        const QRgb background = shot.pixel(5, 5);
        const QRect place((shot.width() - 613) / 2, shot.height() - 100 - 186, 613, 186);
        int differing = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                differing += shot.pixel(x, y) != background ? 1 : 0;
        return differing;
    }

    OstrixTest::TempHome home;
    QProcessEnvironment environment;
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcess *xvfb = nullptr;
    QProcess *bus = nullptr;
    QProcess *mouse = nullptr;
    QString display, busAddress, mousePath, daemonPath, windowPath;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<OstrixDistributedCenter> center;
    std::vector<QVariantMap> statuses;
};

TEST_F(AgentEndToEnd, ButtonsDisplayLaunchLinkedWindowAndReplug)
{
    // The launch button (button 13 of slot 0) runs a script that counts its runs.
    const QString counter = home.root() + "/launched.txt";
    const QString script = home.root() + "/count.sh";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\n").arg(counter).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    OstrixPreferences preferences;
    ASSERT_TRUE(preferences.setLaunchPath(0, 13, script));
    ASSERT_TRUE(preferences.setLinkApp(4, QFileInfo(windowPath).canonicalFilePath(), true));

    QProcess *agent = start(daemonPath, {});
    // Arrival, the second announcement after the scan, then the reset's removal and arrival: the
    // virtual mouse re-enumerates as the kernel does (same device, new nodes, the old stream ends).
    ASSERT_GE(waitForStatus(101, 0, 10000), 0) << "the agent never announced the mouse";
    const int resetRemoval = waitForStatus(100, 0, 10000);
    ASSERT_GE(resetRemoval, 0) << "the start-up reset's re-enumeration was not a removal";
    ASSERT_GE(waitForStatus(101, size_t(resetRemoval) + 1, 10000), 0) << "nor followed by an arrival";
    QTest::qWait(1500);

    // A second agent on the same bus ends at once.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(daemonPath, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("another Ostrix agent already runs"));

    // DPI button: status 2 with the three values, and the display on screen.
    size_t before = statuses.size();
    ASSERT_EQ(mouseCommand({"press", "5"}), 0);
    const int dpi = waitForStatus(2, before);
    ASSERT_GE(dpi, 0) << "no OstrixDevStatus type 2";
    const QVariantMap status = statuses[size_t(dpi)];
    EXPECT_EQ(status.value("value1").toInt(), 2);
    EXPECT_EQ(status.value("value2").toInt(), 32);
    EXPECT_EQ(status.value("value3").toInt(), 32);
    EXPECT_FALSE(status.contains("value"));
    QTest::qWait(300);
    EXPECT_GT(displayPixels(home.root() + "/display.png"), 30000) << "the display is not on screen";
    QFile::copy(home.root() + "/display.png", QDir::temp().filePath("ostrix-e2e-display.png"));
    QTest::qWait(3500);
    EXPECT_LT(displayPixels(home.root() + "/after.png"), 100) << "the display did not close";

    // Launch button: the program runs exactly once.
    ASSERT_EQ(mouseCommand({"press", "13"}), 0);
    QTest::qWait(1500);
    QFile runs(counter);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly)) << "the launch button started nothing";
    EXPECT_EQ(runs.readAll(), QByteArray("run\n"));

    // A window of the linked program becomes active: the mouse switches to slot 4.
    EXPECT_EQ(activeSlot(), 0);
    start(windowPath, {});
    QTest::qWait(800);
    QProcess activate;
    activate.setProcessEnvironment(environment);
    activate.start("xdotool", {"search", "--sync", "--name", "ostrix-e2e-window", "windowactivate"});
    activate.waitForFinished(10000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeSlot() == 4; }, 5000)) << "the linked slot was not activated";

    // Unplug and plug in again: the agent follows and still handles the buttons.
    before = statuses.size();
    ASSERT_EQ(mouseCommand({"unplug"}), 0);
    EXPECT_GE(waitForStatus(100, before), 0);
    before = statuses.size();
    ASSERT_EQ(mouseCommand({"replug"}), 0);
    EXPECT_GE(waitForStatus(101, before), 0);
    before = statuses.size();
    ASSERT_EQ(mouseCommand({"press", "5"}), 0);
    EXPECT_GE(waitForStatus(2, before), 0) << "no reports after the replug";

    // SIGTERM ends it at once with status 0.
    ::kill(pid_t(agent->processId()), SIGTERM);
    ASSERT_TRUE(agent->waitForFinished(3000));
    EXPECT_EQ(agent->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agent->exitCode(), 0);
}

// What a user finds in the journal after a start, a DPI press and an unplug: only sentences
// about the mouse coming and going, each once; no diagnostic line.
TEST_F(AgentEndToEnd, DefaultLogHoldsNoDiagnostics)
{
    environment.remove("QT_LOGGING_RULES");
    environment.remove("OSTRIX_DEBUG");
    QProcess *agent = start(daemonPath, {});
    const int resetRemoval = waitForStatus(100, 0, 10000);
    ASSERT_GE(resetRemoval, 0);
    ASSERT_GE(waitForStatus(101, size_t(resetRemoval) + 1, 10000), 0);
    QTest::qWait(500);
    size_t before = statuses.size();
    ASSERT_EQ(mouseCommand({"press", "5"}), 0);
    ASSERT_GE(waitForStatus(2, before), 0) << "a DPI press after start-up posts status 2";
    before = statuses.size();
    ASSERT_EQ(mouseCommand({"unplug"}), 0);
    ASSERT_GE(waitForStatus(100, before), 0);
    QTest::qWait(4000); // the removal is told once the mouse stayed away
    agent->terminate();
    ASSERT_TRUE(agent->waitForFinished(3000));

    QFile log(home.root() + "/" + QFileInfo(daemonPath).fileName() + ".log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList userLines = {QStringLiteral("is connected."), QStringLiteral("The mouse was disconnected."),
                                   QStringLiteral("linked profiles follow")};
    for (const QString &line : lines) {
        const bool forUser = std::any_of(userLines.begin(), userLines.end(),
                                         [&](const QString &text) { return line.contains(text); });
        EXPECT_TRUE(forUser) << "diagnostic line in the default log: " << line.toStdString();
    }
    EXPECT_EQ(lines.filter(QStringLiteral("is connected.")).size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("The mouse was disconnected.")).size(), 1) << lines.join('\n').toStdString();
}

} // namespace
