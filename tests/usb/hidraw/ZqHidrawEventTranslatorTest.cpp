// The hidraw bus's reading of udev monitor events, fed with the sequences the kernel produces for
// a two-interface mouse: plug-in, unplug, a re-enumeration, a USB reset that rebinds the drivers,
// a resume that rebinds one interface. Every rebinding must come out as a removal followed by an
// arrival with the new nodes; a keyboard's events in between change nothing for the mouse.
#include "ZqHidrawEventTranslator.h"

#include <gtest/gtest.h>

namespace {

const QString mouseUsb = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2");
const QString keyboardUsb = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3");

using Kind = ZqHidrawAnnouncement::Kind;

// One hidraw node: interface `iface` of `usb`, HID device number `hid`, /dev/hidraw`minor`.
struct Node {
    QString usb;
    int iface = 0;
    int hid = 0;
    int minor = 0;

    QString interfacePath() const { return QStringLiteral("%1/%2:1.%3").arg(usb, usb.section('/', -1)).arg(iface); }
    QString hidPath() const
    {
        const QString ids = usb == mouseUsb ? QStringLiteral("1209:0001") : QStringLiteral("046D:C31C");
        return QStringLiteral("%1/0003:%2.%3").arg(interfacePath(), ids, QStringLiteral("%1").arg(hid, 4, 16, QLatin1Char('0')).toUpper());
    }
    QString hidrawPath() const { return QStringLiteral("%1/hidraw/hidraw%2").arg(hidPath()).arg(minor); }
    ZqHidrawRecord record() const
    {
        ZqHidrawRecord r;
        r.hidrawSyspath = hidrawPath();
        r.devnode = QStringLiteral("/dev/hidraw%1").arg(minor);
        r.usbDeviceSyspath = usb;
        r.interfaceNumber = iface;
        r.vendorId = usb == mouseUsb ? 0x1209 : 0x046d;
        r.productId = usb == mouseUsb ? 0x0001 : 0xc31c;
        r.productName = usb == mouseUsb ? QStringLiteral("Ostrix") : QStringLiteral("USB Keyboard");
        return r;
    }
};

ZqUdevEvent event(const char *action, const char *subsystem, const char *devtype, const QString &syspath)
{
    return {QString::fromLatin1(action), QString::fromLatin1(subsystem), QString::fromLatin1(devtype), syspath};
}

// What the kernel sends when an interface's HID driver goes (unbind) and comes (bind).
QList<ZqUdevEvent> unbindInterface(const Node &n)
{
    return {event("remove", "hidraw", "", n.hidrawPath()), event("unbind", "hid", "", n.hidPath()),
            event("remove", "hid", "", n.hidPath()), event("unbind", "usb", "usb_interface", n.interfacePath())};
}

QList<ZqUdevEvent> bindInterface(const Node &n)
{
    ZqUdevEvent hidraw = event("add", "hidraw", "", n.hidrawPath());
    hidraw.hidraw = n.record();
    return {event("add", "hid", "", n.hidPath()), hidraw, event("bind", "hid", "", n.hidPath()),
            event("bind", "usb", "usb_interface", n.interfacePath())};
}

QList<ZqUdevEvent> plugIn(const QString &usb, const QList<Node> &nodes)
{
    QList<ZqUdevEvent> events{event("add", "usb", "usb_device", usb)};
    for (const Node &n : nodes) {
        events.append(event("add", "usb", "usb_interface", n.interfacePath()));
        events.append(bindInterface(n));
    }
    events.append(event("bind", "usb", "usb_device", usb));
    return events;
}

QList<ZqUdevEvent> unplug(const QString &usb, const QList<Node> &nodes)
{
    QList<ZqUdevEvent> events;
    for (const Node &n : nodes) {
        events.append(unbindInterface(n));
        events.append(event("remove", "usb", "usb_interface", n.interfacePath()));
    }
    events.append(event("unbind", "usb", "usb_device", usb));
    events.append(event("remove", "usb", "usb_device", usb));
    return events;
}

// The mouse as it is at start: interfaces 0 and 1 on hidraw0 and hidraw1, service number 1;
// the keyboard on hidraw2, service number 2.
const Node mouse0{mouseUsb, 0, 1, 0};
const Node mouse1{mouseUsb, 1, 2, 1};
const Node keyboard{keyboardUsb, 0, 3, 2};
// The mouse's interfaces after their drivers were bound again: new HID devices, new nodes.
const Node mouse0Again{mouseUsb, 0, 4, 3};
const Node mouse1Again{mouseUsb, 1, 5, 4};

struct Sequence {
    const char *name;
    QList<ZqUdevEvent> events;
    QList<std::pair<Kind, std::uint32_t>> announced;
    QStringList mouseNodesAfter; // devnodes by interface of the listed mouse; empty: none listed
};

void PrintTo(const Sequence &sequence, std::ostream *out) { *out << sequence.name; }

class HidrawEvents : public ::testing::TestWithParam<Sequence> {};

TEST_P(HidrawEvents, AnnounceRemovalsAndArrivals)
{
    const Sequence &sequence = GetParam();
    ZqHidrawEventTranslator translator;
    translator.enumerated({mouse0.record(), mouse1.record(), keyboard.record()});

    QList<std::pair<Kind, std::uint32_t>> announced;
    for (const ZqUdevEvent &e : sequence.events) {
        for (const ZqHidrawAnnouncement &said : translator.translate(e)) {
            announced.append({said.kind, said.device.serviceNumber});
            if (said.kind == Kind::Arrived) {
                EXPECT_EQ(said.device.vendorId, 0x1209);
                EXPECT_EQ(said.device.devicePath, mouseUsb);
                EXPECT_EQ(said.device.productName, "Ostrix");
            }
        }
    }
    EXPECT_EQ(announced, sequence.announced);

    QStringList nodes;
    for (const ZqHidrawDeviceGroup &group : translator.groups().groups()) {
        if (group.usbDeviceSyspath != mouseUsb)
            continue;
        for (const ZqHidrawNode &node : group.nodeByInterface)
            nodes.append(node.devnode);
    }
    EXPECT_EQ(nodes, sequence.mouseNodesAfter);
    ASSERT_NE(translator.groups().find(2), nullptr) << "the keyboard stays listed";
    EXPECT_EQ(translator.groups().find(2)->nodeByInterface.value(0).devnode, "/dev/hidraw2");
}

INSTANTIATE_TEST_SUITE_P(
    KernelSequences, HidrawEvents,
    ::testing::Values(
        Sequence{"Unplug", unplug(mouseUsb, {mouse0, mouse1}), {{Kind::Removed, 1}}, {}},
        Sequence{"ReEnumeration", unplug(mouseUsb, {mouse0, mouse1}) + plugIn(mouseUsb, {mouse0Again, mouse1Again}),
                 {{Kind::Removed, 1}, {Kind::Arrived, 3}}, {"/dev/hidraw3", "/dev/hidraw4"}},
        // Drivers detached from every interface first, then attached again (a reset whose
        // interfaces must be rebound, or the bus's own re-enumeration).
        Sequence{"ResetRebindingTheDrivers",
                 unbindInterface(mouse0) + unbindInterface(mouse1) + bindInterface(mouse0Again) + bindInterface(mouse1Again),
                 {{Kind::Removed, 1}, {Kind::Arrived, 3}}, {"/dev/hidraw3", "/dev/hidraw4"}},
        // The keyboard's own events in the middle of the mouse's rebinding.
        Sequence{"ResetWithTheKeyboardTyping",
                 unbindInterface(mouse0) + QList<ZqUdevEvent>{event("change", "hidraw", "", keyboard.hidrawPath())}
                     + unbindInterface(mouse1) + bindInterface(mouse0Again) + bindInterface(mouse1Again),
                 {{Kind::Removed, 1}, {Kind::Arrived, 3}}, {"/dev/hidraw3", "/dev/hidraw4"}},
        // Resume with a reset-resume that fails for the vendor interface: it alone is rebound;
        // the new device keeps the pointer's node that never went.
        Sequence{"ResumeRebindingOneInterface", unbindInterface(mouse1) + bindInterface(mouse1Again),
                 {{Kind::Removed, 1}, {Kind::Arrived, 3}}, {"/dev/hidraw0", "/dev/hidraw4"}},
        // The monitor's buffer overflowed and the removal of the old node was lost.
        Sequence{"NewNodeWithoutTheOldOnesRemoval", bindInterface(mouse1Again),
                 {{Kind::Removed, 1}, {Kind::Arrived, 3}}, {"/dev/hidraw0", "/dev/hidraw4"}},
        // A plain suspend and resume keeps the drivers bound: the USB device only changes.
        Sequence{"ResumeKeepingTheDrivers",
                 {event("change", "usb", "usb_device", mouseUsb), event("change", "usb", "usb_interface", mouse1.interfacePath())},
                 {}, {"/dev/hidraw0", "/dev/hidraw1"}},
        // Unplugged and plugged into the same port: the same sysfs path, a new device.
        Sequence{"UnplugAndReplugIntoTheSamePort",
                 unplug(mouseUsb, {mouse0, mouse1}) + plugIn(mouseUsb, {mouse0Again, mouse1Again})
                     + unplug(mouseUsb, {mouse0Again, mouse1Again}),
                 {{Kind::Removed, 1}, {Kind::Arrived, 3}, {Kind::Removed, 3}}, {}}),
    [](const ::testing::TestParamInfo<Sequence> &sequence) { return std::string(sequence.param.name); });

TEST(HidrawEventsFromNothing, AMousePluggedInLaterArrivesOnceWithBothInterfaces)
{
    ZqHidrawEventTranslator translator;
    translator.enumerated({keyboard.record()});
    QList<ZqHidrawAnnouncement> announced;
    for (const ZqUdevEvent &e : plugIn(mouseUsb, {mouse0, mouse1}))
        announced.append(translator.translate(e));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0].kind, Kind::Arrived);
    const ZqHidrawDeviceGroup *mouse = translator.groups().find(announced[0].device.serviceNumber);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->nodeByInterface.keys(), (QList<int>{0, 1}));
}

TEST(HidrawEventsFromNothing, NodesNotOnUsbAndUnknownRemovalsAreIgnored)
{
    ZqHidrawEventTranslator translator;
    ZqUdevEvent bluetooth = event("add", "hidraw", "", QStringLiteral("/sys/devices/virtual/misc/uhid/0005:046D:B019.0009/hidraw/hidraw9"));
    bluetooth.hidraw.hidrawSyspath = bluetooth.syspath;
    bluetooth.hidraw.devnode = QStringLiteral("/dev/hidraw9");
    EXPECT_TRUE(translator.translate(bluetooth).isEmpty());
    EXPECT_TRUE(translator.translate(event("remove", "hidraw", "", bluetooth.syspath)).isEmpty());
    EXPECT_TRUE(translator.translate(event("remove", "usb", "usb_device", mouseUsb)).isEmpty());
    EXPECT_TRUE(translator.groups().groups().isEmpty());
}

} // namespace
