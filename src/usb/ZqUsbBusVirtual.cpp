// Virtual-mouse bus. The device's own DESCRIBE number is its service number, new at every
// plug-in. A re-enumeration keeps the socket and the number but closes the connections and
// gives a new node generation, as a real mouse's rebinding keeps its USB device and replaces its
// hidraw nodes: the closed connection makes the bus describe the instance again, and a new
// generation is announced as the device's removal followed by its arrival.
#include "ZqUsbBusVirtual.h"

#include "VirtualMouseWire.h"
#include "ZqVirtualDeviceLink.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QSet>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

// Keeps a list of plugged-in virtual mice in step with the sockets in a runtime folder and
// forwards USB requests to them. Everything that announces a change goes through rescan(), which
// runs from the folder watch, from a hang-up on an idle connection, from the retry timer and after
// a reconnection made by a request. Requests look a mouse up by its listed number, reconnect if
// its link died, then block for one reply. Each mouse holds both what was last announced and what
// its instance last described; a difference between the two is what rescan() reports.
Q_LOGGING_CATEGORY(lcUsbVirtual, "ostrix.usb")

namespace {
// 25 retries 20 ms apart give a refusing socket about half a second to start listening.
constexpr int refusedRetries = 25;
constexpr int refusedRetryMs = 20;
} // namespace

// One listed instance with its connection. It lives on the heap, so references to it stay valid
// while the list grows, until rescan() erases it.
struct ZqUsbBusVirtual::Mouse {
    explicit Mouse(const QString &path) : link(std::make_unique<ZqVirtualDeviceLink>(path)) {}
    QString path() const { return link->socketPath(); }

    std::unique_ptr<ZqVirtualDeviceLink> link;
    ZqUsbDeviceInfo info;          // as listed
    std::uint32_t described = 0;   // the number the instance gave at its last DESCRIBE
    std::uint32_t generation = 0;  // its node generation as listed
    // Comes from the same DESCRIBE as the number above; rescan() copies both into the listed
    // values when it announces them.
    std::uint32_t describedGeneration = 0;
    // Declared after the link, so destroying a Mouse deletes the notifier before the link closes
    // its descriptor.
    std::unique_ptr<QSocketNotifier> hangUp; // on the kept connection while it is idle

    // Either value can change alone: a new plug-in gives a new number, while a re-enumeration from
    // generation 1 to 2 keeps the number.
    bool changed() const { return described != info.serviceNumber || describedGeneration != generation; }
};

ZqUsbBusVirtual::ZqUsbBusVirtual(QObject *parent)
    : ZqUsbBusVirtual(VirtualMouseWire::defaultRuntimeFolder(), parent)
{
}

ZqUsbBusVirtual::ZqUsbBusVirtual(const QString &runtimeFolder, QObject *parent)
    : ZqUsbBus(parent), m_folder(runtimeFolder)
{
    setObjectName(QStringLiteral("virtual"));
    // Single shot, because each rescan decides anew whether another try is due.
    m_retry.setSingleShot(true);
    m_retry.setInterval(refusedRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &ZqUsbBusVirtual::rescan);
}

// Defaulted here and not in the header, because deleting the list's elements needs the complete
// Mouse type.
ZqUsbBusVirtual::~ZqUsbBusVirtual() = default;

// Can be called again: the watcher is created once and the folder added only if it is not watched
// yet. The watch is set before the first scan, so an instance that appears between the two is
// still noticed.
int ZqUsbBusVirtual::startWatching()
{
    // The folder must exist for the watch to see the first instance appear in it.
    if (!QDir().mkpath(m_folder)) {
        // 0 would tell the caller that watching started, so EACCES stands in when errno holds
        // nothing.
        const int error = errno != 0 ? errno : EACCES;
        qCWarning(lcUsbVirtual) << "Cannot create the virtual-mouse folder" << m_folder << ":" << strerror(error);
        return error;
    }
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (m_watcher == nullptr) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            // Each change of the folder may be a new instance that is not listening yet, so the
            // retries start over.
            m_retriesLeft = refusedRetries;
            rescan();
        });
    }
    if (!m_watcher->directories().contains(m_folder) && !m_watcher->addPath(m_folder)) {
        qCWarning(lcUsbVirtual) << "Cannot watch the virtual-mouse folder" << m_folder;
        return ENOSPC; // inotify's usual reason: the user's watch limit is reached
    }
    m_retriesLeft = refusedRetries;
    rescan();
    return 0;
}

QList<ZqUsbDeviceInfo> ZqUsbBusVirtual::devices() const
{
    QList<ZqUsbDeviceInfo> list;
    for (const auto &mouse : m_mice)
        list.append(mouse->info);
    return list;
}

// Works in two passes: first the listed mice are checked and their paths struck from the set, then
// the paths left over are tried as new instances. The list is updated before a signal goes out, so
// a receiver that calls back sees the new state.
void ZqUsbBusVirtual::rescan()
{
    QSet<QString> present;
    // Qt counts sockets as system files; without QDir::System they would not be listed.
    const QStringList names = QDir(m_folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String(VirtualMouseWire::deviceSocketSuffix)))
            present.insert(QDir(m_folder).filePath(name));
    }

    bool refused = false;
    for (auto it = m_mice.begin(); it != m_mice.end();) {
        Mouse &mouse = **it;
        bool gone = !present.contains(mouse.path());
        // A socket file may outlast its connection, so a dead link gets one reconnection; if that
        // fails, the mouse counts as unplugged.
        if (!gone && !mouse.link->isAlive())
            gone = reconnect(mouse) != 0;
        if (gone) {
            // Not taken for a new instance below: it is the one going away.
            present.remove(mouse.path());
            const std::uint32_t service = mouse.info.serviceNumber;
            it = m_mice.erase(it);
            emit deviceRemoved(service);
            continue;
        }
        // The difference may come from the reconnection above or from an earlier one in
        // exchange(), which leaves the announcement to this place.
        if (mouse.changed()) {
            // Plugged again or re-enumerated while nobody looked: the old device went, a new one
            // (or the same one with new nodes) came.
            const std::uint32_t old = mouse.info.serviceNumber;
            mouse.info.serviceNumber = mouse.described;
            mouse.generation = mouse.describedGeneration;
            emit deviceRemoved(old);
            emit deviceArrived(mouse.info);
        }
        watchLink(mouse);
        present.remove(mouse.path());
        ++it;
    }

    QStringList fresh(present.begin(), present.end());
    // A QSet has no fixed order; sorting makes instances found in the same scan arrive by path.
    fresh.sort();
    for (const QString &path : std::as_const(fresh)) {
        auto mouse = std::make_unique<Mouse>(path);
        const int error = reconnect(*mouse);
        // The file exists but nobody accepts on it yet, so it is worth another try, unlike the
        // errors below.
        if (error == ECONNREFUSED) {
            refused = true;
            continue;
        }
        if (error == ENOENT)
            continue; // removed since the folder was read
        if (error != 0) {
            qCWarning(lcUsbVirtual) << "Virtual mouse at" << path << "does not answer:" << strerror(error);
            continue;
        }
        // The service number is the key for every lookup, so a second instance giving a listed
        // number is not added.
        if (find(mouse->described) != nullptr)
            continue;
        mouse->info.serviceNumber = mouse->described;
        mouse->info.devicePath = path;
        mouse->generation = mouse->describedGeneration;
        watchLink(*mouse);
        // Copied because the pointer is moved into the list before the signal is emitted.
        const ZqUsbDeviceInfo info = mouse->info;
        m_mice.push_back(std::move(mouse));
        emit deviceArrived(info);
    }
    // The count only goes down on scans that met a refusal, so other scans use up no retries.
    if (refused && m_retriesLeft-- > 0)
        m_retry.start();
}

void ZqUsbBusVirtual::watchLink(Mouse &mouse)
{
    const int fd = mouse.link->descriptor();
    // A disabled notifier is replaced even when the new connection was given the same descriptor
    // number.
    if (mouse.hangUp && int(mouse.hangUp->socket()) == fd && mouse.hangUp->isEnabled())
        return;
    mouse.hangUp.reset();
    if (fd < 0)
        return;
    mouse.hangUp = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(mouse.hangUp.get(), &QSocketNotifier::activated, this, [this, &mouse] {
        // Hung-up descriptors stay readable, so an enabled notifier would fire again and again.
        // The rescan is deferred because it may delete this notifier while its signal is still
        // being delivered.
        mouse.hangUp->setEnabled(false); // the rescan reconnects and watches the new connection
        QTimer::singleShot(0, this, &ZqUsbBusVirtual::rescan);
    });
}

// Compares the listed number, not the last described one, so a caller's old number works until
// rescan() announces the change.
ZqUsbBusVirtual::Mouse *ZqUsbBusVirtual::find(std::uint32_t serviceNumber) const
{
    for (const auto &mouse : m_mice) {
        if (mouse->info.serviceNumber == serviceNumber)
            return mouse.get();
    }
    return nullptr;
}

// Refreshes what the instance says about itself but leaves the listed number and generation alone,
// so that changed() can see the difference.
int ZqUsbBusVirtual::describe(Mouse &mouse)
{
    QByteArray reply;
    const int error = mouse.link->exchange(VirtualMouseWire::encodeDescribeRequest(), &reply, requestTimeoutMs);
    if (error != 0)
        return error;
    const std::optional<VirtualMouseWire::DeviceDescription> description = VirtualMouseWire::decodeDescribeReply(reply);
    if (!description) {
        mouse.link->close();
        return EPROTO;
    }
    mouse.described = description->serviceNumber;
    mouse.describedGeneration = description->nodeGeneration;
    mouse.info.vendorId = description->vendorId;
    mouse.info.productId = description->productId;
    mouse.info.productName = description->productName;
    return 0;
}

// Asks for a description even if the link was still connected, since a new connection may lead to
// a different plug-in under the same path.
int ZqUsbBusVirtual::reconnect(Mouse &mouse)
{
    const int error = mouse.link->ensureConnected();
    return error != 0 ? error : describe(mouse);
}

int ZqUsbBusVirtual::exchange(Mouse &mouse, const QByteArray &payload, QByteArray *reply)
{
    if (!mouse.link->isAlive()) {
        if (const int error = reconnect(mouse); error != 0)
            return error;
        // Deferred, because a rescan run here could erase the Mouse this call and its caller are
        // still using.
        if (mouse.changed())
            QTimer::singleShot(0, this, &ZqUsbBusVirtual::rescan); // report the new plug-in
    }
    const int error = mouse.link->exchange(payload, reply, requestTimeoutMs);
    // The exchange may have replaced or closed the connection; the notifier has to follow it or
    // go.
    watchLink(mouse);
    return error;
}

// Nonzero results come from several layers: the lookup and argument checks, the link's errno,
// EPROTO for an undecodable reply, and the instance's own status. The request's wLenDone is
// written only on success.
int ZqUsbBusVirtual::controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request)
{
    Mouse *mouse = find(serviceNumber);
    if (mouse == nullptr)
        return ENODEV;
    if (request.wLength > 0 && request.pData == nullptr)
        return EINVAL;
    VirtualMouseWire::ControlRequest control;
    control.bmRequestType = request.bmRequestType;
    control.bRequest = request.bRequest;
    control.wValue = request.wValue;
    control.wIndex = request.wIndex;
    control.wLength = request.wLength;
    if (control.isSet())
        control.data = QByteArray(static_cast<const char *>(request.pData), request.wLength);

    QByteArray payload;
    if (const int error = exchange(*mouse, VirtualMouseWire::encodeControlRequest(control), &payload); error != 0)
        return error;
    const std::optional<VirtualMouseWire::ControlReply> reply = VirtualMouseWire::decodeControlReply(payload);
    if (!reply) {
        mouse->link->close();
        watchLink(*mouse);
        return EPROTO;
    }
    if (reply->status != 0)
        return reply->status;
    if (control.isSet()) {
        request.wLenDone = request.wLength;
    } else {
        // The caller's buffer holds wLength bytes, so the smaller size wins: with wLength 64, a
        // reply of 20 bytes copies 20 and one of 80 copies 64.
        const auto count = static_cast<std::size_t>(std::min<qsizetype>(reply->data.size(), request.wLength));
        if (count > 0)
            std::memcpy(request.pData, reply->data.constData(), count);
        request.wLenDone = static_cast<std::uint32_t>(count);
    }
    return 0;
}

int ZqUsbBusVirtual::openExclusive(std::uint32_t serviceNumber)
{
    Mouse *mouse = find(serviceNumber);
    if (mouse == nullptr)
        return ENODEV;
    return mouse->link->isAlive() ? 0 : reconnect(*mouse);
}

int ZqUsbBusVirtual::resetDevice(std::uint32_t serviceNumber)
{
    return reset(serviceNumber, int(VirtualMouseWire::ResetKind::BusReset));
}

int ZqUsbBusVirtual::reenumerateDevice(std::uint32_t serviceNumber)
{
    return reset(serviceNumber, int(VirtualMouseWire::ResetKind::Reenumerate));
}

// Shared by both kinds of reset; the int carries a ResetKind, so the header needs no wire types.
// The instance's status byte becomes the result, 0 meaning done.
int ZqUsbBusVirtual::reset(std::uint32_t serviceNumber, int kind)
{
    Mouse *mouse = find(serviceNumber);
    if (mouse == nullptr)
        return ENODEV;
    QByteArray payload;
    const auto resetKind = static_cast<VirtualMouseWire::ResetKind>(kind);
    if (const int error = exchange(*mouse, VirtualMouseWire::encodeResetRequest(resetKind), &payload); error != 0)
        return error;
    const std::optional<std::uint8_t> status = VirtualMouseWire::decodeStatusReply(payload);
    if (!status) {
        mouse->link->close();
        watchLink(*mouse);
        return EPROTO;
    }
    return *status;
}
