// A bus that plugs in-process firmware models in as USB devices, so the requester and the
// protocol above it can be tested without processes or sockets. Input reports are not part of
// ZqUsbBus; this bus gives them out through its own inputReport signal.
#pragma once

#include "VirtualMouseDevice.h"
#include "ZqUsbBus.h"

#include <QList>
#include <cstdint>
#include <map>

class VirtualMouseBus : public ZqUsbBus {
    Q_OBJECT
public:
    struct Transfer {
        std::uint32_t serviceNumber = 0;
        VirtualMouseTransferRecord record;
    };

    explicit VirtualMouseBus(QObject *parent = nullptr);

    // Plugs `device` in (not owned: it must outlive its time on the bus) and emits
    // deviceArrived. Returns its service number, new on every plug-in.
    std::uint32_t plug(VirtualMouseDevice &device);
    // Emits deviceRemoved; false when nothing is plugged in under that number.
    bool unplug(std::uint32_t serviceNumber);
    // Presses a button of a plugged-in device and emits inputReport for each report it sends.
    VirtualMousePress press(std::uint32_t serviceNumber, int buttonIndex);
    VirtualMouseDevice *device(std::uint32_t serviceNumber) const;

    // Every transfer this bus carried, oldest first.
    const QList<Transfer> &transfers() const { return m_transfers; }
    void clearTransfers() { m_transfers.clear(); }
    // Re-enumeration: removal on the next event-loop pass, arrival after this many ms (default 0).
    void setReenumerateDelay(int ms) { m_reenumerateDelayMs = ms; }

    QList<ZqUsbDeviceInfo> devices() const override;
    int controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request) override;
    int openExclusive(std::uint32_t serviceNumber) override;
    int resetDevice(std::uint32_t serviceNumber) override;
    int reenumerateDevice(std::uint32_t serviceNumber) override;

signals:
    void inputReport(std::uint32_t serviceNumber, const QByteArray &report);

private:
    ZqUsbDeviceInfo infoFor(std::uint32_t serviceNumber) const;

    std::map<std::uint32_t, VirtualMouseDevice *> m_plugged; // ordered by service number = plug order
    std::uint32_t m_nextServiceNumber = 0x80000001u;
    QList<Transfer> m_transfers;
    int m_reenumerateDelayMs = 0;
};
