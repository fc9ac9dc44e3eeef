// Grouping of hidraw nodes into USB devices, over records shaped like what udev reports for a
// two-interface mouse, a keyboard and a node that is not on USB.
#include "ZqHidrawDeviceGroups.h"

#include <gtest/gtest.h>

namespace {

// The last path component, 1-2 here, is also the prefix of the interface folder names that node()
// builds.
const QString mouseUsb = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2");
const QString keyboardUsb = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3");

// Builds a record whose paths agree with its numbers. For mouseNode(1, 3) the hidraw path
// continues from the USB path with 1-2:1.1/0003:1209:0001.3/hidraw/hidraw3, and the devnode is
// /dev/hidraw3.
ZqHidrawRecord node(const QString &usb, int interfaceNumber, int minor, std::uint16_t vid, std::uint16_t pid,
                    const QString &product)
{
    ZqHidrawRecord r;
    r.usbDeviceSyspath = usb;
    r.interfaceNumber = interfaceNumber;
    r.hidrawSyspath = QStringLiteral("%1/%2:1.%3/0003:%4:%5.%6/hidraw/hidraw%6")
                          .arg(usb, usb.section('/', -1))
                          .arg(interfaceNumber)
                          .arg(vid, 4, 16, QLatin1Char('0'))
                          .arg(pid, 4, 16, QLatin1Char('0'))
                          .arg(minor);
    r.devnode = QStringLiteral("/dev/hidraw%1").arg(minor);
    r.vendorId = vid;
    r.productId = pid;
    r.productName = product;
    r.busNumber = 1;
    r.deviceAddress = usb == mouseUsb ? 5 : 6;
    return r;
}

ZqHidrawRecord mouseNode(int interfaceNumber, int minor)
{
    return node(mouseUsb, interfaceNumber, minor, 0x1209, 0x0001, QStringLiteral("Ostrix"));
}
ZqHidrawRecord keyboardNode(int minor) { return node(keyboardUsb, 0, minor, 0x046d, 0xc31c, QStringLiteral("USB Keyboard")); }

// Leaves the USB path unset, which is what marks the node as not belonging to a USB device.
ZqHidrawRecord bluetoothNode(int minor)
{
    ZqHidrawRecord r;
    r.hidrawSyspath = QStringLiteral("/sys/devices/virtual/misc/uhid/0005:046D:B019.0009/hidraw/hidraw%1").arg(minor);
    r.devnode = QStringLiteral("/dev/hidraw%1").arg(minor);
    return r;
}

// The mouse's second node comes after the keyboard's, so joining must go by USB path and not by
// neighbouring records. The skipped Bluetooth node uses up no service number: the keyboard gets 2.
TEST(HidrawGrouping, OneEntryPerUsbDeviceInOrderOfFirstNodeWithEachInterfacesNode)
{
    const QList<ZqHidrawDeviceGroup> groups = ZqHidrawDeviceGroups::groupByUsbDevice(
        {mouseNode(0, 0), bluetoothNode(1), keyboardNode(2), mouseNode(1, 3)});

    // Stops the test here on a wrong count, before groups[0] and groups[1] are read.
    ASSERT_EQ(groups.size(), 2);
    const ZqHidrawDeviceGroup &mouse = groups[0];
    EXPECT_EQ(mouse.serviceNumber, 1u);
    EXPECT_EQ(mouse.usbDeviceSyspath, mouseUsb);
    EXPECT_EQ(mouse.vendorId, 0x1209);
    EXPECT_EQ(mouse.productName, "Ostrix");
    EXPECT_EQ(mouse.deviceAddress, 5);
    ASSERT_EQ(mouse.nodeByInterface.size(), 2);
    EXPECT_EQ(mouse.nodeByInterface.value(0).devnode, "/dev/hidraw0");
    EXPECT_EQ(mouse.nodeByInterface.value(1).devnode, "/dev/hidraw3");

    EXPECT_EQ(groups[1].serviceNumber, 2u);
    EXPECT_EQ(groups[1].productName, "USB Keyboard");
    EXPECT_EQ(groups[1].nodeByInterface.keys(), (QList<int>{0}));
}

// isNull() is stricter than isEmpty(): a name the device did not report must not turn into an
// empty string.
TEST(HidrawGrouping, KeepsAMissingProductNameAbsent)
{
    const QList<ZqHidrawDeviceGroup> groups =
        ZqHidrawDeviceGroups::groupByUsbDevice({node(mouseUsb, 0, 0, 0x1209, 0x0001, QString())});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_TRUE(groups[0].productName.isNull());
}

// Follows one mouse through its life: two nodes arrive, leave one at a time, then one returns.
// Each step depends on the state left by the previous one.
TEST(HidrawGrouping, ArrivalsAndRemovalsNodeByNode)
{
    ZqHidrawDeviceGroups groups;
    EXPECT_EQ(groups.add(mouseNode(0, 0)), ZqHidrawDeviceGroups::Added::NewDevice);
    EXPECT_EQ(groups.add(mouseNode(1, 1)), ZqHidrawDeviceGroups::Added::JoinedDevice);
    EXPECT_EQ(groups.add(mouseNode(1, 1)), ZqHidrawDeviceGroups::Added::Ignored); // seen by enumeration and monitor
    EXPECT_EQ(groups.add(bluetoothNode(2)), ZqHidrawDeviceGroups::Added::Ignored);

    std::uint32_t service = 0;
    // Removal needs only the node's hidraw path; the service number of the device it belonged to
    // comes back through the pointer.
    EXPECT_EQ(groups.remove(mouseNode(0, 0).hidrawSyspath, &service), ZqHidrawDeviceGroups::Removed::NodeGone);
    EXPECT_EQ(service, 1u);
    EXPECT_EQ(groups.find(1)->nodeByInterface.keys(), (QList<int>{1}));
    EXPECT_EQ(groups.remove(bluetoothNode(2).hidrawSyspath), ZqHidrawDeviceGroups::Removed::Unknown);
    // Interface 1 held the last node, so the whole device goes with it and find() no longer knows
    // number 1.
    EXPECT_EQ(groups.remove(mouseNode(1, 1).hidrawSyspath, &service), ZqHidrawDeviceGroups::Removed::DeviceGone);
    EXPECT_EQ(groups.find(1), nullptr);

    // Plugged in again: a new number, never the old one.
    EXPECT_EQ(groups.add(mouseNode(0, 4)), ZqHidrawDeviceGroups::Added::NewDevice);
    EXPECT_EQ(groups.groups().constFirst().serviceNumber, 2u);
    // Drops the device by its USB path in one call, without naming its nodes.
    EXPECT_TRUE(groups.removeDevice(mouseUsb, &service));
    EXPECT_EQ(service, 2u);
    EXPECT_TRUE(groups.groups().isEmpty());
}

} // namespace
