// The listener's order of events over a scripted bus and scripted forwarder instances: start
// with and without the mouse, reports, removal and re-plugging, one or two instances, a
// forwarder that shows up late or never.
#include "ScriptedDrivers.h"
#include "ZqDriverRegistry.h"
#include "ZqUSBListen.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t kVid = 0x1209;
constexpr std::uint16_t kPid = 0x0001;

QByteArray dpiReport()
{
    return QByteArray::fromHex("03a3022020000000ff");
}

class Listener : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<ScriptedProvider>();
        provider = owned.get();
        registry.addProvider(std::move(owned));
        listen.setBuses({&bus});
        listen.setDriverRegistry(&registry);
        listen.setSelDealMessage(&handler);
        listen.setVendorID(kVid);
        listen.setProductID(kPid);
        listen.setDriverIdentify("com_brafo_driver_OstrixDriver");
        listen.setPrintName("Ostrix");
        listen.setIsPrintMsg(false);
    }

    // The instance is deleted on the event loop after its removal.
    void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

    ScriptedBus bus;
    ZqDriverRegistry registry;
    ScriptedProvider *provider = nullptr;
    RecordingHandler handler;
    ZqUSBListen listen;
};

TEST_F(Listener, StartWithTheMouseAttachedAnnouncesItTwiceThenEndsInit)
{
    bus.plug(1, kVid, kPid, false);
    provider->add("hidraw1", kVid, kPid);
    ASSERT_TRUE(listen.setUpListen());
    EXPECT_EQ(handler.events, (QStringList{"add", "add", "init:on"}));
    ASSERT_EQ(handler.statuses.size(), 2u);
    for (const QVariantMap &status : handler.statuses)
        EXPECT_EQ(status, (QVariantMap{{"type", 101}, {"value", 101}}));
}

TEST_F(Listener, StartWithoutTheMouseThenPlugIn)
{
    ASSERT_TRUE(listen.setUpListen());
    EXPECT_EQ(handler.events, (QStringList{"init:off"}));
    provider->add("hidraw1", kVid, kPid);
    bus.plug(1, kVid, kPid);
    EXPECT_EQ(handler.events, (QStringList{"init:off", "add"}));
}

TEST_F(Listener, SingleInstanceIsRegisteredOnceSoEachReportIsHandledOnce)
{
    bus.plug(1, kVid, kPid, false);
    ScriptedReportSource *source = provider->add("hidraw1", kVid, kPid);
    ASSERT_TRUE(listen.setUpListen());
    handler.events.clear();
    source->feed(dpiReport());
    EXPECT_EQ(handler.events, (QStringList{"report:03 a3 02 20 20 00 00 00"}));
    ASSERT_EQ(listen.records().size(), 1u);
    EXPECT_EQ(listen.records()[0]->notifications.size(), 1u);
}

TEST_F(Listener, TwoInstancesAreBothHeardAndBothReleasedAtRemoval)
{
    bus.plug(1, kVid, kPid, false);
    ScriptedReportSource *first = provider->add("hidraw1", kVid, kPid);
    ScriptedReportSource *last = provider->add("hidraw2", kVid, kPid);
    ASSERT_TRUE(listen.setUpListen());
    handler.events.clear();
    first->feed(dpiReport());
    last->feed(QByteArray::fromHex("03a1010000000000"));
    EXPECT_EQ(handler.events, (QStringList{"report:03 a3 02 20 20 00 00 00", "report:03 a1 01 00 00 00 00 00"}));

    handler.events.clear();
    first->end();
    last->feed(dpiReport()); // the other instance's registration went with the record
    last->end();
    settle();
    EXPECT_EQ(handler.events, (QStringList{"remove"}));
    EXPECT_TRUE(listen.records().empty());
    EXPECT_EQ(handler.statuses.back(), (QVariantMap{{"type", 100}, {"value", 100}}));
}

TEST_F(Listener, UnplugDropsReportsAndReplugBringsThemBack)
{
    bus.plug(1, kVid, kPid, false);
    ScriptedReportSource *source = provider->add("hidraw1", kVid, kPid);
    ASSERT_TRUE(listen.setUpListen());
    handler.events.clear();

    source->end();
    provider->withdraw("hidraw1");
    bus.unplug(1);
    settle();
    EXPECT_EQ(handler.events, (QStringList{"remove"}));
    EXPECT_FALSE(handler.isOnDev());

    ScriptedReportSource *again = provider->add("hidraw7", kVid, kPid);
    bus.plug(2, kVid, kPid);
    again->feed(dpiReport());
    EXPECT_EQ(handler.events, (QStringList{"remove", "add", "report:03 a3 02 20 20 00 00 00"}));
}

TEST_F(Listener, ReportWhileTheHandlerThinksTheMouseAbsentIsDropped)
{
    bus.plug(1, kVid, kPid, false);
    ScriptedReportSource *source = provider->add("hidraw1", kVid, kPid);
    ASSERT_TRUE(listen.setUpListen());
    handler.events.clear();
    handler.setIsOnDev(false);
    source->feed(dpiReport());
    source->end(); // a removal while absent: only printed
    EXPECT_TRUE(handler.events.isEmpty());
}

TEST_F(Listener, OtherDevicesAndOtherInstancesAreIgnored)
{
    bus.plug(1, 0x046d, 0xc077, false);
    ScriptedReportSource *foreign = provider->add("hidraw0", 0x046d, 0xc077);
    ScriptedReportSource *mine = provider->add("hidraw1", kVid, kPid);
    ASSERT_TRUE(listen.setUpListen());
    EXPECT_EQ(handler.events, (QStringList{"init:off"})) << "the other vendor's device is not the mouse";
    bus.plug(2, kVid, kPid);
    handler.events.clear();
    foreign->feed(dpiReport());
    mine->feed(dpiReport());
    EXPECT_EQ(handler.events, (QStringList{"report:03 a3 02 20 20 00 00 00"}));
}

TEST_F(Listener, ReplacedInstanceSendsItsRemovalBeforeTheNewArrival)
{
    // Re-enumeration seen only at the next arrival: the old instance is no longer listed.
    bus.plug(1, kVid, kPid, false);
    provider->add("virtual#1", kVid, kPid);
    ASSERT_TRUE(listen.setUpListen());
    handler.events.clear();
    provider->withdraw("virtual#1");
    ScriptedReportSource *fresh = provider->add("virtual#2", kVid, kPid);
    bus.plug(2, kVid, kPid);
    fresh->feed(dpiReport());
    EXPECT_EQ(handler.events, (QStringList{"remove", "add", "report:03 a3 02 20 20 00 00 00"}));
}

TEST_F(Listener, ForwarderAppearingShortlyAfterTheDeviceIsStillRegistered)
{
    ASSERT_TRUE(listen.setUpListen());
    bus.plug(1, kVid, kPid);
    EXPECT_EQ(handler.events, (QStringList{"init:off", "add"})) << "the mouse is announced at once";
    ScriptedReportSource *late = provider->add("hidraw1", kVid, kPid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listen.records().empty() && !listen.records()[0]->notifications.empty(); },
                                2 * ZqUSBListen::driverSearchIntervalMs + 500));
    late->feed(dpiReport());
    EXPECT_EQ(handler.events.last(), "report:03 a3 02 20 20 00 00 00");
}

TEST_F(Listener, DeviceWithoutForwarderStillLeavesWhenItsBusSaysSo)
{
    ASSERT_TRUE(listen.setUpListen());
    bus.plug(1, kVid, kPid);
    bus.unplug(1);
    EXPECT_EQ(handler.events, (QStringList{"init:off", "add", "remove"}));
    EXPECT_TRUE(listen.records().empty());
}

// The agent's own start-up reset on hardware: the bus keeps the USB device but its drivers are
// bound again, so the old node's stream ends and the bus announces a removal and an arrival.
// The three may come in any order; the listener must end up registered on the new instance.
TEST_F(Listener, ReEnumerationEndsRegisteredOnTheNewInstanceWhateverComesFirst)
{
    enum class First { StreamEnds, BusRemoval, BusArrival };
    for (const First first : {First::StreamEnds, First::BusRemoval, First::BusArrival}) {
        SCOPED_TRACE(int(first));
        ScriptedBus reenumerating;
        ZqDriverRegistry instances;
        auto owned = std::make_unique<ScriptedProvider>();
        ScriptedProvider *nodes = owned.get();
        instances.addProvider(std::move(owned));
        RecordingHandler told;
        ZqUSBListen listener;
        listener.setBuses({&reenumerating});
        listener.setDriverRegistry(&instances);
        listener.setSelDealMessage(&told);
        listener.setVendorID(kVid);
        listener.setProductID(kPid);
        listener.setDriverIdentify("com_brafo_driver_OstrixDriver");
        listener.setIsPrintMsg(false);

        const QString usb = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
        reenumerating.plug(1, kVid, kPid, false, usb);
        ScriptedReportSource *old = nodes->add("hidraw:.../0003:1209:0001.0002/hidraw/hidraw1", kVid, kPid, usb);
        ASSERT_TRUE(listener.setUpListen());
        told.events.clear();
        told.statuses.clear();

        // The drivers are detached and attached again: a new node for the same USB device.
        nodes->withdraw("hidraw:.../0003:1209:0001.0002/hidraw/hidraw1");
        ScriptedReportSource *fresh = nodes->add("hidraw:.../0003:1209:0001.0004/hidraw/hidraw3", kVid, kPid, usb);
        const auto removal = [&] { reenumerating.unplug(1); };
        const auto arrival = [&] { reenumerating.plug(2, kVid, kPid, true, usb); };
        if (first == First::StreamEnds) {
            old->end();
            removal();
            arrival();
        } else if (first == First::BusRemoval) {
            removal();
            old->end();
            arrival();
        } else {
            // The monitor's events were read before the old descriptor failed.
            removal();
            arrival();
        }
        settle();

        EXPECT_EQ(told.events, (QStringList{"remove", "add"}));
        ASSERT_EQ(listener.records().size(), 1u);
        ASSERT_EQ(listener.records()[0]->notifications.size(), 1u);
        EXPECT_EQ(listener.records()[0]->service, 2u);
        EXPECT_EQ(fresh->opens, 1) << "the new node is read";
        fresh->feed(dpiReport());
        EXPECT_EQ(told.events.last(), "report:03 a3 02 20 20 00 00 00") << "deaf after the re-enumeration";
        ASSERT_EQ(told.statuses.size(), 2u);
        EXPECT_EQ(told.statuses[0].value("type"), 100);
        EXPECT_EQ(told.statuses[1].value("type"), 101);
    }
}

// Two mice of the same type: the first one present is the selected one. A press on it is handled
// once, the other's reports are not the selected mouse's, and unplugging the other silences
// nothing; when the selected one goes, the other takes over.
TEST_F(Listener, TwoIdenticalMiceOnlyTheSelectedOneIsHeard)
{
    const QString usbA = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
    const QString usbB = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3";
    bus.plug(1, kVid, kPid, false, usbA);
    bus.plug(2, kVid, kPid, false, usbB);
    ScriptedReportSource *a = provider->add("hidraw1", kVid, kPid, usbA);
    ScriptedReportSource *b = provider->add("hidraw3", kVid, kPid, usbB);
    ASSERT_TRUE(listen.setUpListen());
    EXPECT_EQ(handler.events, (QStringList{"add", "add", "init:on"})) << "one mouse announced, as at any start";
    handler.events.clear();

    a->feed(dpiReport());
    b->feed(QByteArray::fromHex("03a1010000000000"));
    EXPECT_EQ(handler.events, (QStringList{"report:03 a3 02 20 20 00 00 00"}));

    handler.events.clear();
    b->end();
    provider->withdraw("hidraw3");
    bus.unplug(2);
    settle();
    a->feed(dpiReport());
    EXPECT_EQ(handler.events, (QStringList{"report:03 a3 02 20 20 00 00 00"})) << "the selected mouse went deaf";
    EXPECT_TRUE(handler.isOnDev());

    // The other one again, then the selected one leaves: the other is announced and heard.
    ScriptedReportSource *again = provider->add("hidraw5", kVid, kPid, usbB);
    bus.plug(3, kVid, kPid, true, usbB);
    handler.events.clear();
    a->end();
    provider->withdraw("hidraw1");
    bus.unplug(1);
    settle();
    again->feed(dpiReport());
    EXPECT_EQ(handler.events, (QStringList{"remove", "add", "report:03 a3 02 20 20 00 00 00"}));
}

TEST_F(Listener, NoBusThatCanWatchMeansNoListening)
{
    class DeadBus : public ScriptedBus {
    public:
        int startWatching() override { return ENOENT; }
    } dead;
    listen.setBuses({&dead});
    EXPECT_FALSE(listen.setUpListen());
    EXPECT_TRUE(handler.events.isEmpty()) << "didEndInit is not reached";
}

} // namespace
