// The agent end to end: its own Xvfb (openbox for _NET_ACTIVE_WINDOW, xcompmgr for the
// translucent display), its own session bus, a real ostrix-virtual-mouse and ostrix-daemon.
// Skips when one of the programs is missing.
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "OstrixPreferences.h"
#include "DesktopSession.h"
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

using OstrixTest::DesktopSession;

#ifndef OSTRIX_E2E_WINDOW_PROGRAM
#define OSTRIX_E2E_WINDOW_PROGRAM ""
#endif

class AgentEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        options.compositor = true;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        windowPath = qEnvironmentVariable("OSTRIX_E2E_WINDOW", QString::fromUtf8(OSTRIX_E2E_WINDOW_PROGRAM));

        // The factory image with a launch entry on button 13 of slot 0.
        VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
        (*image.slotImages[0].profile)[VirtualMouseLayout::profileButtonsByte + 5 * 13] = char(0x0F);
        options.mouseState = VirtualMouseStateJson::toBytes(image);
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();

        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(desktop.busAddress, "e2e-agent"));
        ASSERT_TRUE(connection->isConnected());
        center = std::make_unique<OstrixDistributedCenter>(*connection);
        center->addObserver(OstrixBus::devStatusName, [this](const OstrixNotification &n) { statuses.push_back(n.userInfo); });
    }

    void TearDown() override
    {
        center.reset();
        connection.reset();
        QDBusConnection::disconnectFromBus("e2e-agent");
    }

    int mouseCommand(const QStringList &words) { return desktop.mouseCommand(words); }
    int activeSlot() { return desktop.dump().value("activeSlot").toInt(-1); }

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
        import.setProcessEnvironment(desktop.environment);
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

    DesktopSession desktop;
    QString windowPath;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<OstrixDistributedCenter> center;
    std::vector<QVariantMap> statuses;
};

TEST_F(AgentEndToEnd, ButtonsDisplayLaunchLinkedWindowAndReplug)
{
    // The launch button (button 13 of slot 0) runs a script that counts its runs.
    const QString counter = desktop.home.root() + "/launched.txt";
    const QString script = desktop.home.root() + "/count.sh";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\n").arg(counter).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    OstrixPreferences preferences;
    ASSERT_TRUE(preferences.setLaunchPath(0, 13, script));
    ASSERT_TRUE(preferences.setLinkApp(4, QFileInfo(windowPath).canonicalFilePath(), true));

    QProcess *agent = desktop.start(DesktopSession::daemonProgram());
    // Arrival, the second announcement after the scan, then the reset's removal and arrival: the
    // virtual mouse re-enumerates as the kernel does (same device, new nodes, the old stream ends).
    ASSERT_GE(waitForStatus(101, 0, 10000), 0) << "the agent never announced the mouse";
    const int resetRemoval = waitForStatus(100, 0, 10000);
    ASSERT_GE(resetRemoval, 0) << "the start-up reset's re-enumeration was not a removal";
    ASSERT_GE(waitForStatus(101, size_t(resetRemoval) + 1, 10000), 0) << "nor followed by an arrival";
    QTest::qWait(1500);

    // A second agent on the same bus ends at once.
    QProcess second;
    second.setProcessEnvironment(desktop.environment);
    second.start(DesktopSession::daemonProgram(), {});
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
    EXPECT_GT(displayPixels(desktop.home.root() + "/display.png"), 30000) << "the display is not on screen";
    QFile::copy(desktop.home.root() + "/display.png", QDir::temp().filePath("ostrix-e2e-display.png"));
    QTest::qWait(3500);
    EXPECT_LT(displayPixels(desktop.home.root() + "/after.png"), 100) << "the display did not close";

    // Launch button: the program runs exactly once.
    ASSERT_EQ(mouseCommand({"press", "13"}), 0);
    QTest::qWait(1500);
    QFile runs(counter);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly)) << "the launch button started nothing";
    EXPECT_EQ(runs.readAll(), QByteArray("run\n"));

    // A window of the linked program becomes active: the mouse switches to slot 4.
    EXPECT_EQ(activeSlot(), 0);
    desktop.start(windowPath);
    QTest::qWait(800);
    QProcess activate;
    activate.setProcessEnvironment(desktop.environment);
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
    desktop.environment.remove("QT_LOGGING_RULES");
    desktop.environment.remove("OSTRIX_DEBUG");
    QProcess *agent = desktop.start(DesktopSession::daemonProgram());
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

    const QStringList lines = QString::fromUtf8(desktop.log(DesktopSession::daemonProgram())).split('\n', Qt::SkipEmptyParts);
    const QStringList userLines = {QStringLiteral("is connected."), QStringLiteral("The mouse was disconnected."),
                                   QStringLiteral("linked profiles follow")};
    for (const QString &line : lines) {
        const bool forUser = std::any_of(userLines.begin(), userLines.end(),
                                         [&](const QString &text) { return line.contains(text, Qt::CaseInsensitive); });
        EXPECT_TRUE(forUser) << "diagnostic line in the default log: " << line.toStdString();
    }
    EXPECT_EQ(lines.filter(QStringLiteral("is connected.")).size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("The mouse was disconnected.")).size(), 1) << lines.join('\n').toStdString();
}

} // namespace
