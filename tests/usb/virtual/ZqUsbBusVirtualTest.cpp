// The virtual-mouse bus against fake instances in a temporary runtime folder: discovery through
// the folder watch, forwarded requests, time-outs, errors, and plug-ins it did not see happen.
#include "FakeVirtualMouse.h"
#include "ZqUsbBusVirtual.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The tests run a real ZqUsbBusVirtual over sockets in a temporary folder of their own. Bus calls
// such as controlRequest block the test's thread while FakeVirtualMouse answers from another.
// Arrivals and removals are awaited with QSignalSpy, whose wait() runs the event loop that the bus
// needs to notice changes. The members depend on each other in order: dir gives folder its path
// and folder goes to bus, so the bus is destroyed before the folder is deleted.
struct VirtualBus : testing::Test {
    QTemporaryDir dir;
    QString folder = dir.filePath("ostrix-virtual"); // missing until the bus creates it
    ZqUsbBusVirtual bus{folder};
};

TEST_F(VirtualBus, ListsAPluggedInstanceAndForwardsRequestsBothWays)
{
    FakeVirtualMouse mouse(folder, "a", 0x80000001u);
    // Plugged before the bus starts, so it has to be found by the first look into the folder, not
    // by a later change.
    ASSERT_TRUE(mouse.plug());
    ASSERT_EQ(bus.startWatching(), 0);

    const QList<ZqUsbDeviceInfo> devices = bus.devices();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].serviceNumber, 0x80000001u);
    EXPECT_EQ(devices[0].vendorId, 0x1209);
    EXPECT_EQ(devices[0].productId, 0x0001);
    EXPECT_EQ(devices[0].productName, "Ostrix Virtual Mouse");

    std::uint8_t command[8] = {0xDE, 0x19, 0xA3};
    IOUSBDevRequest set{0x21, 0x09, 0x0300, 0, 8, command, 0};
    EXPECT_EQ(bus.controlRequest(0x80000001u, set), 0);

    std::uint8_t block[154] = {5};
    IOUSBDevRequest get{0xA1, 0x01, 0x0305, 1, 154, block, 0};
    EXPECT_EQ(bus.controlRequest(0x80000001u, get), 0);
    EXPECT_EQ(get.wLenDone, 154u);
    EXPECT_EQ(block[0], 5);
    // The fake fills a GET with 0x5A after its first byte, so the last byte shows that all 154
    // arrived.
    EXPECT_EQ(block[153], 0x5A);

    EXPECT_EQ(bus.resetDevice(0x80000001u), 0);
    // No device has this number. The count of four below confirms that the request did not reach
    // the fake.
    EXPECT_EQ(bus.controlRequest(0x1234, set), ENODEV);

    const std::vector<FakeVirtualMouse::Received> received = mouse.received();
    ASSERT_EQ(received.size(), 4u); // describe, set, get, reset on one connection
    // wLength is 8, so the five zero bytes after the three given ones are sent too.
    EXPECT_EQ(received[1].data, QByteArray("\xDE\x19\xA3\0\0\0\0\0", 8));
    EXPECT_EQ(received[2].wValue, 0x0305);
    EXPECT_EQ(received[2].wIndex, 1);
    EXPECT_EQ(received[3].resetKind, 1);
}

TEST_F(VirtualBus, FollowsSocketsAppearingAndDisappearingInTheFolder)
{
    // The folder does not exist yet and no instance is there to create it, so the next check shows
    // that the bus did.
    ASSERT_EQ(bus.startWatching(), 0);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    QSignalSpy arrived(&bus, &ZqUsbBus::deviceArrived);
    QSignalSpy removed(&bus, &ZqUsbBus::deviceRemoved);

    FakeVirtualMouse mouse(folder, "b", 0x80000007u);
    ASSERT_TRUE(mouse.plug());
    ASSERT_TRUE(arrived.wait(3000));
    EXPECT_EQ(arrived.takeFirst().at(0).value<ZqUsbDeviceInfo>().serviceNumber, 0x80000007u);

    mouse.unplug();
    ASSERT_TRUE(removed.wait(3000));
    EXPECT_EQ(removed.takeFirst().at(0).value<std::uint32_t>(), 0x80000007u);
    // The list must already be without the device once the removal has been signalled.
    EXPECT_TRUE(bus.devices().isEmpty());
}

TEST_F(VirtualBus, ASilentInstanceTimesOutAndADeviceErrorComesBackAsItsErrno)
{
    FakeVirtualMouse mouse(folder, "c", 0x80000002u);
    ASSERT_TRUE(mouse.plug());
    ASSERT_EQ(bus.startWatching(), 0);

    std::uint8_t command[8] = {};
    IOUSBDevRequest get{0xA1, 0x01, 0x0300, 0, 8, command, 0};
    mouse.failStatus = EPIPE;
    EXPECT_EQ(bus.controlRequest(0x80000002u, get), EPIPE);

    mouse.failStatus = 0;
    mouse.silent = true;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(bus.controlRequest(0x80000002u, get), ETIMEDOUT);
    // Shows that the bus really waited for an answer instead of failing at once; the bound allows
    // it to be 50 ms short.
    EXPECT_GE(clock.elapsed(), ZqUsbBusVirtual::requestTimeoutMs - 50);

    // The late answer is not taken for the next request: it goes over a fresh connection.
    mouse.silent = false;
    // Cleared so that the 0x5A below can only come from the new answer.
    command[4] = 0;
    EXPECT_EQ(bus.controlRequest(0x80000002u, get), 0);
    EXPECT_EQ(command[4], 0x5A);
}

TEST_F(VirtualBus, APlugInMissedWhileBlockedIsServedAndThenReportedAsRemovalAndArrival)
{
    FakeVirtualMouse mouse(folder, "d", 0x80000003u);
    ASSERT_TRUE(mouse.plug());
    ASSERT_EQ(bus.startWatching(), 0);
    QSignalSpy arrived(&bus, &ZqUsbBus::deviceArrived);
    QSignalSpy removed(&bus, &ZqUsbBus::deviceRemoved);

    // Re-enumerated without the event loop running: same socket path, a new number.
    mouse.unplug();
    // Changed between unplug() and plug(), while no thread is reading it.
    mouse.serviceNumber = 0x80000004u;
    ASSERT_TRUE(mouse.plug());

    std::uint8_t command[8] = {};
    IOUSBDevRequest set{0x21, 0x09, 0x0300, 0, 8, command, 0};
    // The bus still knows the device by its old number and has to reach the new instance behind
    // the same socket path.
    EXPECT_EQ(bus.controlRequest(0x80000003u, set), 0);

    ASSERT_TRUE(arrived.wait(3000));
    // Not waited for: the removal of the old number must have been signalled by the time the new
    // one arrives.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<std::uint32_t>(), 0x80000003u);
    EXPECT_EQ(arrived.at(0).at(0).value<ZqUsbDeviceInfo>().serviceNumber, 0x80000004u);
    ASSERT_EQ(bus.devices().size(), 1);
    EXPECT_EQ(bus.devices()[0].serviceNumber, 0x80000004u);
}

TEST_F(VirtualBus, ARebindingThatKeepsTheSocketIsARemovalAndAnArrivalOfTheSameDevice)
{
    FakeVirtualMouse mouse(folder, "r", 0x80000005u);
    ASSERT_TRUE(mouse.plug());
    ASSERT_EQ(bus.startWatching(), 0);
    ASSERT_EQ(bus.devices().size(), 1);
    EXPECT_EQ(bus.devices()[0].devicePath, mouse.socketPath());
    QSignalSpy arrived(&bus, &ZqUsbBus::deviceArrived);
    QSignalSpy removed(&bus, &ZqUsbBus::deviceRemoved);

    // Nothing changes in the folder and no request is made: the closed connection alone tells.
    mouse.rebind();
    ASSERT_TRUE(arrived.wait(3000)) << "the rebinding went unnoticed";
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<std::uint32_t>(), 0x80000005u);
    const auto info = arrived.at(0).at(0).value<ZqUsbDeviceInfo>();
    EXPECT_EQ(info.serviceNumber, 0x80000005u);
    EXPECT_EQ(info.devicePath, mouse.socketPath());

    // Its new connection is watched in turn.
    mouse.rebind();
    ASSERT_TRUE(arrived.wait(3000));
    // Counts both rebindings, one removal each.
    EXPECT_EQ(removed.size(), 2);
    // Keeps the event loop running a little longer, so that a surplus arrival would have time to
    // show.
    QTest::qWait(200);
    EXPECT_EQ(arrived.size(), 2) << "one arrival per rebinding";
}

TEST_F(VirtualBus, ASocketLeftBehindByAKilledInstanceIsNotListed)
{
    // The bus has not started and so has not created the folder, which bind() needs.
    QDir().mkpath(folder);
    const QByteArray path = QDir(folder).filePath("dead.usb").toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() creates the socket file. As listen() is never called, a connection to it is refused,
    // like one to the leftover of a killed process.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd); // the file stays, nobody listens

    ASSERT_EQ(bus.startWatching(), 0);
    // The wait runs the event loop, so the bus can finish any further tries before the list is
    // checked; an empty list right after the start would prove less.
    QTest::qWait(700); // the bus gives a refusing socket a moment to start listening
    EXPECT_TRUE(bus.devices().isEmpty());
}

} // namespace
