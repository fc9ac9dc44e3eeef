// The requester's list, selection and requests, written once above the buses. The error codes in
// its messages are the bus's: an errno value, or a libusb code (negative) for exclusive open,
// reset and re-enumeration of a hidraw device.
#include "ZqDeviceRequester.h"

#include "ZqUsbBusHidraw.h"
#include "ZqUsbBusVirtual.h"

#include <QLoggingCategory>
#include <QPointer>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Keeps one device list over several buses and sends requests to the device selected from it.
// Listening fills the list from each bus that starts, then follows arrivals and removals through
// signals. The selection is the first listed device with the wanted vendor and product numbers,
// and it is worked out again after each change. List entries and the selection share a handle that
// names the bus and service, so requests go to the bus that holds the device.
Q_LOGGING_CATEGORY(lcOstrixRequester, "ostrix.usb")

namespace {
constexpr const char *listenName = "-[ZqDeviceRequester listenForDevices]";
constexpr const char *addedName = "-[ZqDeviceRequester deviceAdded:]";
constexpr const char *removedName = "-[ZqDeviceRequester deviceRemoved:]";
} // namespace

// Takes no ownership of the buses; they must outlive the requester's use of them or be made its
// children, as shareDeviceReq does.
ZqDeviceRequester::ZqDeviceRequester(QList<ZqUsbBus *> buses, QObject *parent)
    : QObject(parent), m_buses(std::move(buses))
{
}

ZqDeviceRequester::~ZqDeviceRequester() { disconnectBuses(); }

ZqDeviceRequester *ZqDeviceRequester::shareDeviceReq()
{
    // Built on the first call and reused afterwards. The buses become children of the requester,
    // so they are deleted with it.
    static ZqDeviceRequester *shareDevRequester = [] {
        auto *hidraw = new ZqUsbBusHidraw;
        auto *virtualMice = new ZqUsbBusVirtual;
        auto *requester = new ZqDeviceRequester({hidraw, virtualMice});
        hidraw->setParent(requester);
        virtualMice->setParent(requester);
        return requester;
    }();
    return shareDevRequester;
}

bool ZqDeviceRequester::listenDevWithVid(int vid, int Pid)
{
    // The numbers must be set before listening, since they decide which arrival is selected.
    // Selection is held back while the list is filled, hence the explicit call once it is
    // complete.
    m_vendorID = vid;
    m_productID = Pid;
    m_isSingleMode = true;
    const bool listening = listenForDevices();
    if (listening)
        setSelectedDev();
    return listening;
}

bool ZqDeviceRequester::listenForDevices()
{
    m_isFillData = true;
    // Old connections go first; otherwise a second call would list each later arrival twice.
    disconnectBuses();
    m_currDevDic.reset();
    m_deviceArray.emplace();

    bool anyStarted = false;
    for (ZqUsbBus *bus : std::as_const(m_buses)) {
        const int error = bus->startWatching();
        if (error != 0) {
            // The Linux counterpart of a registry that cannot be reached: this bus is left out.
            print("%s(): IOMasterPort() returned %08x\n", listenName, static_cast<unsigned>(error));
            // A bus that failed to start is neither listed nor connected, but the others carry on.
            continue;
        }
        anyStarted = true;
        deviceAdded(bus, bus->devices());

        const QPointer<ZqDeviceRequester> context(this);
        m_busConnections.push_back(connect(bus, &ZqUsbBus::deviceArrived, this,
                                           [context, bus](const ZqUsbDeviceInfo &device) {
                                               staticDeviceAdded(context.data(), bus, {device});
                                           }));
        m_busConnections.push_back(connect(bus, &ZqUsbBus::deviceRemoved, this,
                                           [context, bus](std::uint32_t service) {
                                               staticDeviceRemoved(context.data(), bus, {service});
                                           }));
    }
    m_isFillData = false;
    // One working bus is enough for success, and so is having no buses at all; false means that
    // every bus failed to start.
    return anyStarted || m_buses.isEmpty();
}

void ZqDeviceRequester::deviceAdded(ZqUsbBus *bus, const QList<ZqUsbDeviceInfo> &devices)
{
    if (!m_deviceArray)
        return;
    for (const ZqUsbDeviceInfo &device : devices) {
        print("%s(): device added %u.\n", addedName, device.serviceNumber);
        // A device without a product name is never listed.
        if (device.productName.isNull())
            continue;
        ZqDeviceEntry entry;
        entry.VID = device.vendorId;
        entry.PID = device.productId;
        entry.name = device.productName;
        // Each arrival gets a new handle, and its address serves as the device's identity. A mouse
        // that is unplugged and returns is therefore a different device, even with the same
        // numbers.
        entry.dev = std::make_shared<ZqDeviceHandle>(ZqDeviceHandle{bus, device.serviceNumber});
        entry.service = device.serviceNumber;
        print(" *dev = %p\n", static_cast<void *>(entry.dev.get()));
        m_deviceArray->push_back(std::move(entry));
        if (!m_isFillData)
            setSelectedDev();
    }
}

void ZqDeviceRequester::deviceRemoved(ZqUsbBus *bus, const QList<std::uint32_t> &services)
{
    if (!m_deviceArray)
        return;
    for (const std::uint32_t service : services) {
        print("%s(): device removed %u.\n", removedName, service);
        for (auto it = m_deviceArray->begin(); it != m_deviceArray->end(); ++it) {
            // The bus is compared as well as the service, because two buses may use the same
            // service number. The loop must stop after the erase, which invalidates the iterator.
            if (it->dev->bus == bus && it->service == service) {
                m_deviceArray->erase(it);
                break;
            }
        }
        if (!m_isFillData)
            setSelectedDev();
    }
}

void ZqDeviceRequester::setSelectedDev()
{
    if (!m_deviceArray)
        return;
    // Cleared first, so nothing stays selected when no entry matches. With mice A and B listed in
    // that order A is selected; once A is removed, the same search picks B.
    m_currDevDic.reset();
    for (const ZqDeviceEntry &entry : *m_deviceArray) {
        if (entry.VID == m_vendorID && entry.PID == m_productID) {
            m_currDevDic = entry.dev;
            m_isListenSelected = true;
            return;
        }
    }
}

bool ZqDeviceRequester::isDevOn() const { return m_deviceArray && m_currDevDic; }

bool ZqDeviceRequester::sendDeviceRequest(IOUSBDevRequest *request)
{
    // A missing device and a null request both count as failures with ENODEV, and neither reaches
    // a bus or warns the user.
    if (!isDevOn() || request == nullptr) {
        ++m_failedRequestCount;
        m_lastRequestError = ENODEV;
        return false;
    }
    const int error = m_currDevDic->bus->controlRequest(m_currDevDic->service, *request);
    if (error != 0) {
        ++m_failedRequestCount;
        m_lastRequestError = error;
        print("Request failed,OS reported error code %08x", static_cast<unsigned>(error));
        // The warning appears once per run of failures: fail, fail, success, fail gives two
        // warnings, while the counter reaches three.
        if (!m_toldRequestFailure) {
            m_toldRequestFailure = true; // once until the mouse answers again
            // Negative codes come from libusb and have no errno text, so they are shown with the
            // text for EIO.
            qCWarning(lcOstrixRequester).noquote()
                << QStringLiteral("The mouse did not take a request (%1); settings may not have reached it. "
                                  "If this goes on, unplug the mouse and plug it in again.")
                       .arg(QString::fromLocal8Bit(std::strerror(error > 0 ? error : EIO)));
        }
        return false;
    }
    m_toldRequestFailure = false;
    return true;
}

bool ZqDeviceRequester::resetCurrDevice()
{
    if (!isDevOn())
        return false;
    // Keep the handle: a removal signalled from inside a step must not pull it from under us.
    const std::shared_ptr<ZqDeviceHandle> dev = m_currDevDic;
    // The steps depend on their order: exclusive open, then reset, then re-enumeration. The first
    // failure ends the sequence, and true means that all three succeeded.
    int error = dev->bus->openExclusive(dev->service);
    if (error != 0) {
        print("Exclusive Device open failed,OS reported error code %08x", static_cast<unsigned>(error));
        return false;
    }
    error = dev->bus->resetDevice(dev->service);
    if (error != 0) {
        print("Device reset failed,OS reported error code %08x", static_cast<unsigned>(error));
        return false;
    }
    error = dev->bus->reenumerateDevice(dev->service);
    if (error != 0) {
        print("USBDeviceReEnumerate failed,OS reported error code %08x", static_cast<unsigned>(error));
        return false;
    }
    return true;
}

// Hands out a copy, so callers can keep it while devices come and go. No value means listening was
// never started; an empty list means it was, but nothing is listed.
std::optional<QList<ZqDeviceEntry>> ZqDeviceRequester::deviceArray() const
{
    if (!m_deviceArray)
        return std::nullopt;
    return QList<ZqDeviceEntry>(m_deviceArray->begin(), m_deviceArray->end());
}

std::optional<ZqDeviceEntry> ZqDeviceRequester::currDevDic() const
{
    if (!isDevOn())
        return std::nullopt;
    // The selection holds just the handle, so the full entry with name and numbers is looked up by
    // it.
    for (const ZqDeviceEntry &entry : *m_deviceArray) {
        if (entry.dev == m_currDevDic)
            return entry;
    }
    return std::nullopt;
}

void ZqDeviceRequester::disconnectBuses()
{
    for (const QMetaObject::Connection &connection : m_busConnections)
        disconnect(connection);
    m_busConnections.clear();
}

void ZqDeviceRequester::print(const char *format, ...) const
{
    // Checked before formatting, so disabled diagnostics cost no string work.
    if (!m_isPrintMsg || !lcOstrixRequester().isDebugEnabled())
        return;
    va_list args;
    va_start(args, format);
    const QString line = QString::vasprintf(format, args);
    va_end(args);
    // The logging call ends the line itself, so one trailing newline is cut to avoid blank lines.
    qCDebug(lcOstrixRequester).noquote() << (line.endsWith(QLatin1Char('\n')) ? line.chopped(1) : line);
}

void staticDeviceAdded(ZqDeviceRequester *context, ZqUsbBus *bus, const QList<ZqUsbDeviceInfo> &devices)
{
    // The bus connections pass a guarded pointer, which turns null once the requester is
    // destroyed; the call is then dropped.
    if (context != nullptr)
        context->deviceAdded(bus, devices);
}

void staticDeviceRemoved(ZqDeviceRequester *context, ZqUsbBus *bus, const QList<std::uint32_t> &services)
{
    if (context != nullptr)
        context->deviceRemoved(bus, services);
}
