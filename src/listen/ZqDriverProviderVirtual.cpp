// The DESCRIBE number is new at every plug-in, so it is part of the key: a re-plugged virtual
// mouse is a new instance even when its socket path stays the same.
#include "ZqDriverProviderVirtual.h"

#include "VirtualMouseWire.h"
#include "ZqDriverMessages.h"
#include "ZqDriverReportSourceVirtual.h"
#include "ZqVirtualDeviceLink.h"
#include "com_brafo_driver_OstrixDriver.h"

#include <QDir>

// Finds virtual mice by asking each device socket in the runtime folder to describe itself. scan()
// goes through the folder in name order, sends one request per socket over a link of its own, and
// makes a candidate of each decoded answer; the source is built later from the path alone. A class
// other than the Ostrix driver gets an empty list without the folder being read.
ZqDriverProviderVirtual::ZqDriverProviderVirtual(QString runtimeFolder) : m_folder(std::move(runtimeFolder))
{
}

QList<ZqDriverCandidate> ZqDriverProviderVirtual::scan(const QString &className)
{
    QList<ZqDriverCandidate> candidates;
    if (className != QLatin1String(com_brafo_driver_OstrixDriver::gMetaClass.className))
        return candidates;
    const QDir folder(m_folder);
    // QDir::System is needed because sockets are neither plain files nor folders; without it they
    // would be missing from the list.
    QStringList names = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : std::as_const(names)) {
        if (!name.endsWith(QLatin1String(VirtualMouseWire::deviceSocketSuffix)))
            continue;
        const QString path = folder.filePath(name);
        ZqVirtualDeviceLink link(path);
        QByteArray reply;
        if (link.exchange(VirtualMouseWire::encodeDescribeRequest(), &reply, describeTimeoutMs) != 0)
            continue;
        const auto description = VirtualMouseWire::decodeDescribeReply(reply);
        if (!description)
            continue;
        // The key pads the service number to eight hex digits: path /tmp/a, number 42 and
        // generation 1 give "virtual:/tmp/a#0000002a.1".
        ZqDriverCandidate candidate;
        // The generation changes when a re-enumeration replaced the device's nodes.
        candidate.key = QStringLiteral("virtual:%1#%2.%3")
                            .arg(path)
                            .arg(description->serviceNumber, 8, 16, QLatin1Char('0'))
                            .arg(description->nodeGeneration);
        candidate.properties = {{QStringLiteral("idVendor"), description->vendorId},
                                {QStringLiteral("idProduct"), description->productId},
                                {QStringLiteral("IOServiceNumber"), description->serviceNumber},
                                {QString::fromLatin1(ZqDriverMessage::usbDeviceProperty), path},
                                {QStringLiteral("DEVNAME"), path}};
        candidate.makeSource = [path] { return std::make_unique<ZqDriverReportSourceVirtual>(path); };
        candidates.append(candidate);
    }
    return candidates;
}
