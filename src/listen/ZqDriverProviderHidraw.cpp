// A fresh udev enumeration per scan; nodes without a USB parent carry no ids and are left out. The
// descriptor is checked here too, so a rule from an older installation that marked every node
// still never gets the pointer's interface forwarded.
#include "ZqDriverProviderHidraw.h"

#include "ZqDriverMessages.h"
#include "ZqDriverReportSourceHidraw.h"
#include "ZqHidReportDescriptor.h"

#include <libudev.h>

namespace {

// Asks udev for the hidraw nodes marked for the wanted class and turns the usable ones into
// candidates. scan() reads the numbers from the USB parent, tests the node's report descriptor,
// and packs a key, a property map and a factory that builds the report source later. Trouble with
// one node skips that node; failing to get the udev context or the enumerator gives an empty list.
int hexAttribute(udev_device *device, const char *name)
{
    const char *text = udev_device_get_sysattr_value(device, name);
    if (text == nullptr)
        return -1;
    bool ok = false;
    // The attribute is hex text that may end in a newline, so "00ff\n" becomes 255. A missing or
    // unreadable one gives -1, which scan() can tell from a real number of 0.
    const int value = QByteArray(text).trimmed().toInt(&ok, 16);
    return ok ? value : -1;
}

} // namespace

QList<ZqDriverCandidate> ZqDriverProviderHidraw::scan(const QString &className)
{
    QList<ZqDriverCandidate> candidates;
    udev *context = udev_new();
    if (context == nullptr)
        return candidates;
    udev_enumerate *enumerate = udev_enumerate_new(context);
    if (enumerate == nullptr) {
        udev_unref(context);
        return candidates;
    }
    const QByteArray wanted = className.toUtf8();
    udev_enumerate_add_match_subsystem(enumerate, "hidraw");
    udev_enumerate_add_match_property(enumerate, "OSTRIX_DRIVER", wanted.constData());
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
    {
        udev_device *node = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (node == nullptr)
            continue;
        const char *driver = udev_device_get_property_value(node, "OSTRIX_DRIVER");
        const char *devnode = udev_device_get_devnode(node);
        // The parent is borrowed from node and goes with it, so it gets no unref of its own.
        udev_device *usb = udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_device");
        // udev matches property values as shell patterns, so the exact comparison here is what
        // ties the node to the class.
        if (driver != nullptr && wanted == driver && devnode != nullptr && usb != nullptr) {
            const int vid = hexAttribute(usb, "idVendor");
            const int pid = hexAttribute(usb, "idProduct");
            const QString path = QString::fromLocal8Bit(devnode);
            const QString syspath = QString::fromLocal8Bit(udev_device_get_syspath(node));
            if (vid >= 0 && pid >= 0
                && ZqHidReportDescriptor::deliversVendorReports(ZqHidReportDescriptor::readFromNode(path, syspath))) {
                ZqDriverCandidate candidate;
                candidate.key = QStringLiteral("hidraw:") + syspath;
                candidate.properties = {{QStringLiteral("idVendor"), vid},
                                        {QStringLiteral("idProduct"), pid},
                                        {QString::fromLatin1(ZqDriverMessage::usbDeviceProperty),
                                         QString::fromLocal8Bit(udev_device_get_syspath(usb))},
                                        {QStringLiteral("DEVNAME"), path}};
                // The lambda keeps its own copy of path, because it can run after this scan has
                // released the udev objects.
                candidate.makeSource = [path] { return std::make_unique<ZqDriverReportSourceHidraw>(path); };
                candidates.append(candidate);
            }
        }
        udev_device_unref(node);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    return candidates;
}
