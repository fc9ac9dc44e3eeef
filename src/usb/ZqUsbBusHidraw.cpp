// hidraw bus. How the USB operations map onto Linux:
// - control request: HID GET/SET_REPORT of a feature report becomes HIDIOCGFEATURE/HIDIOCSFEATURE
//   (hidapi) on the hidraw node of the interface that wIndex names. Report ID 0 (interface 0)
//   travels as a leading 0 byte that the kernel drops, so the caller's buffer is the raw report;
//   other IDs are the first byte of the caller's buffer, as the device numbers its reports.
// - exclusive open: Linux cannot take a USB device away from its HID driver without stopping the
//   pointer, so this opens the usbfs node (libusb_open) and claims no interface.
// - reset: libusb_reset_device (USBDEVFS_RESET); the kernel's drivers stay bound.
// - re-enumeration: every interface's kernel driver is detached and attached again, so the hidraw
//   nodes go and come back (as after a new enumeration) without root rights. The monitor's events
//   for that turn into the device's removal and a new arrival (ZqHidrawEventTranslator).
#include "ZqUsbBusHidraw.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <hidapi.h>
#include <libudev.h>
#include <libusb.h>
#include <vector>

// Connects udev, hidapi and libusb into one bus whose devices are named by service number.
// startWatching arms the monitor and lists the nodes, and readMonitor then passes each event
// through the translator, closes the handles of a device that left and emits the signals. Control
// requests use hidraw handles that are opened on demand and cached per interface, while reset and
// re-enumeration share one cached libusb handle per device. Both kinds of handle live in m_open
// until the device is closed.
Q_LOGGING_CATEGORY(lcUsbHidraw, "ostrix.usb")

namespace {

// Callers set errno to 0 before the library call, so a code left from earlier work is not
// reported. The fallback covers a failure that sets no errno, because returning 0 would read as
// success.
int errnoOr(int fallback)
{
    const int error = errno;
    return error != 0 ? error : fallback;
}

// Reads sysfs text as base 16, so "01ff" gives 511. A missing attribute is reported through ok,
// because 0 alone is a valid value, such as interface number 0.
int hexAttribute(udev_device *device, const char *name, bool *ok)
{
    const char *text = device != nullptr ? udev_device_get_sysattr_value(device, name) : nullptr;
    if (text == nullptr) {
        *ok = false;
        return 0;
    }
    return QByteArray(text).trimmed().toInt(ok, 16);
}

// Base 10, unlike the identifiers above: "10" gives 10. A missing attribute gives 0.
int decimalAttribute(udev_device *device, const char *name)
{
    const char *text = device != nullptr ? udev_device_get_sysattr_value(device, name) : nullptr;
    return text != nullptr ? QByteArray(text).trimmed().toInt() : 0;
}

ZqHidrawRecord recordOf(udev_device *hidraw)
{
    ZqHidrawRecord record;
    record.hidrawSyspath = QString::fromLocal8Bit(udev_device_get_syspath(hidraw));
    if (const char *node = udev_device_get_devnode(hidraw))
        record.devnode = QString::fromLocal8Bit(node);
    // Both parents are borrowed from the hidraw device and live as long as it does, so they are
    // not unreferenced here.
    udev_device *usbInterface = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_interface");
    udev_device *usbDevice = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
    if (usbInterface == nullptr || usbDevice == nullptr)
        return record; // not on USB: left out by the grouping
    bool ok = true;
    const int interfaceNumber = hexAttribute(usbInterface, "bInterfaceNumber", &ok);
    // A failed read becomes -1, which the grouping ignores, instead of passing for interface 0.
    record.interfaceNumber = ok ? interfaceNumber : -1;
    bool vendorOk = true;
    bool productOk = true;
    record.vendorId = static_cast<std::uint16_t>(hexAttribute(usbDevice, "idVendor", &vendorOk));
    record.productId = static_cast<std::uint16_t>(hexAttribute(usbDevice, "idProduct", &productOk));
    // Returning before the USB path is set makes the grouping skip a device whose numbers cannot
    // be read.
    if (!vendorOk || !productOk)
        return record;
    record.usbDeviceSyspath = QString::fromLocal8Bit(udev_device_get_syspath(usbDevice));
    if (const char *product = udev_device_get_sysattr_value(usbDevice, "product"))
        record.productName = QString::fromUtf8(product).trimmed();
    record.busNumber = decimalAttribute(usbDevice, "busnum");
    record.deviceAddress = decimalAttribute(usbDevice, "devnum");
    return record;
}

} // namespace

ZqUsbBusHidraw::ZqUsbBusHidraw(QObject *parent) : ZqUsbBus(parent)
{
    setObjectName(QStringLiteral("hidraw"));
}

ZqUsbBusHidraw::~ZqUsbBusHidraw()
{
    // closeDevice erases the entry even if it holds no open handle, so this loop ends. The libusb
    // handles must be closed before the context they belong to is released.
    while (!m_open.empty())
        closeDevice(m_open.begin()->first);
    if (m_usb != nullptr)
        libusb_exit(m_usb);
    if (m_monitor != nullptr)
        udev_monitor_unref(m_monitor);
    if (m_udev != nullptr)
        udev_unref(m_udev);
}

int ZqUsbBusHidraw::startWatching()
{
    if (m_monitor != nullptr) {
        // Handles events that are already queued without waiting for the event loop, so the
        // signals may be emitted from inside this call.
        readMonitor(); // bring the list up to date before it is read again
        return 0;
    }
    errno = 0;
    if (m_udev == nullptr && (m_udev = udev_new()) == nullptr)
        return errnoOr(ENOMEM);
    // The monitor is armed before the enumeration, so no device can fall between the two.
    errno = 0;
    udev_monitor *monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (monitor == nullptr)
        return errnoOr(ENOMEM);
    // The two filters are alternatives: an event passes if it matches either one. They are set
    // before receiving is enabled, which puts them into effect.
    udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device");
    const int receiving = udev_monitor_enable_receiving(monitor);
    if (receiving < 0) {
        udev_monitor_unref(monitor);
        // libudev returns a negative errno, while this method reports positive codes.
        return -receiving;
    }
    // The member is set only once receiving works, so after a failure the next call tries again
    // from the start.
    m_monitor = monitor;
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ZqUsbBusHidraw::readMonitor);

    // A node that appears in between may be both listed here and queued as an add event. The
    // translator recognises the same node path and announces nothing for it.
    m_events.enumerated(enumerateHidraw());
    qCDebug(lcUsbHidraw) << "hidraw bus: found" << m_events.groups().groups().size() << "USB HID devices";
    return 0;
}

// Returns the groups as last updated and does not read the monitor, so callers that need the
// present state call startWatching first.
QList<ZqUsbDeviceInfo> ZqUsbBusHidraw::devices() const
{
    QList<ZqUsbDeviceInfo> list;
    for (const ZqHidrawDeviceGroup &group : m_events.groups().groups())
        list.append(ZqHidrawEventTranslator::infoOf(group));
    return list;
}

// Runs when the socket becomes readable and from startWatching. It takes events until none is
// left, and one event can give a removal followed by an arrival.
void ZqUsbBusHidraw::readMonitor()
{
    while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
        ZqUdevEvent event;
        event.action = QString::fromLatin1(udev_device_get_action(device));
        event.subsystem = QString::fromLatin1(udev_device_get_subsystem(device));
        if (const char *devtype = udev_device_get_devtype(device))
            event.devtype = QString::fromLatin1(devtype);
        event.syspath = QString::fromLocal8Bit(udev_device_get_syspath(device));
        // The record is needed for additions alone. For a removal the translator works from the
        // node's path, as the sysfs attributes may already be gone.
        if (event.subsystem == QLatin1String("hidraw") && event.action == QLatin1String("add"))
            event.hidraw = recordOf(device);
        udev_device_unref(device);
        for (const ZqHidrawAnnouncement &said : m_events.translate(event)) {
            if (said.kind == ZqHidrawAnnouncement::Kind::Removed) {
                // Handles are closed before the signal, so receivers run when the old device holds
                // none.
                closeDevice(said.device.serviceNumber);
                emit deviceRemoved(said.device.serviceNumber);
            } else {
                emit deviceArrived(said.device);
            }
        }
    }
}

// An empty path lists the hidraw nodes of the whole system, and a USB device's path limits the
// list to the nodes below it. A failure gives an empty list, the same as finding no nodes.
QList<ZqHidrawRecord> ZqUsbBusHidraw::enumerateHidraw(const QString &usbDeviceSyspath) const
{
    QList<ZqHidrawRecord> records;
    udev_enumerate *enumerate = udev_enumerate_new(m_udev);
    if (enumerate == nullptr)
        return records;
    udev_enumerate_add_match_subsystem(enumerate, "hidraw");
    udev_device *parent = nullptr;
    if (!usbDeviceSyspath.isEmpty()) {
        parent = udev_device_new_from_syspath(m_udev, usbDeviceSyspath.toLocal8Bit().constData());
        if (parent == nullptr) {
            udev_enumerate_unref(enumerate);
            return records;
        }
        udev_enumerate_add_match_parent(enumerate, parent);
    }
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
    {
        // A node can vanish between the scan and this lookup, in which case it is left out.
        if (udev_device *device = udev_device_new_from_syspath(m_udev, udev_list_entry_get_name(entry))) {
            records.append(recordOf(device));
            udev_device_unref(device);
        }
    }
    if (parent != nullptr)
        udev_device_unref(parent);
    udev_enumerate_unref(enumerate);
    return records;
}

// Returns the cached handle or opens one. The handle stays owned by m_open, so callers must not
// close it; on failure the result is null and the error holds an errno value.
hid_device *ZqUsbBusHidraw::openNode(std::uint32_t serviceNumber, int interfaceNumber, int *error)
{
    const ZqHidrawDeviceGroup *group = m_events.groups().find(serviceNumber);
    if (group == nullptr) {
        *error = ENODEV;
        return nullptr;
    }
    // This creates an empty entry if there is none, and it stays even when opening fails.
    // closeDevice later erases it.
    OpenDevice &open = m_open[serviceNumber];
    if (auto it = open.nodes.find(interfaceNumber); it != open.nodes.end())
        return it->second;
    // The interface's node as sysfs has it now comes first: a driver rebinding that the monitor
    // has not told yet may have replaced the listed node, and its minor number may since belong
    // to another interface.
    QStringList tried;
    const QString current = currentNode(*group, interfaceNumber);
    if (!current.isEmpty())
        tried.append(current);
    // The listed node is a fallback for when sysfs shows none for this interface. The list
    // therefore holds one path at most.
    const auto listed = group->nodeByInterface.constFind(interfaceNumber);
    if (listed != group->nodeByInterface.constEnd() && current.isEmpty())
        tried.append(listed->devnode);
    *error = ENODEV;
    for (const QString &devnode : std::as_const(tried)) {
        errno = 0;
        if (hid_device *handle = hid_open_path(devnode.toLocal8Bit().constData())) {
            open.nodes[interfaceNumber] = handle;
            return handle;
        }
        *error = errnoOr(EIO);
    }
    if (*error == EACCES || *error == EPERM)
        qCWarning(lcUsbHidraw).noquote()
            << QStringLiteral("Cannot open %1: %2. Install the Ostrix udev rule and log in at this seat, "
                              "then plug the mouse in again.")
                   .arg(tried.value(0), QString::fromLocal8Bit(strerror(*error)));
    return nullptr;
}

// Errors are positive errno values. The request is checked before any node is opened, so an
// unsupported or malformed one does not touch the device.
int ZqUsbBusHidraw::controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request)
{
    if (m_events.groups().find(serviceNumber) == nullptr)
        return ENODEV;
    const bool isSet = request.bmRequestType == 0x21 && request.bRequest == 0x09;
    const bool isGet = request.bmRequestType == 0xA1 && request.bRequest == 0x01;
    // The high byte of wValue is the report type and the low byte the report ID: 0x0305 means
    // feature report 5.
    const bool isFeature = (request.wValue >> 8) == 3;
    if ((!isSet && !isGet) || !isFeature)
        return EOPNOTSUPP;
    if (request.wLength > 0 && request.pData == nullptr)
        return EINVAL;

    int error = 0;
    hid_device *handle = openNode(serviceNumber, request.wIndex, &error);
    if (handle == nullptr)
        return error;

    const auto reportId = static_cast<unsigned char>(request.wValue & 0xFF);
    auto *data = static_cast<unsigned char *>(request.pData);
    const std::size_t idBytes = reportId == 0 ? 1 : 0; // unnumbered reports travel behind a 0 byte
    if (idBytes + request.wLength == 0)
        return EINVAL; // a numbered report needs at least its ID byte
    // For report ID 0 and a wLength of 64 the buffer has 65 bytes and the data starts at index 1.
    // For another ID it has 64 bytes and the data starts at index 0.
    std::vector<unsigned char> buffer(idBytes + request.wLength, 0);
    // The caller's bytes are copied for a GET too, though the reply then replaces them up to the
    // length received.
    if (request.wLength > 0)
        std::memcpy(buffer.data() + idBytes, data, request.wLength);
    // The ID from wValue overrides whatever the caller put in the first byte of a numbered report.
    buffer[0] = reportId;

    errno = 0;
    const int result = isSet ? hid_send_feature_report(handle, buffer.data(), buffer.size())
                             : hid_get_feature_report(handle, buffer.data(), buffer.size());
    if (result < 0) {
        error = errnoOr(EIO);
        // The node behind the handle is gone. Dropping the cached handles makes the next request
        // look the node up again; this request still fails and is not repeated.
        if (error == ENODEV || error == ENOENT)
            closeNodes(serviceNumber);
        return error;
    }
    if (isGet) {
        // The result counts the leading ID byte, so 65 bytes for an unnumbered report are 64 bytes
        // of data. The test keeps the subtraction from wrapping below zero.
        const std::size_t received = static_cast<std::size_t>(result) > idBytes
                                         ? static_cast<std::size_t>(result) - idBytes : 0;
        // Never copies more than the caller's buffer holds, and a shorter reply leaves the rest of
        // that buffer as it was.
        const std::size_t count = std::min<std::size_t>(received, request.wLength);
        if (count > 0)
            std::memcpy(data, buffer.data() + idBytes, count);
        request.wLenDone = static_cast<std::uint32_t>(count);
    } else {
        request.wLenDone = request.wLength;
    }
    return 0;
}

// Errors here are libusb's negative codes, not errno values. An already open device returns 0 at
// once, so reset and re-enumeration can both call this first.
int ZqUsbBusHidraw::openExclusive(std::uint32_t serviceNumber)
{
    const ZqHidrawDeviceGroup *group = m_events.groups().find(serviceNumber);
    if (group == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    OpenDevice &open = m_open[serviceNumber];
    if (open.usb != nullptr)
        return 0;
    if (m_usb == nullptr) {
        // The libusb context is created on the first open and shared by later ones. It is put back
        // to null on failure, so a later call tries again and the destructor has nothing to
        // release.
        const int result = libusb_init(&m_usb);
        if (result < 0) {
            m_usb = nullptr;
            return result;
        }
    }
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(m_usb, &list);
    if (count < 0)
        return static_cast<int>(count);
    int result = LIBUSB_ERROR_NO_DEVICE;
    for (ssize_t i = 0; i < count; ++i) {
        // Bus number and device address together name one attached device, which tells two mice
        // with the same vendor and product numbers apart.
        if (libusb_get_bus_number(list[i]) == group->busNumber
            && libusb_get_device_address(list[i]) == group->deviceAddress) {
            result = libusb_open(list[i], &open.usb);
            break;
        }
    }
    // This also drops the list's references to the devices. An opened handle keeps its own
    // reference, so the device stays valid.
    libusb_free_device_list(list, 1);
    if (result != 0)
        open.usb = nullptr;
    return result;
}

int ZqUsbBusHidraw::resetDevice(std::uint32_t serviceNumber)
{
    const int opened = openExclusive(serviceNumber);
    if (opened != 0)
        return opened;
    // The hidraw handles are closed before the reset, and the next control request opens them
    // anew. The libusb handle stays open, as the reset goes through it.
    closeNodes(serviceNumber);
    return libusb_reset_device(m_open[serviceNumber].usb);
}

// Returns once the drivers are attached again. The new service number comes later, when
// readMonitor handles the resulting events, and until then the libusb handle stays open under the
// old number.
int ZqUsbBusHidraw::reenumerateDevice(std::uint32_t serviceNumber)
{
    const int opened = openExclusive(serviceNumber);
    if (opened != 0)
        return opened;
    libusb_device_handle *usb = m_open[serviceNumber].usb;
    libusb_config_descriptor *config = nullptr;
    int result = libusb_get_active_config_descriptor(libusb_get_device(usb), &config);
    if (result != 0)
        return result;
    const int interfaces = config->bNumInterfaces;
    libusb_free_config_descriptor(config);

    // The hidraw nodes disappear when their drivers are detached, so handles to them would be
    // useless afterwards.
    closeNodes(serviceNumber);
    std::vector<int> detached;
    for (int i = 0; i < interfaces && result == 0; ++i) {
        // 1 means a kernel driver is bound. Both 0 and a negative error code skip the interface,
        // so nothing is attached later that was not detached here.
        if (libusb_kernel_driver_active(usb, i) != 1)
            continue;
        result = libusb_detach_kernel_driver(usb, i);
        if (result == 0)
            detached.push_back(i);
    }
    // Attach whatever was detached even after a failure, so the pointer keeps working.
    for (const int i : detached) {
        // The first error is kept while the loop goes on. If interface 0 is detached and interface
        // 1 fails, interface 0 is attached again and the error from interface 1 is returned.
        const int attached = libusb_attach_kernel_driver(usb, i);
        if (result == 0)
            result = attached;
    }
    return result;
}

// Asks sysfs each time instead of the stored groups, so it can be ahead of the monitor's events.
// An empty string means that no node was found for the interface.
QString ZqUsbBusHidraw::currentNode(const ZqHidrawDeviceGroup &group, int interfaceNumber) const
{
    for (const ZqHidrawRecord &record : enumerateHidraw(group.usbDeviceSyspath)) {
        if (record.interfaceNumber == interfaceNumber)
            return record.devnode;
    }
    return QString();
}

// Keeps the device's entry and its libusb handle, which reset and re-enumeration still need after
// calling this.
void ZqUsbBusHidraw::closeNodes(std::uint32_t serviceNumber)
{
    const auto it = m_open.find(serviceNumber);
    if (it == m_open.end())
        return;
    for (const auto &[interfaceNumber, handle] : it->second.nodes)
        hid_close(handle);
    // Without this, openNode would hand out handles that are already closed.
    it->second.nodes.clear();
}

// Closes both kinds of handle and forgets the entry. A service number with no entry is accepted,
// as happens when a device leaves that was never opened.
void ZqUsbBusHidraw::closeDevice(std::uint32_t serviceNumber)
{
    closeNodes(serviceNumber);
    const auto it = m_open.find(serviceNumber);
    if (it == m_open.end())
        return;
    if (it->second.usb != nullptr)
        libusb_close(it->second.usb);
    m_open.erase(it);
}
