// The in-process bus: plugging emits arrival and removal, requests reach the model through
// IOUSBDevRequest as the requester sends them, presses come out as inputReport, and
// re-enumeration brings the same device back under a new number.
#include "VirtualMouseBus.h"

#include "OstrixBuildConfig.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Sends one 8-byte SET_REPORT for report 0 on interface 0 and returns the bus's errno-style
// result. The command is taken by value because the request points into its buffer. A string
// literal passed here ends at its first zero byte, so commands with a zero in the middle are built
// with fromHex.
int sendCommand(VirtualMouseBus &bus, std::uint32_t service, QByteArray command)
{
    // The request below announces 8 bytes, so the buffer must really hold 8; c4 07 01 goes out as
    // c4 07 01 00 00 00 00 00.
    command.resize(8, '\0');
    IOUSBDevRequest r{0x21, 0x09, 0x0300, 0, 8, command.data(), 0};
    return bus.controlRequest(service, r);
}

TEST(VirtualMouseBus, PlugAndUnplugAreSeenAsArrivalAndRemoval)
{
    VirtualMouseBus bus;
    // The spies are attached before the first plug because arrival is emitted inside plug itself;
    // no event loop runs before the count is checked.
    QSignalSpy arrived(&bus, &ZqUsbBus::deviceArrived);
    QSignalSpy removed(&bus, &ZqUsbBus::deviceRemoved);
    VirtualMouseDevice a, b;
    const std::uint32_t first = bus.plug(a);
    const std::uint32_t second = bus.plug(b);
    ASSERT_EQ(arrived.size(), 2);
    const auto info = arrived.at(0).at(0).value<ZqUsbDeviceInfo>();
    EXPECT_EQ(info.serviceNumber, first);
    EXPECT_EQ(info.vendorId, OstrixBuild::usbVendorId);
    EXPECT_EQ(info.productId, OstrixBuild::usbProductId);
    EXPECT_EQ(info.productName, "Ostrix Virtual Mouse");
    EXPECT_EQ(bus.devices().size(), 2);
    EXPECT_TRUE(bus.unplug(first));
    // A number that has already left is refused and emits no second removal, which the count of
    // one below confirms.
    EXPECT_FALSE(bus.unplug(first));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<std::uint32_t>(), first);
    EXPECT_EQ(bus.devices().size(), 1);
    EXPECT_EQ(bus.devices().first().serviceNumber, second);
    EXPECT_EQ(sendCommand(bus, first, "\xc4\x07\x01"), ENODEV);
}

TEST(VirtualMouseBus, RequestsReachTheModelOfThatDevice)
{
    VirtualMouseBus bus;
    VirtualMouseDevice a, b;
    const std::uint32_t sa = bus.plug(a);
    bus.plug(b);
    // This selects slot 4 for reading on the first mouse, which is why the GET below is compared
    // with slotImages[4].
    ASSERT_EQ(sendCommand(bus, sa, QByteArray::fromHex("c40c0400")), 0);
    QByteArray block(154, '\0');
    block[0] = 5;
    // The low byte of wValue names report 5, and wIndex 1 is the interface that carries the
    // blocks; commands go to interface 0.
    IOUSBDevRequest get{0xA1, 0x01, 0x0305, 1, 154, block.data(), 0};
    ASSERT_EQ(bus.controlRequest(sa, get), 0);
    EXPECT_EQ(get.wLenDone, 154u);
    EXPECT_EQ(block, *a.firmware().image().slotImages[4].profile);
    EXPECT_FALSE(b.firmware().selectedProfileSlot()) << "the other mouse saw nothing";
    // The bus records SET and GET alike, so the select is the first entry and the profile read,
    // with its answer bytes, the last.
    ASSERT_EQ(bus.transfers().size(), 2);
    EXPECT_EQ(bus.transfers().last().record.data, block);

    // A failing GET leaves the caller's buffer as it was.
    a.failNext(1);
    // The 0x55 fill makes a stray write visible, whether the bus copied an answer or cleared the
    // buffer.
    QByteArray kept(154, '\x55');
    IOUSBDevRequest failing{0xA1, 0x01, 0x0305, 1, 154, kept.data(), 0};
    EXPECT_EQ(bus.controlRequest(sa, failing), EPIPE);
    EXPECT_EQ(kept, QByteArray(154, '\x55'));
}

TEST(VirtualMouseBus, PressesComeOutAsInputReports)
{
    VirtualMouseBus bus;
    VirtualMouseDevice a;
    const std::uint32_t sa = bus.plug(a);
    QSignalSpy reports(&bus, &VirtualMouseBus::inputReport);
    bus.press(sa, 5); // factory: DPI up
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.at(0).at(0).value<std::uint32_t>(), sa);
    // After the report id 03 and the event A3 come level 2, then Y 0x20 and X 0x20.
    EXPECT_EQ(reports.at(0).at(1).toByteArray(), QByteArray::fromHex("03a302202000000000"));
}

TEST(VirtualMouseBus, ReenumerationRemovesAndBringsBackTheSameDevice)
{
    VirtualMouseBus bus;
    VirtualMouseDevice a;
    const std::uint32_t sa = bus.plug(a);
    // Slot 5 is made the running slot before the device leaves, so that the last check can tell
    // kept memory from a fresh factory image, which runs slot 0.
    sendCommand(bus, sa, QByteArray::fromHex("c40705"));
    // Created after plug, these spies count just the signals of the re-enumeration, so index 0 is
    // the return and not the first arrival.
    QSignalSpy arrived(&bus, &ZqUsbBus::deviceArrived);
    QSignalSpy removed(&bus, &ZqUsbBus::deviceRemoved);
    EXPECT_EQ(bus.openExclusive(sa), 0);
    EXPECT_EQ(bus.resetDevice(sa), 0);
    EXPECT_EQ(bus.reenumerateDevice(sa), 0);
    EXPECT_EQ(removed.size(), 0) << "the device leaves after the call returned";
    // The wait runs the event loop, where the postponed removal and arrival happen; it ends at the
    // arrival, and by then the removal must have been emitted too.
    ASSERT_TRUE(arrived.wait(1000));
    ASSERT_EQ(removed.size(), 1);
    const auto back = arrived.at(0).at(0).value<ZqUsbDeviceInfo>();
    EXPECT_NE(back.serviceNumber, sa);
    // The new number leads to the very same device object, not to a copy, so its firmware state
    // carries over.
    EXPECT_EQ(bus.device(back.serviceNumber), &a);
    EXPECT_EQ(a.firmware().activeSlot(), 5) << "memory survives";
}

} // namespace
