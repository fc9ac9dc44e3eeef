// The process's way to the mouse: a list of every named USB device on its buses, kept up to date
// on the Qt event loop, the selection of the first one with the wanted vendor and product numbers,
// and control requests, reset and re-enumeration of that one. Knows nothing of the commands sent.
#pragma once

#include "ZqUsbBus.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// One listed device. `dev` is the handle requests go through: the bus and the device's number
// on it ("service" identifies the device on that bus, so a removal finds its entry).
struct ZqDeviceHandle {
    ZqUsbBus *bus = nullptr;
    std::uint32_t service = 0;
};

struct ZqDeviceEntry {
    int VID = 0;
    int PID = 0;
    QString name;
    std::shared_ptr<ZqDeviceHandle> dev;
    std::uint32_t service = 0;
};

class ZqDeviceRequester : public QObject {
    Q_OBJECT
public:
    // A requester over the given buses, searched in this order; it does not own them.
    explicit ZqDeviceRequester(QList<ZqUsbBus *> buses, QObject *parent = nullptr);
    ~ZqDeviceRequester() override;

    // The process's requester over the hidraw bus and the virtual-mouse bus, created on first use
    // and kept for the life of the process.
    static ZqDeviceRequester *shareDeviceReq();

    // Stores the numbers, lists the devices and selects the mouse; the result is listenForDevices'.
    bool listenDevWithVid(int vid, int Pid);
    // Builds a new device list from every bus and follows their arrivals and removals. A bus that
    // cannot start watching is reported and left out; NO when no bus could start.
    bool listenForDevices();
    void deviceAdded(ZqUsbBus *bus, const QList<ZqUsbDeviceInfo> &devices);
    void deviceRemoved(ZqUsbBus *bus, const QList<std::uint32_t> &services);
    void setSelectedDev();

    bool isDevOn() const;
    // Sends the request to the selected device and waits for it; the record's buffer receives the
    // data of a device-to-host request. NO without a selected device or on a bus error.
    bool sendDeviceRequest(IOUSBDevRequest *request);
    // Exclusive open, bus reset, re-enumeration, stopping at the first failure.
    bool resetCurrDevice();

    // Requests that failed so far (no device, or a bus error) and the last bus error code, so a
    // caller that sends many requests without checking each can still tell whether all arrived.
    std::uint64_t failedRequestCount() const { return m_failedRequestCount; }
    int lastRequestError() const { return m_lastRequestError; }

    // The listed devices in order of discovery; nullopt before the first listing.
    std::optional<QList<ZqDeviceEntry>> deviceArray() const;
    // The selected entry, or nullopt.
    std::optional<ZqDeviceEntry> currDevDic() const;
    // The buses the requester searches, in order.
    QList<ZqUsbBus *> buses() const { return m_buses; }

    int vendorID() const { return m_vendorID; }
    void setVendorID(int value) { m_vendorID = value; }
    int productID() const { return m_productID; }
    void setProductID(int value) { m_productID = value; }
    bool isSingleMode() const { return m_isSingleMode; }
    void setIsSingleMode(bool value) { m_isSingleMode = value; }
    bool isListenSelected() const { return m_isListenSelected; }
    void setIsListenSelected(bool value) { m_isListenSelected = value; }
    bool isPrintMsg() const { return m_isPrintMsg; }
    void setIsPrintMsg(bool value) { m_isPrintMsg = value; }
    QString printName() const { return m_printName; }
    void setPrintName(const QString &value) { m_printName = value; }

private:
    void disconnectBuses();
    void print(const char *format, ...) const __attribute__((format(printf, 2, 3)));

    QList<ZqUsbBus *> m_buses;
    std::optional<std::vector<ZqDeviceEntry>> m_deviceArray;
    std::vector<QMetaObject::Connection> m_busConnections;
    int m_vendorID = 0;
    int m_productID = 0;
    bool m_isSingleMode = false;
    std::shared_ptr<ZqDeviceHandle> m_currDevDic; // stays listed in m_deviceArray
    bool m_isFillData = false;
    bool m_isListenSelected = false;
    bool m_isPrintMsg = false;
    std::uint64_t m_failedRequestCount = 0;
    int m_lastRequestError = 0;
    QString m_printName = QStringLiteral("");
    bool m_toldRequestFailure = false;
};

// The plain functions the buses' notifications reach; an absent requester means nothing to do.
void staticDeviceAdded(ZqDeviceRequester *context, ZqUsbBus *bus, const QList<ZqUsbDeviceInfo> &devices);
void staticDeviceRemoved(ZqDeviceRequester *context, ZqUsbBus *bus, const QList<std::uint32_t> &services);
