// Formats the requester's device list; the bus name is the bus object's name.
#include "ZqDeviceListReport.h"

#include "ZqDeviceRequester.h"

namespace {
// Builds the text from the requester's state in order: the numbers looked for and the buses, then
// a numbered line per listed device, then hints when the list is empty or nothing is selected. The
// helper pads each number to four hexadecimal digits, so 0x46d becomes "046d".
QString hex4(int value) { return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')); }
} // namespace

QString ZqDeviceListReport::deviceListText(const ZqDeviceRequester &requester)
{
    QString text = QStringLiteral("Looking for %1:%2 on").arg(hex4(requester.vendorID()), hex4(requester.productID()));
    for (const ZqUsbBus *bus : requester.buses())
        text += QLatin1Char(' ') + (bus->objectName().isEmpty() ? QStringLiteral("bus") : bus->objectName());
    text += QLatin1Char('\n');

    // No value means that listening has not begun, which is reported differently from a list that
    // is merely empty.
    const std::optional<QList<ZqDeviceEntry>> devices = requester.deviceArray();
    if (!devices) {
        text += QStringLiteral("The device list has not been made yet.\n");
        return text;
    }
    const std::optional<ZqDeviceEntry> selected = requester.currDevDic();
    int number = 0;
    for (const ZqDeviceEntry &entry : *devices) {
        const QString bus = entry.dev->bus->objectName().isEmpty() ? QStringLiteral("bus") : entry.dev->bus->objectName();
        // The mark compares handles, not vendor and product numbers, so of two identical mice just
        // the selected one carries it.
        text += QStringLiteral("%1. [%2] %3:%4 \"%5\" service %6%7\n")
                    .arg(++number)
                    .arg(bus, hex4(entry.VID), hex4(entry.PID), entry.name)
                    .arg(entry.service)
                    .arg(selected && selected->dev == entry.dev ? QStringLiteral("  <- selected") : QString());
    }
    if (devices->isEmpty())
        text += QStringLiteral("No USB device with a product name is present.\n");
    if (!selected)
        text += QStringLiteral("No Ostrix mouse is selected: plug it in, or start ostrix-virtual-mouse.\n");
    return text;
}
