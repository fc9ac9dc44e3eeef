// What the udev monitor's events mean for the USB devices the hidraw bus lists. Drivers that are
// unbound and bound again (a re-enumeration, a USB reset or a resume that rebinds an interface)
// replace a device's hidraw nodes while its USB device stays: that is announced as the device's
// removal followed by the arrival of a new device with a new service number, so everyone above
// the bus opens the new nodes. Pure bookkeeping: no udev, no I/O.
#pragma once

#include "ZqHidrawDeviceGroups.h"
#include "ZqUsbBus.h"

#include <QList>
#include <QMap>
#include <QString>

// One event as the monitor gives it; `hidraw` is filled for hidraw events.
struct ZqUdevEvent {
    QString action;    // "add", "remove", "bind", "unbind", "change", ...
    QString subsystem; // "hidraw", "usb", "hid"
    QString devtype;   // "usb_device", "usb_interface" or empty
    QString syspath;
    ZqHidrawRecord hidraw = {};
};

struct ZqHidrawAnnouncement {
    enum class Kind { Removed, Arrived };
    Kind kind = Kind::Removed;
    ZqUsbDeviceInfo device; // only the service number for a removal

    bool operator==(const ZqHidrawAnnouncement &other) const
    {
        return kind == other.kind && device.serviceNumber == other.device.serviceNumber;
    }
};

class ZqHidrawEventTranslator {
public:
    explicit ZqHidrawEventTranslator(std::uint32_t firstServiceNumber = 1) : m_groups(firstServiceNumber) {}

    // The nodes present when watching starts; nothing is announced for them.
    void enumerated(const QList<ZqHidrawRecord> &records);
    QList<ZqHidrawAnnouncement> translate(const ZqUdevEvent &event);

    const ZqHidrawDeviceGroups &groups() const { return m_groups; }
    static ZqUsbDeviceInfo infoOf(const ZqHidrawDeviceGroup &group);

private:
    // The device leaves; its other nodes are kept so the new device starts with those still there.
    ZqHidrawAnnouncement leave(const ZqHidrawDeviceGroup &group, const QString &goneSyspath);

    ZqHidrawDeviceGroups m_groups;
    QMap<QString, QMap<int, ZqHidrawNode>> m_leftBehind; // by USB device syspath
};
