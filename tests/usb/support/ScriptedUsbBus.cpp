// Scripted bus; see the header.
#include "ScriptedUsbBus.h"

#include <algorithm>
#include <cstring>

// Plays a USB bus from scripted fields. plug and unplug change the device list before they emit,
// so a slot that asks devices() sees the new state. The operations log a line through note() and
// return their error field; none checks that the service number is present.
void ScriptedUsbBus::plug(const ZqUsbDeviceInfo &device)
{
    m_present.append(device);
    emit deviceArrived(device);
}

void ScriptedUsbBus::unplug(std::uint32_t service)
{
    m_present.removeIf([service](const ZqUsbDeviceInfo &d) { return d.serviceNumber == service; });
    emit deviceRemoved(service);
}

int ScriptedUsbBus::startWatching()
{
    note(QStringLiteral("start"));
    return startError;
}

int ScriptedUsbBus::controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request)
{
    Transfer t;
    t.service = serviceNumber;
    t.bmRequestType = request.bmRequestType;
    t.bRequest = request.bRequest;
    t.wValue = request.wValue;
    t.wIndex = request.wIndex;
    t.wLength = request.wLength;
    t.wLenDone = request.wLenDone;
    if (request.pData != nullptr)
        t.data = QByteArray(static_cast<const char *>(request.pData), request.wLength);
    // Recorded before the error is applied, so a failing request still shows up in transfers.
    transfers.push_back(t);
    note(QStringLiteral("request %1").arg(serviceNumber));
    if (requestError != 0)
        return requestError;
    // At most wLength bytes are copied: a 10-byte answer to a wLength of 8 is cut to 8, and
    // wLenDone becomes 8. Without a copy wLenDone stays as the caller set it.
    if ((request.bmRequestType & 0x80) != 0 && answer && request.pData != nullptr) {
        const QByteArray bytes = answer(t);
        const auto count = static_cast<std::size_t>(std::min<qsizetype>(bytes.size(), request.wLength));
        std::memcpy(request.pData, bytes.constData(), count);
        request.wLenDone = static_cast<std::uint32_t>(count);
    }
    return 0;
}

int ScriptedUsbBus::openExclusive(std::uint32_t serviceNumber)
{
    note(QStringLiteral("open %1").arg(serviceNumber));
    return openError;
}

int ScriptedUsbBus::resetDevice(std::uint32_t serviceNumber)
{
    note(QStringLiteral("reset %1").arg(serviceNumber));
    return resetError;
}

int ScriptedUsbBus::reenumerateDevice(std::uint32_t serviceNumber)
{
    note(QStringLiteral("reenumerate %1").arg(serviceNumber));
    return reenumerateError;
}

void ScriptedUsbBus::note(const QString &line)
{
    calls.append(line);
    if (onCall)
        onCall(line);
}
