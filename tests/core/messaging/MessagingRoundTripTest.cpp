// The senders' notifications as another connection on the session bus receives them. Needs a
// session bus (the test command provides a private one); skips without one.
#include "OstrixActionMessaging.h"
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Sends notifications through the process's own bus connection and checks what a second connection
// receives. SetUp registers one observer for two notification names, and matching notifications
// are appended to `received` in order of arrival. A test sends first, then calls waitFor, which
// runs the event loop so that delivery can happen, and only then reads `received`. The observer
// captures `this`, so the peer is replaced for each test while the second connection itself is
// shared.
class MessagingRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked before the peer is created, so on a skip `peer` is still null when TearDown
        // deletes it, which does nothing.
        if (!OstrixDistributedCenter::defaultCenter()->isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        // A second connection stands for the other program.
        static QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                       "messaging-test-peer");
        ASSERT_TRUE(other.isConnected());
        peer = new OstrixDistributedCenter(other);
        for (const char *name : {OstrixBus::settingChangeName, OstrixBus::devStatusName})
            ASSERT_TRUE(peer->addObserver(name, [this](const OstrixNotification &n) {
                // Other tests share the bus: only this process's own signals count.
                if (n.sender == QDBusConnection::sessionBus().baseService() || n.object == marker)
                    received.push_back(n);
            }));
    }
    void TearDown() override { delete peer; }

    // Waits until `count` notifications came in.
    bool waitFor(size_t count)
    {
        // qWaitFor processes events while it waits, up to 3000 ms. It stops as soon as the count
        // is reached, so it proves "at least count", and a test that needs an exact number must
        // check the size itself.
        return QTest::qWaitFor([&] { return received.size() >= count; }, 3000);
    }

    OstrixDistributedCenter *peer = nullptr;
    // A numeric text used as the object of signals sent by a helper process, whose bus name
    // differs from ours. Process id 1234 gives "71234" and 4194303 gives "794303"; the leading 7
    // keeps it apart from the codes the senders use here.
    QString marker = QStringLiteral("7%1").arg(QCoreApplication::applicationPid() % 100000);
    std::vector<OstrixNotification> received;
};

TEST_F(MessagingRoundTrip, EverySenderPostsItsCodeAndValues)
{
    // The send is stored as a callable so that the whole table can be sent first and compared
    // afterwards by index.
    struct Case {
        std::function<bool()> send;
        const char *object;
        QVariantMap userInfo;
    };
    // Four of the senders share code 111 and are told apart by value1: 1 profile, 2 mode, 3 DPI, 4
    // rate. Their arguments follow from value2 on, so sendDPiChangeToDaemon(2, 16, 32) arrives as
    // value1=3, value2=2, value3=16, value4=32.
    const std::vector<Case> cases = {
        {[] { return OstrixAction::sendMessageToDaemon(101); }, "101", {}},
        {[] { return OstrixAction::sendMessageToDaemon(110, {0}); }, "110", {{"value1", 0}}},
        {[] { return OstrixAction::sendProfileChangeToDaemon(0); }, "111", {{"value1", 1}, {"value2", 0}}},
        {[] { return OstrixAction::sendModeChangeToDaemon(5); }, "111", {{"value1", 2}, {"value2", 5}}},
        {[] { return OstrixAction::sendDPiChangeToDaemon(2, 16, 32); }, "111",
         {{"value1", 3}, {"value2", 2}, {"value3", 16}, {"value4", 32}}},
        {[] { return OstrixAction::sendRateChangeToDaemon(3); }, "111", {{"value1", 4}, {"value2", 3}}},
        {[] { return OstrixAction::setIsDpiTem(true); }, "122", {{"value1", 1}}},
        {[] { return OstrixAction::sendRelaunchDaemon(); }, "121", {}},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(c.send());
    ASSERT_TRUE(waitFor(cases.size()));
    // waitFor accepts more than it asked for, so the exact size is asserted before the loop
    // indexes both lists in step.
    ASSERT_EQ(received.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(received[i].name, OstrixBus::settingChangeName);
        EXPECT_EQ(received[i].object, cases[i].object) << i;
        // Compares whole maps, so an extra key fails as surely as a wrong value.
        EXPECT_EQ(received[i].userInfo, cases[i].userInfo) << i;
    }
}

TEST_F(MessagingRoundTrip, SignalFromAnyScriptReachesTheObserver)
{
    // What `dbus-send --session --type=signal /com/brafo/Ostrix com.brafo.Ostrix.OstrixDevStatus
    // string:"" dict:string:variant:...` would send, built by hand.
    QDBusMessage signal = QDBusMessage::createSignal(OstrixBus::objectPath, OstrixBus::interfaceName,
                                                     OstrixBus::devStatusName);
    // D-Bus has no null string, so the null QString travels as an empty one and the object is
    // compared with "" below.
    signal << QString() << QVariantMap{{"type", 2}, {"value1", 1}, {"value2", 32}, {"value3", 64}};
    ASSERT_TRUE(QDBusConnection::sessionBus().send(signal));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(received[0].name, OstrixBus::devStatusName);
    EXPECT_EQ(received[0].object, "");
    EXPECT_EQ(received[0].userInfo.value("type").toInt(), 2);
    EXPECT_EQ(received[0].userInfo.value("value3").toInt(), 64);
    EXPECT_FALSE(received[0].userInfo.contains("value"));
}

TEST_F(MessagingRoundTrip, DictionaryOfPlainIntegersReadsLikeVariants)
{
    // dbus-send's "dict:string:int32:value1,1,value2,2" is a{si}, not a{sv}. The object is
    // this process's own marker, so parallel tests' signals are not mistaken for it.
    QProcess send;
    // dbus-send is its own bus client, so the sender test in SetUp cannot match and the
    // notification is let through by its marker object alone.
    send.start("dbus-send", {"--session", "--type=signal", OstrixBus::objectPath,
                             QString(OstrixBus::interfaceName) + "." + OstrixBus::settingChangeName,
                             "string:" + marker, "dict:string:int32:value1,1,value2,2"});
    if (!send.waitForStarted(3000))
        GTEST_SKIP() << "dbus-send is not installed";
    ASSERT_TRUE(send.waitForFinished(3000));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(received[0].object, marker);
    // The typed a{si} dictionary has to end up as the same map of integers that a{sv} gives.
    EXPECT_EQ(received[0].userInfo, (QVariantMap{{"value1", 1}, {"value2", 2}}));
}

TEST_F(MessagingRoundTrip, OtherNamesOnTheInterfaceAreNotDelivered)
{
    QDBusMessage stray = QDBusMessage::createSignal(OstrixBus::objectPath, OstrixBus::interfaceName, "Unrelated");
    stray << QString("101") << QVariantMap{};
    ASSERT_TRUE(QDBusConnection::sessionBus().send(stray));
    // Sent after the stray on the same connection, so its arrival shows that the bus has already
    // handled the stray.
    ASSERT_TRUE(OstrixAction::sendMessageToDaemon(101));
    ASSERT_TRUE(waitFor(1));
    // Leaves a little more time for a wrongly delivered signal to show up before the count is
    // checked.
    QTest::qWait(50);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, OstrixBus::settingChangeName);
}

} // namespace
