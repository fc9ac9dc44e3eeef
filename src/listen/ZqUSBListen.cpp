// Set-up, arrival, driver search and driver messages. Each mouse is registered on its own
// instances only (the first and the last of its device; once when they are the same), so a report
// reaches the handler once, and only the selected mouse's reports reach it. A device leaves at the
// first of its bus's removal and its instance's service-was-closed message; a re-enumeration is
// such a removal followed by an arrival, which registers on the new instances.
#include "ZqUSBListen.h"

#include "ZqDeviceRequester.h"
#include "ZqDriverMessages.h"
#include "ZqDriverRegistry.h"
#include "ZqUSBDealwithObj.h"
#include "com_brafo_driver_OstrixDriver.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Follows mice of one vendor and product and passes the selected one's reports to
// m_selDealMessage. setUpListen() starts the buses; each arrival becomes a record in m_records,
// registerDrivers() ties it to driver instances, and their messages come back through
// DeviceNotification(). If no instance is found, a timer repeats the search. Bus removal and
// instance closure both end in removeRecord(), which tells the handler and promotes the next
// mouse. The front of m_records is the selected mouse, so the order of that list decides whose
// reports count.
Q_LOGGING_CATEGORY(lcOstrixListen, "ostrix.usb")

ZqUSBListen *ZqUSBListen::shareUsbListen()
{
    // The object is never deleted, so its destructor does not run at process exit, when objects it
    // uses may be gone already.
    static auto *listen = new ZqUSBListen;
    return listen;
}

ZqUSBListen::ZqUSBListen(QObject *parent) : QObject(parent) {}

ZqUSBListen::~ZqUSBListen()
{
    // The registered callbacks hold this object and the record as raw pointers, so they are
    // withdrawn before either goes.
    for (const auto &record : m_records)
        releaseRecord(record.get());
}

void ZqUSBListen::print(const char *format, ...) const
{
    if (!m_isPrintMsg || !lcOstrixListen().isDebugEnabled())
        return;
    va_list arguments;
    va_start(arguments, format);
    const QString line = QString::vasprintf(format, arguments);
    va_end(arguments);
    qCDebug(lcOstrixListen).noquote() << (line.endsWith(QLatin1Char('\n')) ? line.chopped(1) : line);
}

bool ZqUSBListen::isSelected(const ListenDeviceRecord *record) const
{
    // The oldest record is the selected one; a record not yet pushed into m_records is never
    // selected.
    return !m_records.empty() && m_records.front().get() == record;
}

void ZqUSBListen::announce(ListenDeviceRecord *record)
{
    // The mark lets removeRecord() tell the handler of a removal only for a mouse whose arrival
    // was announced.
    record->announced = true;
    noticeArrival(record);
    if (m_selDealMessage != nullptr)
        m_selDealMessage->andDevPro();
}

void ZqUSBListen::noticeArrival(const ListenDeviceRecord *record)
{
    // A running timer means the removal has not been logged yet. Stopping it leaves m_toldPresent
    // true, so neither the loss nor the return is logged.
    if (m_goneNotice != nullptr && m_goneNotice->isActive()) {
        m_goneNotice->stop(); // back after a re-enumeration: nothing to tell
        return;
    }
    if (m_toldPresent)
        return;
    m_toldPresent = true;
    qCInfo(lcOstrixListen).noquote() << QStringLiteral("The mouse \"%1\" is connected.").arg(record->deviceName);
}

void ZqUSBListen::noticeRemoval()
{
    if (m_goneNotice == nullptr) {
        m_goneNotice = new QTimer(this);
        m_goneNotice->setSingleShot(true);
        m_goneNotice->setInterval(goneNoticeDelayMs);
        connect(m_goneNotice, &QTimer::timeout, this, [this] {
            m_toldPresent = false;
            qCInfo(lcOstrixListen).noquote() << "The mouse was disconnected.";
        });
    }
    // A removal is logged only when an arrival was, and start() on a running timer begins the
    // delay anew.
    if (m_toldPresent)
        m_goneNotice->start();
}

void SignalHandler(int)
{
    // Only async-signal-safe calls here: nothing of the handler runs.
    _exit(0);
}

bool ZqUSBListen::setUpListen()
{
    m_isFirstDevOn = false;
    struct sigaction action {};
    action.sa_handler = SignalHandler;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGINT, &action, nullptr) != 0 || sigaction(SIGTERM, &action, nullptr) != 0)
        print("Could not establish new signal handler");

    if (m_buses.isEmpty())
        m_buses = ZqDeviceRequester::shareDeviceReq()->buses();
    if (m_registry == nullptr)
        m_registry = ZqDriverRegistry::shareRegistry();

    // The buses stand for the registry port: without any, nothing can ever arrive.
    QList<ZqUsbBus *> watching;
    int lastError = 0;
    // One bus that fails does not stop the others; lastError is reported only when not a single
    // bus started.
    for (ZqUsbBus *bus : std::as_const(m_buses)) {
        const int error = bus->startWatching();
        if (error == 0)
            watching.append(bus);
        else
            lastError = error;
    }
    if (watching.isEmpty()) {
        print("ERR: Couldn't create a master IOKit Port(%08x)\n", static_cast<unsigned>(lastError));
        return false;
    }

    // Connected before the present devices are listed below, so that a device plugged in from here
    // on is not missed.
    for (ZqUsbBus *bus : std::as_const(watching)) {
        connect(bus, &ZqUsbBus::deviceArrived, this,
                [this, bus](const ZqUsbDeviceInfo &device) { DeviceAdded(this, bus, {device}); });
        connect(bus, &ZqUsbBus::deviceRemoved, this,
                [this, bus](std::uint32_t service) { ListenBusRemoval(this, bus, service); });
    }
    // What is plugged in already; later arrivals come through the signals.
    for (ZqUsbBus *bus : std::as_const(watching))
        DeviceAdded(this, bus, bus->devices());

    print("Starting run loop.\n");
    if (m_isFirstDevOn && m_selDealMessage != nullptr)
        m_selDealMessage->andDevPro();
    // Runs after the devices already present have been handled, and also when there are none.
    if (m_selDealMessage != nullptr)
        m_selDealMessage->didEndInit();
    return true;
}

bool ZqUSBListen::startListen()
{
    if (!setUpListen())
        return false;
    QCoreApplication::exec();
    return true;
}

void DeviceAdded(ZqUSBListen *listen, ZqUsbBus *bus, const QList<ZqUsbDeviceInfo> &iterator)
{
    for (const ZqUsbDeviceInfo &device : iterator) {
        // The matching: only the mouse's vendor and product numbers.
        if (device.vendorId != listen->vendorID() || device.productId != listen->productID())
            continue;
        listen->print("Device 0x%08x added.\n", device.serviceNumber);
        // Each record is allocated on its own, so the raw pointers that callbacks and timers hold
        // stay valid when m_records grows.
        auto owned = std::make_unique<ListenDeviceRecord>();
        ListenDeviceRecord *record = owned.get();
        record->bus = bus;
        record->service = device.serviceNumber;
        record->devicePath = device.devicePath;
        record->deviceName = device.productName.isNull() ? QStringLiteral("") : device.productName;
        listen->print("%s\n", record->deviceName.toUtf8().constData());
        record->locationID = device.serviceNumber;
        listen->print("Location ID: 0x%lx\n", static_cast<unsigned long>(record->locationID));

        // Registered before it is listed: the search may end replaced instances of this very
        // device, whose removal must reach the handler before this arrival does.
        const bool registered = listen->registerDrivers(record);
        listen->m_records.push_back(std::move(owned));
        // isSelected() looks at the front of the list, so the record must be in it by now. If the
        // list was empty before, this mouse is at the front; otherwise an earlier one stays
        // selected.
        if (listen->isSelected(record)) {
            listen->announce(record);
            listen->m_isFirstDevOn = true;
        } else {
            listen->print("Another mouse of the same type (0x%08x) is present; its reports are ignored.\n",
                          device.serviceNumber);
        }
        if (!registered) {
            listen->print("IOServiceAddInterestNotification returned 0x%08x\n",
                          static_cast<unsigned>(ZqDriverMessage::returnNotFound));
            listen->searchDriversLater(record);
        }
    }
}

bool ZqUSBListen::registerDrivers(ListenDeviceRecord *record)
{
    com_brafo_driver_OstrixDriver *first = FindMyDriver(this, false, record);
    com_brafo_driver_OstrixDriver *last = FindMyDriver(this, true, record);
    std::vector<com_brafo_driver_OstrixDriver *> drivers;
    if (first != nullptr)
        drivers.push_back(first);
    if (last != nullptr && last != first)
        drivers.push_back(last);
    for (com_brafo_driver_OstrixDriver *driver : drivers) {
        const std::uint64_t id = driver->addInterest(
            [this, record, driver](std::uint32_t type, const void *argument, std::size_t size) {
                DeviceNotification(this, record, driver, type, argument, size);
            });
        // An id of 0 is taken as no registration. The others are kept for releaseRecord() to undo
        // and for FindMyDriver() to see the instance as claimed.
        if (id != 0)
            record->notifications.push_back({driver, id});
    }
    return !record->notifications.empty();
}

void ZqUSBListen::searchDriversLater(ListenDeviceRecord *record)
{
    record->driverSearchesLeft = driverSearches;
    auto *timer = new QTimer(this);
    timer->setInterval(driverSearchIntervalMs);
    connect(timer, &QTimer::timeout, this, [this, record, timer] {
        // The record may have been destroyed since the last tick, so its address is looked up in
        // the list before it is read.
        const bool known = std::any_of(m_records.begin(), m_records.end(),
                                       [record](const auto &owned) { return owned.get() == record; });
        if (!known) { // the device left before its forwarder appeared
            timer->deleteLater();
            return;
        }
        if (registerDrivers(record)) {
            print("Found the report forwarder of device 0x%08x.\n", record->service);
            timer->deleteLater();
            return;
        }
        // Counts failed searches: with 1 left, this one brings it to 0, the warning is logged and
        // the timer ends. The record stays listed, so the mouse still counts as present.
        if (--record->driverSearchesLeft <= 0) {
            qCWarning(lcOstrixListen).noquote()
                << QStringLiteral("The mouse \"%1\" is present but none of its button reports can be read: "
                                  "install the Ostrix udev rule, then unplug the mouse and plug it in again.")
                       .arg(record->deviceName);
            timer->deleteLater();
        }
    });
    timer->start();
}

void ZqUSBListen::releaseRecord(ListenDeviceRecord *record)
{
    for (const auto &registration : record->notifications) {
        if (registration.driver)
            registration.driver->removeInterest(registration.id);
    }
    record->notifications.clear();
}

void ZqUSBListen::removeRecord(ListenDeviceRecord *record)
{
    // Both answers are taken before the erase, which destroys the record and may move another to
    // the front.
    const bool wasSelected = isSelected(record);
    const bool wasAnnounced = record->announced;
    releaseRecord(record);
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [record](const auto &owned) { return owned.get() == record; }),
                    m_records.end());
    if (!wasSelected)
        return; // another mouse of the same type: the selected one carries on
    // A handler that already counts the mouse as gone gets no further removal, and no
    // disconnection notice is started.
    if (wasAnnounced && m_selDealMessage != nullptr && m_selDealMessage->isOnDev()) {
        m_selDealMessage->removeDevPro();
        noticeRemoval();
    }
    // With mice A and B, losing A runs removeDevPro() and then andDevPro() for B. noticeArrival()
    // stops the timer that noticeRemoval() has just started, so no disconnection is logged.
    if (!m_records.empty() && !m_records.front()->announced)
        announce(m_records.front().get()); // the next mouse present takes over
}

void DeviceNotification(ZqUSBListen *listen, ListenDeviceRecord *record, com_brafo_driver_OstrixDriver *service,
                        std::uint32_t messageType, const void *messageArgument, std::size_t argumentSize)
{
    listen->print("Device MessageType 0x%08x\n", messageType);
    ZqUSBDealwithObj *handler = listen->selDealMessage();
    const bool onDev = handler != nullptr && handler->isOnDev();
    if (messageType == ZqDriverMessage::serviceWasClosed) {
        listen->print("Device 0x%08x removed (report forwarder on %s).\n", record->service,
                      service->sourceName().toLocal8Bit().constData());
        listen->print("%s\n", record->deviceName.toUtf8().constData());
        listen->print("It was at location: 0x%lx\n", static_cast<unsigned long>(record->locationID));
        // This destroys the record, so nothing after it may use the pointer; hence the immediate
        // return.
        listen->removeRecord(record);
        return;
    }
    // Any other message type is taken as a report, and is dropped unless the handler has the mouse
    // present and this record is selected.
    if (!onDev || !listen->isSelected(record))
        return;
    // Zeroed, then filled with at most its own size: a 3-byte argument leaves the remaining bytes
    // 0 and an overlong one is cut. The print below reads bytes 0 to 7, so reportArgumentSize must
    // be at least 8.
    std::uint8_t bytes[ZqDriverMessage::reportArgumentSize] = {};
    if (messageArgument != nullptr)
        std::memcpy(bytes, messageArgument, std::min<std::size_t>(argumentSize, sizeof bytes));
    handler->dealWithMsg(bytes);
    listen->print("%s Daemon: %x %x %x %x %x %x %x %x\n", listen->printName().toUtf8().constData(), bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
}

void ListenBusRemoval(ZqUSBListen *listen, ZqUsbBus *bus, std::uint32_t service)
{
    auto &records = listen->m_records;
    // Both bus and service must match, so an equal service number on another bus does not remove
    // the wrong mouse.
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const auto &owned) { return owned->bus == bus && owned->service == service; });
    if (it == records.end())
        return; // its forwarder instance reported the removal already
    listen->print("Device 0x%08x removed.\n", service);
    listen->removeRecord(it->get());
}

int FindDevices(ZqUSBListen *listen, QList<com_brafo_driver_OstrixDriver *> *existing)
{
    // Cleared first, so without a registry the list is empty and the result is returnNotFound.
    existing->clear();
    if (listen->driverRegistry() != nullptr)
        *existing = listen->driverRegistry()->matchingServices(listen->driverIdentify());
    if (existing->isEmpty()) {
        listen->print("No matching HID class devices found.\n");
        return ZqDriverMessage::returnNotFound;
    }
    return ZqDriverMessage::returnSuccess;
}

com_brafo_driver_OstrixDriver *FindMyDriver(ZqUSBListen *listen, bool lastMatch, const ListenDeviceRecord *forRecord)
{
    QList<com_brafo_driver_OstrixDriver *> instances;
    FindDevices(listen, &instances);
    const QString usbDevice = QString::fromLatin1(ZqDriverMessage::usbDeviceProperty);
    // Keeps two mice of the same type apart: an instance on which another record is registered is
    // not offered again, which matters when the paths cannot be compared.
    const auto claimedByOther = [&](com_brafo_driver_OstrixDriver *instance) {
        for (const auto &other : listen->records()) {
            if (other.get() == forRecord)
                continue;
            for (const auto &registration : other->notifications) {
                if (registration.driver == instance)
                    return true;
            }
        }
        return false;
    };
    com_brafo_driver_OstrixDriver *match = nullptr;
    for (com_brafo_driver_OstrixDriver *instance : std::as_const(instances)) {
        const QVariantMap properties = instance->registryProperties();
        if (!properties.contains(QStringLiteral("idVendor")) || !properties.contains(QStringLiteral("idProduct")))
            continue;
        if (properties.value(QStringLiteral("idVendor")).toLongLong() != listen->vendorID()
            || properties.value(QStringLiteral("idProduct")).toLongLong() != listen->productID())
            continue;
        if (forRecord != nullptr) {
            const QString where = properties.value(usbDevice).toString();
            // The paths rule an instance out only when both are known; an empty one on either side
            // leaves the match open.
            if (!where.isEmpty() && !forRecord->devicePath.isEmpty() && where != forRecord->devicePath)
                continue;
            if (claimedByOther(instance))
                continue;
        }
        // With matches D1 and D2 in list order, lastMatch false stops at D1 and true runs on to
        // D2; a single match answers both. Without a match the result stays null.
        match = instance;
        if (!lastMatch)
            break;
    }
    return match;
}
