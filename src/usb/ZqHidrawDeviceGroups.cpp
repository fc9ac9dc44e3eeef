// Grouping of hidraw nodes by USB parent. The identity of a USB device is its sysfs path (the
// port it is plugged into) for as long as it stays plugged in.
#include "ZqHidrawDeviceGroups.h"

// Keeps one entry per USB device, keyed by its sysfs path, with a map from interface number to
// hidraw node. Records come in through add, which joins an existing entry or opens a new one under
// the next service number. Entries leave either node by node or all at once by device path.
// Callers outside refer to a device by its service number, which find turns back into the entry.
ZqHidrawDeviceGroups::ZqHidrawDeviceGroups(std::uint32_t firstServiceNumber)
    : m_nextServiceNumber(firstServiceNumber)
{
}

ZqHidrawDeviceGroups::Added ZqHidrawDeviceGroups::add(const ZqHidrawRecord &record)
{
    // An ignored record uses up no service number.
    if (record.usbDeviceSyspath.isEmpty() || record.interfaceNumber < 0 || record.hidrawSyspath.isEmpty())
        return Added::Ignored;
    const ZqHidrawNode node{record.hidrawSyspath, record.devnode};
    for (ZqHidrawDeviceGroup &group : m_groups) {
        if (group.usbDeviceSyspath != record.usbDeviceSyspath)
            continue;
        // This has to be worked out before the insert below, which overwrites the stored node. An
        // interface that turns up with a different hidraw path therefore counts as JoinedDevice.
        const bool known = group.nodeByInterface.contains(record.interfaceNumber)
                           && group.nodeByInterface.value(record.interfaceNumber).hidrawSyspath
                                  == record.hidrawSyspath;
        group.nodeByInterface.insert(record.interfaceNumber, node);
        return known ? Added::Ignored : Added::JoinedDevice;
    }
    ZqHidrawDeviceGroup group;
    // The counter moves only for a new group. Starting from 1, two devices get 1 and 2, and a
    // device removed and added again gets 3, so an old number cannot reach the new entry.
    group.serviceNumber = m_nextServiceNumber++;
    group.usbDeviceSyspath = record.usbDeviceSyspath;
    group.vendorId = record.vendorId;
    group.productId = record.productId;
    group.productName = record.productName;
    group.busNumber = record.busNumber;
    group.deviceAddress = record.deviceAddress;
    group.nodeByInterface.insert(record.interfaceNumber, node);
    m_groups.append(group);
    return Added::NewDevice;
}

ZqHidrawDeviceGroups::Removed ZqHidrawDeviceGroups::remove(const QString &hidrawSyspath,
                                                           std::uint32_t *serviceNumber)
{
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        ZqHidrawDeviceGroup &group = m_groups[g];
        for (auto it = group.nodeByInterface.begin(); it != group.nodeByInterface.end(); ++it) {
            if (it->hidrawSyspath != hidrawSyspath)
                continue;
            // The iterator is invalid after this erase, so both paths below return without
            // continuing the loop.
            group.nodeByInterface.erase(it);
            if (serviceNumber != nullptr)
                *serviceNumber = group.serviceNumber;
            // With nodes for interfaces 0 and 1, the first removal gives NodeGone and the second
            // DeviceGone.
            if (!group.nodeByInterface.isEmpty())
                return Removed::NodeGone;
            m_groups.removeAt(g);
            return Removed::DeviceGone;
        }
    }
    return Removed::Unknown;
}

bool ZqHidrawDeviceGroups::removeDevice(const QString &usbDeviceSyspath, std::uint32_t *serviceNumber)
{
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        if (m_groups[g].usbDeviceSyspath != usbDeviceSyspath)
            continue;
        if (serviceNumber != nullptr)
            *serviceNumber = m_groups[g].serviceNumber;
        m_groups.removeAt(g);
        return true;
    }
    return false;
}

void ZqHidrawDeviceGroups::adoptNodes(std::uint32_t serviceNumber, const QMap<int, ZqHidrawNode> &nodes)
{
    for (ZqHidrawDeviceGroup &group : m_groups) {
        if (group.serviceNumber != serviceNumber)
            continue;
        // A node the group already holds wins over the one offered, since it came with the newer
        // arrival.
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
            if (!group.nodeByInterface.contains(it.key()))
                group.nodeByInterface.insert(it.key(), *it);
        }
        return;
    }
}

// The pointer leads into the group list, so it must not be kept across a call that adds or removes
// groups.
const ZqHidrawDeviceGroup *ZqHidrawDeviceGroups::find(std::uint32_t serviceNumber) const
{
    for (const ZqHidrawDeviceGroup &group : m_groups) {
        if (group.serviceNumber == serviceNumber)
            return &group;
    }
    return nullptr;
}

QList<ZqHidrawDeviceGroup> ZqHidrawDeviceGroups::groupByUsbDevice(const QList<ZqHidrawRecord> &records,
                                                                  std::uint32_t firstServiceNumber)
{
    ZqHidrawDeviceGroups groups(firstServiceNumber);
    for (const ZqHidrawRecord &record : records)
        groups.add(record);
    return groups.groups();
}
