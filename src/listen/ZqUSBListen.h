// The driver-event listener: follows the mouse's arrivals on the USB buses, registers on its
// report forwarder instances and hands every forwarded report and every removal to one handler,
// all on the thread that runs the event loop. The handler decides what the reports mean.
// The handler knows one mouse: the first of the mice present (in order of arrival) is the
// selected one; reports of other mice of the same type are dropped and their removal is not the
// selected mouse's. When the selected mouse leaves, the next one present is announced.
#pragma once

#include "ZqUsbBus.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QTimer;
class ZqDriverRegistry;
class ZqUSBDealwithObj;
class com_brafo_driver_OstrixDriver;

// One arrived mouse and the forwarder instances it is registered on.
struct ListenDeviceRecord {
    struct Registration {
        QPointer<com_brafo_driver_OstrixDriver> driver;
        std::uint64_t id = 0;
    };
    std::vector<Registration> notifications; // the first instance, and the last when it differs
    ZqUsbBus *bus = nullptr;
    std::uint32_t service = 0;               // the device on its bus
    QString devicePath;                      // where it sits; its instances carry the same
    QString deviceName;
    std::uint32_t locationID = 0;
    int driverSearchesLeft = 0;              // retries while the forwarder has not appeared yet
    bool announced = false;                  // the handler was told of it (it is the selected mouse)
};

class ZqUSBListen : public QObject {
    Q_OBJECT
public:
    // A forwarder that is not there at arrival is searched again this often, this many times
    // (hidraw nodes of one device appear one after the other).
    static constexpr int driverSearchIntervalMs = 250;
    static constexpr int driverSearches = 8;

    static ZqUSBListen *shareUsbListen();
    explicit ZqUSBListen(QObject *parent = nullptr);
    ~ZqUSBListen() override;

    ZqUSBDealwithObj *selDealMessage() const { return m_selDealMessage; }
    void setSelDealMessage(ZqUSBDealwithObj *value) { m_selDealMessage = value; }
    int vendorID() const { return m_vendorID; }
    void setVendorID(int value) { m_vendorID = value; }
    int productID() const { return m_productID; }
    void setProductID(int value) { m_productID = value; }
    QString driverIdentify() const { return m_driverIdentify; }
    void setDriverIdentify(const QString &value) { m_driverIdentify = value; }
    QString printName() const { return m_printName; }
    void setPrintName(const QString &value) { m_printName = value; }
    bool isPrintMsg() const { return m_isPrintMsg; }
    void setIsPrintMsg(bool value) { m_isPrintMsg = value; }

    QByteArray getDriverIdentifyStr() const { return m_driverIdentify.toUtf8(); }

    // Set-up, then the event loop for the rest of the program; false when set-up failed.
    bool startListen();
    // The set-up alone (arrival watch, initial scan, the handler's didEndInit); tests and
    // startListen use it.
    bool setUpListen();

    // Where arrivals and instances come from: the requester's buses and the process's registry
    // unless set before setUpListen.
    void setBuses(const QList<ZqUsbBus *> &buses) { m_buses = buses; }
    void setDriverRegistry(ZqDriverRegistry *registry) { m_registry = registry; }
    ZqDriverRegistry *driverRegistry() const { return m_registry; }

    const std::vector<std::unique_ptr<ListenDeviceRecord>> &records() const { return m_records; }
    bool isFirstDevOn() const { return m_isFirstDevOn; }

    // Diagnostic lines (only with isPrintMsg), in the debug category: shown with OSTRIX_DEBUG=1.
    void print(const char *format, ...) const __attribute__((format(printf, 2, 3)));

    // How long a removal waits for the mouse to come back before the user is told it went away:
    // a re-enumeration or a driver rebinding is no news.
    static constexpr int goneNoticeDelayMs = 3000;

private:
    friend void DeviceAdded(ZqUSBListen *listen, ZqUsbBus *bus, const QList<ZqUsbDeviceInfo> &iterator);
    friend void DeviceNotification(ZqUSBListen *listen, ListenDeviceRecord *record,
                                   com_brafo_driver_OstrixDriver *service, std::uint32_t messageType,
                                   const void *messageArgument, std::size_t argumentSize);
    friend void ListenBusRemoval(ZqUSBListen *listen, ZqUsbBus *bus, std::uint32_t service);

    bool registerDrivers(ListenDeviceRecord *record);
    void searchDriversLater(ListenDeviceRecord *record);
    void releaseRecord(ListenDeviceRecord *record);
    // The record's device went away: released, and the handler told when it was the selected one.
    void removeRecord(ListenDeviceRecord *record);
    bool isSelected(const ListenDeviceRecord *record) const;
    void announce(ListenDeviceRecord *record);
    void noticeArrival(const ListenDeviceRecord *record);
    void noticeRemoval();

    ZqUSBDealwithObj *m_selDealMessage = nullptr;
    int m_vendorID = 0;
    int m_productID = 0;
    QString m_driverIdentify;
    QString m_printName = QStringLiteral("ZqDaemon");
    bool m_isPrintMsg = true;
    QList<ZqUsbBus *> m_buses;
    bool m_busesGiven = false;
    ZqDriverRegistry *m_registry = nullptr;
    std::vector<std::unique_ptr<ListenDeviceRecord>> m_records;
    bool m_isFirstDevOn = false;
    QTimer *m_goneNotice = nullptr;
    bool m_toldPresent = false;
};

// The callbacks: arrival of USB devices on a bus, a message of a forwarder instance, and the
// searches for instances of the driver class.
void DeviceAdded(ZqUSBListen *listen, ZqUsbBus *bus, const QList<ZqUsbDeviceInfo> &iterator);
void DeviceNotification(ZqUSBListen *listen, ListenDeviceRecord *record, com_brafo_driver_OstrixDriver *service,
                        std::uint32_t messageType, const void *messageArgument, std::size_t argumentSize);
// A bus saw the device go; matters only for a device no forwarder instance speaks for.
void ListenBusRemoval(ZqUSBListen *listen, ZqUsbBus *bus, std::uint32_t service);
// All instances of the listener's driver class; 0 or the not-found code (then `existing` is empty).
int FindDevices(ZqUSBListen *listen, QList<com_brafo_driver_OstrixDriver *> *existing);
// The first (or last) instance carrying the listener's vendor and product numbers, or null. With
// a record: only instances of that record's device that no other record is registered on.
com_brafo_driver_OstrixDriver *FindMyDriver(ZqUSBListen *listen, bool lastMatch,
                                            const ListenDeviceRecord *forRecord = nullptr);
// SIGINT and SIGTERM: the process ends at once with status 0.
void SignalHandler(int sigraised);
