// The agent (ostrix-daemon, without a display) when its mouse misbehaves: transfers made to
// fail while it sets the mouse up, and the mouse unplugged again and again in the middle of
// that. It keeps running, says what failed, leaves the profile library alone and works again
// once the mouse answers.
#include "FaultHarness.h"
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"

#include "OstrixPreferences.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace FaultTest;

namespace {

const QString kDaemonProgram = QStringLiteral(OSTRIX_DAEMON_PROGRAM);
const QString kMouseProgram = QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM);

class AgentFaults : public ::testing::Test, protected FaultFixture {
protected:
    void SetUp() override
    {
        environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_LOGGING_RULES", "ostrix.*.debug=true");
        // Own session bus: the agent's name and signals meet no other test's.
        bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
        const QString address = QString::fromLatin1(bus.readLine()).trimmed();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "fault-agent"));
        ASSERT_TRUE(connection->isConnected());
        center = std::make_unique<OstrixDistributedCenter>(*connection);
        center->addObserver(OstrixBus::devStatusName, [this](const OstrixNotification &n) { statuses.push_back(n.userInfo); });
        ASSERT_TRUE(startMouse());
    }

    void TearDown() override
    {
        for (QProcess *p : {&agent, &bus}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished();
        }
        center.reset();
        connection.reset();
        QDBusConnection::disconnectFromBus("fault-agent");
    }

    void startAgent()
    {
        agent.setProcessEnvironment(environment);
        agent.setProcessChannelMode(QProcess::MergedChannels);
        agent.setStandardOutputFile(file("agent.log"));
        agent.start(kDaemonProgram, {});
        ASSERT_TRUE(agent.waitForStarted(5000));
    }

    bool seesStatus(int type, size_t from, int timeoutMs = 8000)
    {
        return QTest::qWaitFor([&] {
            for (size_t i = from; i < statuses.size(); ++i)
                if (statuses[i].value("type").toInt() == type)
                    return true;
            return false;
        }, timeoutMs);
    }

    // What a compositor script does when the active window changes.
    bool reportActiveApplication(const QString &path)
    {
        QDBusMessage call = QDBusMessage::createMethodCall("com.brafo.OstrixDaemon", QString::fromLatin1(OstrixBus::objectPath),
                                                           "com.brafo.Ostrix.ActiveApplication", "ReportActiveApplication");
        call << path;
        return connection->call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
    }

    int activeSlot() const
    {
        const Outcome dumped = mouse({"dump"});
        return QJsonDocument::fromJson(dumped.out.toUtf8()).object().value("activeSlot").toInt(-1);
    }

    int refusedTransfers() const { return static_cast<int>(transferLog().count("\"accepted\":false")); }

    QProcessEnvironment environment;
    QProcess bus;
    QProcess agent;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<OstrixDistributedCenter> center;
    std::vector<QVariantMap> statuses;
};

TEST_F(AgentFaults, FailedTransfersAndUnplugsLeaveTheAgentRunningAndTheLibraryAlone)
{
    for (const QString name : {"Alpha", "Bravo"})
        ASSERT_TRUE(importProfile(name)) << name.toStdString();
    // Slot 4 follows /bin/sh as the active application (reported over the bus: no display here).
    const QString linked = QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath();
    ASSERT_TRUE(OstrixPreferences().setLinkApp(4, linked, true));
    const QMap<QString, QByteArray> libraryBefore = profileFiles();
    ASSERT_GE(libraryBefore.size(), 2);

    // The agent's set-up of the mouse at its start fails.
    ASSERT_EQ(mouse({"fail", "3"}).code, 0);
    startAgent();
    ASSERT_TRUE(seesStatus(101, 0, 10000)) << "the agent never announced the mouse";
    QTest::qWait(1500);
    ASSERT_EQ(agent.state(), QProcess::Running) << readFile(file("agent.log")).right(2000).toStdString();
    EXPECT_GT(refusedTransfers(), 0) << "the agent sent nothing the fault could refuse";

    // The linked application becomes active while the slot switch fails: the slot stays.
    ASSERT_EQ(mouse({"fail", "5"}).code, 0);
    const int refusedBefore = refusedTransfers();
    EXPECT_TRUE(reportActiveApplication(linked));
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusedTransfers() > refusedBefore; }, 5000)) << "no switch was tried";
    QTest::qWait(300);
    ASSERT_EQ(agent.state(), QProcess::Running) << readFile(file("agent.log")).right(2000).toStdString();
    EXPECT_EQ(activeSlot(), 0);
    ASSERT_EQ(mouse({"fail", "0"}).code, 0);
    const QByteArray said = readFile(file("agent.log"));
    EXPECT_TRUE(said.contains("Setting up the mouse failed")) << said.right(2000).toStdString();
    EXPECT_TRUE(said.contains("Switching the mouse to profile 5 failed")) << said.right(2000).toStdString();

    // Unplugged again and again, the first times while it follows the application.
    for (int delayMs : {0, 5, 20, 60, 150}) {
        ASSERT_EQ(mouse({"replug"}).code, 0);
        reportActiveApplication(delayMs % 2 == 0 ? linked : QStringLiteral("/bin/true"));
        QTest::qWait(delayMs);
        ASSERT_EQ(mouse({"unplug"}).code, 0);
    }
    QTest::qWait(1000);
    ASSERT_EQ(agent.state(), QProcess::Running) << readFile(file("agent.log")).right(2000).toStdString();

    // Plugged in and answering again, it switches slots and handles the buttons.
    size_t from = statuses.size();
    ASSERT_EQ(mouse({"replug"}).code, 0);
    EXPECT_TRUE(seesStatus(101, from)) << "no arrival after the faults";
    QTest::qWait(1500);
    reportActiveApplication(QStringLiteral("/bin/true"));
    reportActiveApplication(linked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeSlot() == 4; }, 5000)) << "the linked slot was not activated";
    from = statuses.size();
    ASSERT_EQ(mouse({"press", "5"}).code, 0) << "DPI button";
    EXPECT_TRUE(seesStatus(2, from)) << "no reports handled after the faults";

    EXPECT_EQ(agent.state(), QProcess::Running);
    EXPECT_EQ(profileFiles(), libraryBefore) << "the agent changed the profile library";
    const QByteArray log = readFile(file("agent.log"));
    EXPECT_FALSE(log.contains("AddressSanitizer") || log.contains("runtime error")) << log.right(3000).toStdString();
}

} // namespace

namespace {

// A script's signal to the agent, values as given (any bus type).
void sendSettingChange(QDBusConnection &connection, const QString &code, const QVariantMap &info)
{
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(OstrixBus::objectPath),
                                                     QString::fromLatin1(OstrixBus::interfaceName),
                                                     QString::fromLatin1(OstrixBus::settingChangeName));
    signal << code << info;
    connection.send(signal);
}

} // namespace

// Display requests with numbers no sender means, then a flood of reload requests: the agent
// (the sanitizer build included) keeps running and answers a method call at once.
TEST_F(AgentFaults, ExtremeMessagesAndAFloodOfReloadsLeaveTheAgentAnswering)
{
    ASSERT_TRUE(importProfile("Alpha"));
    // Warnings only, to count what a user reads.
    environment.insert("QT_LOGGING_RULES", "ostrix.*.debug=false");
    startAgent();
    ASSERT_TRUE(seesStatus(101, 0, 10000)) << "the agent never announced the mouse";

    const QVariant intMax = 2147483647;
    const QVariant intMin = qlonglong(-2147483647) - 1;
    const QList<QVariantMap> extremes = {
        {{"value1", 1}, {"value2", intMax}},
        {{"value1", 1}, {"value2", intMin}},
        {{"value1", 3}, {"value2", 1}, {"value3", intMax}},
        {{"value1", 3}, {"value2", 1}, {"value3", 1}, {"value4", intMax}},
        {{"value1", 3}, {"value2", intMin}, {"value3", intMax}, {"value4", intMin}},
        {{"value1", 4}, {"value2", intMax}},
        {{"value1", "1e300"}},
        {{"value1", 1e300}},
        {{"value1", 3}, {"value2", 1}, {"value3", -1e300}, {"value4", std::numeric_limits<double>::quiet_NaN()}},
        {{"value1", qlonglong(1) << 62}, {"value2", qulonglong(1) << 63}},
    };
    for (const QVariantMap &info : extremes) {
        sendSettingChange(*connection, "111", info);
        QTest::qWait(100);
        ASSERT_EQ(agent.state(), QProcess::Running) << readFile(file("agent.log")).right(3000).toStdString();
    }
    for (const char *code : {"110", "122"})
        sendSettingChange(*connection, code, {{"value1", 1e300}});
    EXPECT_TRUE(reportActiveApplication(QStringLiteral("/bin/true"))) << "no answer after the extreme messages";

    // 300 reload requests, then a method call.
    for (int i = 0; i < 300; ++i)
        sendSettingChange(*connection, "101", {});
    QElapsedTimer answered;
    answered.start();
    EXPECT_TRUE(reportActiveApplication(QStringLiteral("/bin/true")));
    const qint64 answeredMs = answered.elapsed();
    RecordProperty("answeredAfterBurstMs", int(answeredMs));
    EXPECT_LT(answeredMs, 1000) << "the reloads held the agent up";

    QTest::qWait(500);
    EXPECT_EQ(agent.state(), QProcess::Running);
    const QByteArray log = readFile(file("agent.log"));
    EXPECT_FALSE(log.contains("AddressSanitizer") || log.contains("runtime error")) << log.right(3000).toStdString();
    EXPECT_EQ(log.count("Ignored the message 111 item 1"), 1) << "logged once";
}
