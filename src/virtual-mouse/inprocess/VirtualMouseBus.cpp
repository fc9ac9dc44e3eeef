// In-process bus over firmware models: control requests go straight into the model.
#include "VirtualMouseBus.h"

#include "OstrixBuildConfig.h"
#include "VirtualMouseWire.h"

#include <QTimer>
#include <cerrno>
#include <cstring>

// Stands in for a USB bus by mapping service numbers to device models and calling them directly.
// plug() hands out the number that requests, presses and resets then use to find the model; an
// unknown number gives ENODEV or an empty result. Arrivals, removals and input reports are
// announced as signals, and each transfer that reaches a model is recorded. The bus does not own
// the models, so each must outlive its time on the bus.
VirtualMouseBus::VirtualMouseBus(QObject *parent) : ZqUsbBus(parent) {}

ZqUsbDeviceInfo VirtualMouseBus::infoFor(std::uint32_t serviceNumber) const
{
    ZqUsbDeviceInfo info;
    info.serviceNumber = serviceNumber;
    info.vendorId = OstrixBuild::usbVendorId;
    info.productId = OstrixBuild::usbProductId;
    info.productName = QString::fromLatin1(VirtualMouseWire::productName);
    return info;
}

std::uint32_t VirtualMouseBus::plug(VirtualMouseDevice &device)
{
    const std::uint32_t number = m_nextServiceNumber++;
    // Entered before the signal, so a slot that reacts to the arrival can already send requests to
    // the device.
    m_plugged[number] = &device;
    emit deviceArrived(infoFor(number));
    return number;
}

bool VirtualMouseBus::unplug(std::uint32_t serviceNumber)
{
    // Erased before the signal, so a slot sees the device as gone. An unknown number emits
    // nothing.
    if (m_plugged.erase(serviceNumber) == 0)
        return false;
    emit deviceRemoved(serviceNumber);
    return true;
}

VirtualMouseDevice *VirtualMouseBus::device(std::uint32_t serviceNumber) const
{
    const auto it = m_plugged.find(serviceNumber);
    return it == m_plugged.end() ? nullptr : it->second;
}

VirtualMousePress VirtualMouseBus::press(std::uint32_t serviceNumber, int buttonIndex)
{
    VirtualMouseDevice *d = device(serviceNumber);
    if (!d)
        return {{}, QStringLiteral("no device %1 on the bus").arg(serviceNumber)};
    VirtualMousePress result = d->press(buttonIndex);
    for (const QByteArray &report : result.reports)
        emit inputReport(serviceNumber, report);
    return result;
}

QList<ZqUsbDeviceInfo> VirtualMouseBus::devices() const
{
    QList<ZqUsbDeviceInfo> list;
    for (const auto &entry : m_plugged)
        list.append(infoFor(entry.first));
    return list;
}

int VirtualMouseBus::controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request)
{
    VirtualMouseDevice *d = device(serviceNumber);
    if (!d)
        return ENODEV;
    // Refused before the model sees it, because the copies below would go through a null pointer.
    if (request.wLength > 0 && !request.pData)
        return EINVAL;
    VirtualMouseTransfer t{request.bmRequestType, request.bRequest, request.wValue, request.wIndex,
                           request.wLength, {}};
    if (t.isSet())
        t.data = QByteArray(static_cast<const char *>(request.pData), request.wLength);
    const VirtualMouseTransferRecord record = d->transfer(t);
    // Failed transfers are recorded too; requests turned away above are not, as no model handled
    // them.
    m_transfers.append({serviceNumber, record});
    if (record.status != 0)
        return record.status;
    if (!t.isSet()) {
        // The copy is limited to the caller's buffer. With wLength 64, a model answer of 8 bytes
        // sets wLenDone to 8, and one of 100 bytes is cut to 64.
        const auto n = std::min<qsizetype>(record.data.size(), request.wLength);
        if (n > 0)
            std::memcpy(request.pData, record.data.constData(), std::size_t(n));
        request.wLenDone = std::uint32_t(n);
    } else {
        request.wLenDone = request.wLength;
    }
    return 0;
}

int VirtualMouseBus::openExclusive(std::uint32_t serviceNumber)
{
    // Only presence is checked; no holder is remembered, so repeated opens succeed as well.
    return device(serviceNumber) ? 0 : ENODEV;
}

int VirtualMouseBus::resetDevice(std::uint32_t serviceNumber)
{
    VirtualMouseDevice *d = device(serviceNumber);
    if (!d)
        return ENODEV;
    d->busReset();
    return 0;
}

int VirtualMouseBus::reenumerateDevice(std::uint32_t serviceNumber)
{
    VirtualMouseDevice *d = device(serviceNumber);
    if (!d)
        return ENODEV;
    // As on a real bus, the device leaves and comes back after the call has returned.
    QTimer::singleShot(0, this, [this, serviceNumber, d] {
        // If the device was unplugged before this runs, it does not come back. Otherwise plug()
        // gives it the next service number, so callers must take the new one from deviceArrived.
        // The model has to stay alive through the delay, since the inner timer holds a bare
        // pointer to it.
        if (unplug(serviceNumber))
            QTimer::singleShot(m_reenumerateDelayMs, this, [this, d] { plug(*d); });
    });
    return 0;
}
