// The one small interface every device access goes through: the USB devices present, their
// arrival and removal, and per device the control request, exclusive open, reset and
// re-enumeration. Implementations: hidraw (real mice), virtual (ostrix-virtual-mouse sockets),
// and the in-process firmware model used by tests.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

// A HID class control request as the requester takes it; pData is the caller's buffer, sent
// from (SET) or filled in place (GET).
struct IOUSBDevRequest {
    std::uint8_t bmRequestType = 0;
    std::uint8_t bRequest = 0;
    std::uint16_t wValue = 0;
    std::uint16_t wIndex = 0;
    std::uint16_t wLength = 0;
    void *pData = nullptr;
    std::uint32_t wLenDone = 0;
};

struct ZqUsbDeviceInfo {
    std::uint32_t serviceNumber = 0; // stable while the device stays plugged in
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    QString productName;             // null when the device reports none
    // Where the device sits (its sysfs path, the virtual mouse's socket); its report forwarder
    // instances carry the same text, so two identical mice are never mixed up. Empty: unknown.
    QString devicePath = {};
};

class ZqUsbBus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ZqUsbBus() override = default;

    // Starts (or keeps) following arrivals and removals and refreshes the device list; the
    // requester calls it before devices(). 0 on success or the platform's error code.
    virtual int startWatching() { return 0; }

    // The devices present now, in the order the bus found them.
    virtual QList<ZqUsbDeviceInfo> devices() const = 0;

    // Each returns 0 on success or the platform's error code (errno or the library's code).
    virtual int controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request) = 0;
    virtual int openExclusive(std::uint32_t serviceNumber) = 0;
    virtual int resetDevice(std::uint32_t serviceNumber) = 0;
    virtual int reenumerateDevice(std::uint32_t serviceNumber) = 0;

signals:
    void deviceArrived(const ZqUsbDeviceInfo &device);
    void deviceRemoved(std::uint32_t serviceNumber);
};
