// The bus of real mice: USB devices seen through their hidraw nodes (libudev for enumeration and
// arrival/removal, hidapi for feature reports, libusb-1.0 for open, reset and re-enumeration).
// Only HID feature reports travel; other control requests are refused with EOPNOTSUPP.
#pragma once

#include "ZqHidrawEventTranslator.h"
#include "ZqUsbBus.h"

#include <map>

struct udev;
struct udev_monitor;
struct hid_device_;
struct libusb_context;
struct libusb_device_handle;
class QSocketNotifier;

class ZqUsbBusHidraw : public ZqUsbBus {
    Q_OBJECT
public:
    explicit ZqUsbBusHidraw(QObject *parent = nullptr);
    ~ZqUsbBusHidraw() override;

    // Errors are errno values for udev and hidapi, libusb's (negative) codes for the last three.
    int startWatching() override;
    QList<ZqUsbDeviceInfo> devices() const override;
    int controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request) override;
    int openExclusive(std::uint32_t serviceNumber) override;
    int resetDevice(std::uint32_t serviceNumber) override;
    int reenumerateDevice(std::uint32_t serviceNumber) override;

private:
    struct OpenDevice {
        std::map<int, hid_device_ *> nodes; // by interface number
        libusb_device_handle *usb = nullptr;
    };

    void readMonitor();
    QList<ZqHidrawRecord> enumerateHidraw(const QString &usbDeviceSyspath = QString()) const;
    hid_device_ *openNode(std::uint32_t serviceNumber, int interfaceNumber, int *error);
    // The interface's node as sysfs has it now, for a device whose rebinding the monitor has
    // not reported yet.
    QString currentNode(const ZqHidrawDeviceGroup &group, int interfaceNumber) const;
    void closeNodes(std::uint32_t serviceNumber);
    void closeDevice(std::uint32_t serviceNumber);

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    libusb_context *m_usb = nullptr;
    ZqHidrawEventTranslator m_events;
    std::map<std::uint32_t, OpenDevice> m_open;
};
