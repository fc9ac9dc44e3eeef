// Event translation of the hidraw bus. The bind/unbind and hid events that come with every
// rebinding carry nothing the hidraw events do not, so only hidraw nodes and the USB device's
// own removal count.
#include "ZqHidrawEventTranslator.h"

// Turns single udev events into removals and arrivals of whole devices. Nodes present at the start
// are fed in silently through enumerated, and later events go through translate, which updates the
// groups and returns what to announce. The first lost node makes the whole device leave, its
// remaining nodes are parked by device path, and the next node added for that path starts a new
// device that takes the parked ones over.
void ZqHidrawEventTranslator::enumerated(const QList<ZqHidrawRecord> &records)
{
    for (const ZqHidrawRecord &record : records)
        m_groups.add(record);
}

ZqUsbDeviceInfo ZqHidrawEventTranslator::infoOf(const ZqHidrawDeviceGroup &group)
{
    return {group.serviceNumber, group.vendorId, group.productId, group.productName, group.usbDeviceSyspath};
}

ZqHidrawAnnouncement ZqHidrawEventTranslator::leave(const ZqHidrawDeviceGroup &group, const QString &goneSyspath)
{
    // The argument refers into the list that removeDevice changes below, so the rest of the method
    // works on a copy.
    const ZqHidrawDeviceGroup copy = group;
    QMap<int, ZqHidrawNode> survivors;
    for (auto it = copy.nodeByInterface.cbegin(); it != copy.nodeByInterface.cend(); ++it) {
        if (it->hidrawSyspath != goneSyspath)
            survivors.insert(it.key(), *it);
    }
    m_groups.removeDevice(copy.usbDeviceSyspath);
    // For example, when a device with interfaces 0, 1 and 2 loses node 0, nodes 1 and 2 are parked
    // here. If node 0 then comes back, the new device starts with all three.
    if (!survivors.isEmpty())
        m_leftBehind.insert(copy.usbDeviceSyspath, survivors);
    ZqHidrawAnnouncement removed;
    removed.kind = ZqHidrawAnnouncement::Kind::Removed;
    removed.device.serviceNumber = copy.serviceNumber;
    return removed;
}

QList<ZqHidrawAnnouncement> ZqHidrawEventTranslator::translate(const ZqUdevEvent &event)
{
    QList<ZqHidrawAnnouncement> said;
    if (event.subsystem == QLatin1String("usb")) {
        if (event.devtype == QLatin1String("usb_device") && event.action == QLatin1String("remove")) {
            std::uint32_t service = 0;
            // If a hidraw removal already made the device leave, no group is found here and the
            // removal is not announced twice.
            if (m_groups.removeDevice(event.syspath, &service)) {
                ZqHidrawAnnouncement removed;
                removed.device.serviceNumber = service;
                said.append(removed);
            }
            // The same path can serve the next device on that port, which must not inherit these
            // nodes.
            m_leftBehind.remove(event.syspath);
        }
        return said;
    }
    if (event.subsystem != QLatin1String("hidraw"))
        return said;

    if (event.action == QLatin1String("remove")) {
        for (const ZqHidrawDeviceGroup &group : m_groups.groups()) {
            for (const ZqHidrawNode &node : group.nodeByInterface) {
                if (node.hidrawSyspath == event.syspath) {
                    // leave changes the list being walked, so the loops must end here.
                    said.append(leave(group, event.syspath));
                    return said;
                }
            }
        }
        // The rest of a device that already left.
        for (auto it = m_leftBehind.begin(); it != m_leftBehind.end(); ++it) {
            for (auto node = it->begin(); node != it->end(); ++node) {
                if (node->hidrawSyspath != event.syspath)
                    continue;
                // Later node removals of a device that already left just shrink the parked set and
                // announce nothing.
                it->erase(node);
                if (it->isEmpty())
                    m_leftBehind.erase(it);
                return said;
            }
        }
        return said;
    }
    if (event.action != QLatin1String("add"))
        return said;

    const ZqHidrawRecord &record = event.hidraw;
    if (record.usbDeviceSyspath.isEmpty() || record.interfaceNumber < 0 || record.hidrawSyspath.isEmpty())
        return said;
    for (const ZqHidrawDeviceGroup &group : m_groups.groups()) {
        if (group.usbDeviceSyspath != record.usbDeviceSyspath)
            continue;
        const auto held = group.nodeByInterface.constFind(record.interfaceNumber);
        if (held == group.nodeByInterface.constEnd() || held->hidrawSyspath == record.hidrawSyspath) {
            m_groups.add(record); // another interface of a device being set up, or seen twice
            return said;
        }
        // A new node for an interface that still has one: its removal was never seen.
        said.append(leave(group, held->hidrawSyspath));
        break;
    }
    // After a leave above, the path has no group any more, so this add creates a new one and the
    // answer holds Removed followed by Arrived.
    if (m_groups.add(record) != ZqHidrawDeviceGroups::Added::NewDevice)
        return said;
    const ZqHidrawDeviceGroup &fresh = m_groups.groups().constLast();
    // Adoption comes after the add, so the fresh node keeps its interface and the parked ones fill
    // the gaps.
    if (const auto left = m_leftBehind.constFind(record.usbDeviceSyspath); left != m_leftBehind.constEnd()) {
        m_groups.adoptNodes(fresh.serviceNumber, *left);
        m_leftBehind.remove(record.usbDeviceSyspath);
    }
    said.append({ZqHidrawAnnouncement::Kind::Arrived, infoOf(*m_groups.find(fresh.serviceNumber))});
    return said;
}
