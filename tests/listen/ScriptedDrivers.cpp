/*
 * Keeps forwarder instances by key and bus devices in a list, both changed by hand from a test.
 * scan() turns each listed instance into a candidate whose makeSource hands over the very source
 * add() returned, so what the test feeds reaches whoever took it. Adding or withdrawing an
 * instance signals nothing and shows only at the next scan, while unplug() and an announced plug()
 * emit at once.
 */
#include "ScriptedDrivers.h"

ScriptedReportSource *ScriptedProvider::add(const QString &key, int vid, int pid, const QString &usbDevice)
{
    auto *source = new ScriptedReportSource;
    m_listed[key] = {vid, pid, usbDevice, source, false};
    return source;
}

ScriptedReportSource *ScriptedProvider::source(const QString &key) const
{
    const auto it = m_listed.find(key);
    return it == m_listed.end() ? nullptr : it->second.source.data();
}

QList<ZqDriverCandidate> ScriptedProvider::scan(const QString &className)
{
    ++scans;
    QList<ZqDriverCandidate> candidates;
    if (className != QLatin1String("com_brafo_driver_OstrixDriver"))
        return candidates;
    for (auto &[key, listed] : m_listed) {
        ZqDriverCandidate candidate;
        candidate.key = key;
        candidate.properties = {{"idVendor", listed.vid}, {"idProduct", listed.pid}};
        if (!listed.usbDevice.isEmpty())
            candidate.properties.insert("USBDevice", listed.usbDevice);
        Listed *entry = &listed;
        // Must run while the key is still listed: it reads the entry by address, which std::map
        // keeps valid until that key is erased. The caller becomes the source's owner.
        candidate.makeSource = [entry]() -> std::unique_ptr<ZqDriverReportSource> {
            entry->handedOut = true;
            return std::unique_ptr<ZqDriverReportSource>(entry->source.data());
        };
        candidates.append(candidate);
    }
    return candidates;
}

void ScriptedBus::plug(std::uint32_t service, std::uint16_t vid, std::uint16_t pid, bool announce,
                       const QString &devicePath)
{
    const ZqUsbDeviceInfo info{service, vid, pid, QStringLiteral("Scripted Mouse"), devicePath};
    // Listed before the signal, so a slot that calls devices() already finds the new device.
    m_devices.append(info);
    if (announce)
        emit deviceArrived(info);
}

void ScriptedBus::unplug(std::uint32_t service)
{
    m_devices.removeIf([service](const ZqUsbDeviceInfo &d) { return d.serviceNumber == service; });
    emit deviceRemoved(service);
}

void RecordingHandler::dealWithMsg(const std::uint8_t *report)
{
    QString text = QStringLiteral("report:");
    // Only the first eight bytes are recorded: 03a3022020000000ff becomes "report:03 a3 02 20 20
    // 00 00 00", without the ff.
    for (int i = 0; i < 8; ++i)
        text += QString::asprintf(i == 0 ? "%02x" : " %02x", report[i]);
    events << text;
}
