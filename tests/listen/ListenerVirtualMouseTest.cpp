// The listener over the in-process virtual mouse: its button presses arrive as the firmware
// sends them, once each, and its unplugging reaches the handler as a removal.
#include "ScriptedDrivers.h"
#include "VirtualMouseBus.h"
#include "VirtualMouseFactoryImage.h"
#include "ZqDriverRegistry.h"
#include "ZqUSBListen.h"

#include <gtest/gtest.h>

namespace {

// One forwarder instance per plugged-in model, fed from the bus's input reports.
class InProcessProvider : public ZqDriverProvider {
public:
    explicit InProcessProvider(VirtualMouseBus &bus) : m_bus(bus) {}
    QList<ZqDriverCandidate> scan(const QString &) override
    {
        QList<ZqDriverCandidate> list;
        for (const ZqUsbDeviceInfo &device : m_bus.devices()) {
            ZqDriverCandidate candidate;
            candidate.key = QString::number(device.serviceNumber);
            candidate.properties = {{"idVendor", device.vendorId}, {"idProduct", device.productId}};
            VirtualMouseBus *bus = &m_bus;
            const std::uint32_t service = device.serviceNumber;
            candidate.makeSource = [bus, service]() -> std::unique_ptr<ZqDriverReportSource> {
                auto source = std::make_unique<ScriptedReportSource>();
                ScriptedReportSource *raw = source.get();
                QObject::connect(bus, &VirtualMouseBus::inputReport, raw,
                                 [raw, service](std::uint32_t from, const QByteArray &report) {
                                     if (from == service)
                                         raw->feed(report);
                                 });
                QObject::connect(bus, &ZqUsbBus::deviceRemoved, raw, [raw, service](std::uint32_t gone) {
                    if (gone == service)
                        raw->end();
                });
                return source;
            };
            list.append(candidate);
        }
        return list;
    }

private:
    VirtualMouseBus &m_bus;
};

TEST(ListenerOverVirtualMouse, PressesArriveOnceEachAndUnplugIsARemoval)
{
    VirtualMouseBus bus;
    // Slot 0 with a launch entry on button 13 (button slot 13).
    VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
    (*image.slotImages[0].profile)[VirtualMouseLayout::profileButtonsByte + 5 * 13] = char(0x0F);
    VirtualMouseDevice mouse{VirtualMouseFirmware(image)};
    ZqDriverRegistry registry;
    registry.addProvider(std::make_unique<InProcessProvider>(bus));
    RecordingHandler handler;
    ZqUSBListen listen;
    listen.setBuses({&bus});
    listen.setDriverRegistry(&registry);
    listen.setSelDealMessage(&handler);
    const std::uint32_t service = bus.plug(mouse);
    const ZqUsbDeviceInfo info = bus.devices().constFirst();
    listen.setVendorID(info.vendorId);
    listen.setProductID(info.productId);
    listen.setDriverIdentify("com_brafo_driver_OstrixDriver");
    listen.setIsPrintMsg(false);
    ASSERT_TRUE(listen.setUpListen());
    handler.events.clear();

    bus.press(service, 5);  // DPI up: level 1 -> 2 of the first slot (1600 DPI on both axes)
    bus.press(service, 4);  // sensitivity lock
    bus.press(service, 13); // launch button: slot 0, button slot 13
    EXPECT_EQ(handler.events, (QStringList{"report:03 a3 02 20 20 00 00 00", "report:03 a1 01 00 00 00 00 00",
                                           "report:03 a5 00 0d 00 00 00 00"}));

    bus.unplug(service);
    EXPECT_EQ(handler.events.last(), "remove");
    EXPECT_FALSE(handler.isOnDev());
}

} // namespace
