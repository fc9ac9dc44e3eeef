// Groups hidraw nodes by the USB device they belong to, so one USB device is one entry that knows
// the node of each of its interfaces. Pure bookkeeping over udev-like records: no udev, no I/O.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>

// What udev tells about one hidraw node and its usb_interface and usb_device parents.
struct ZqHidrawRecord {
    QString hidrawSyspath;
    QString devnode;            // e.g. /dev/hidraw3
    QString usbDeviceSyspath;   // empty when the node is not on USB (Bluetooth, I2C, uhid)
    int interfaceNumber = -1;   // bInterfaceNumber of the usb_interface parent
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    QString productName;        // the usb_device's "product"; null when it has none
    int busNumber = 0;          // usbfs location, for libusb
    int deviceAddress = 0;
};

struct ZqHidrawNode {
    QString hidrawSyspath;
    QString devnode;
};

struct ZqHidrawDeviceGroup {
    std::uint32_t serviceNumber = 0;
    QString usbDeviceSyspath;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    QString productName;
    int busNumber = 0;
    int deviceAddress = 0;
    QMap<int, ZqHidrawNode> nodeByInterface;
};

class ZqHidrawDeviceGroups {
public:
    enum class Added { NewDevice, JoinedDevice, Ignored };
    enum class Removed { DeviceGone, NodeGone, Unknown };

    // Service numbers count up from firstServiceNumber and are never reused.
    explicit ZqHidrawDeviceGroups(std::uint32_t firstServiceNumber = 1);

    // Records not on USB, or without an interface number, are ignored; a record seen before
    // only updates its node.
    Added add(const ZqHidrawRecord &record);
    // The device goes when its last node goes; `serviceNumber` receives the group's number.
    Removed remove(const QString &hidrawSyspath, std::uint32_t *serviceNumber = nullptr);
    // The USB device itself went away; true when it was a known group.
    bool removeDevice(const QString &usbDeviceSyspath, std::uint32_t *serviceNumber = nullptr);
    // Gives a device the nodes of interfaces it has no node for yet.
    void adoptNodes(std::uint32_t serviceNumber, const QMap<int, ZqHidrawNode> &nodes);

    const QList<ZqHidrawDeviceGroup> &groups() const { return m_groups; }
    const ZqHidrawDeviceGroup *find(std::uint32_t serviceNumber) const;

    // The groups the records form, in the order their first node appears.
    static QList<ZqHidrawDeviceGroup> groupByUsbDevice(const QList<ZqHidrawRecord> &records,
                                                       std::uint32_t firstServiceNumber = 1);

private:
    QList<ZqHidrawDeviceGroup> m_groups;
    std::uint32_t m_nextServiceNumber;
};
