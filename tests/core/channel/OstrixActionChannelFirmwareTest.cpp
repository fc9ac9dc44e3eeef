// The channel against the in-process firmware model: the framings reach the mouse the way its
// firmware takes them, the select-then-read pattern lands, and the real waits satisfy a mouse
// that refuses transfers arriving too soon.
#include "OstrixActionChannel.h"
#include "OstrixGlobals.h"
#include "OstrixPacer.h"
#include "OstrixRecordingPacer.h"
#include "VirtualMouseBus.h"
#include "ZqDeviceRequester.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace OstrixAction;

// Runs the channel functions against a simulated mouse on a virtual bus, reached through the
// global sysDeviceReq. Tests that declare an OstrixRecordingPacer have their waits recorded, while
// the last one keeps the real waits. Results are read from the firmware model and from the bus's
// list of transfers.
class ChannelOnFirmware : public testing::Test {
protected:
    void SetUp() override
    {
        // The mouse is plugged in before listening starts, so isDevOn can be asserted at once. The
        // returned service number is kept to recognize a later enumeration.
        service = bus.plug(device);
        ASSERT_TRUE(requester.listenDevWithVid(0x1209, 0x0001));
        ASSERT_TRUE(requester.isDevOn());
        sysDeviceReq = &requester;
    }
    void TearDown() override { resetOstrixGlobals(); }

    bool allAccepted() const
    {
        for (const VirtualMouseBus::Transfer &t : bus.transfers()) {
            if (!t.record.accepted) {
                ADD_FAILURE() << "refused: " << t.record.note.toStdString();
                return false;
            }
        }
        return true;
    }

    // The requester holds a pointer to the bus, so the bus is declared before it and destroyed
    // after it.
    VirtualMouseDevice device;
    VirtualMouseBus bus;
    ZqDeviceRequester requester{{&bus}};
    std::uint32_t service = 0;
};

TEST_F(ChannelOnFirmware, ActivatesAndReadsBackTheSlot)
{
    OstrixRecordingPacer pacer;
    setProfileIndexToDevice(6);
    EXPECT_EQ(device.firmware().activeSlot(), 6);
    EXPECT_EQ(getProfileIndexByDevice(), 6);
    EXPECT_TRUE(allAccepted());
}

TEST_F(ChannelOnFirmware, SelectCommandsPrepareTheNextBlockAndBlocksAreReadOnInterfaceOne)
{
    OstrixRecordingPacer pacer;
    setReadyPro(2, 0x0C);
    EXPECT_EQ(device.firmware().selectedProfileSlot(), 2);
    setReadyPro(4, 0x0B);
    EXPECT_EQ(device.firmware().selectedMacroReadBlock(), 4);
    setReadyPro2(5, 0x0B);
    EXPECT_EQ(device.firmware().selectedMacroWriteBlock(), 5);

    setReadyPro(2, 0x0C);
    // The first byte is the report number. It reappears as the low byte of wValue 0x0305, whose
    // high byte 3 is the HID feature report type.
    std::uint8_t profile[154] = {5};
    EXPECT_TRUE(GetCommand2(profile, 154));
    EXPECT_EQ(profile[0], 5);
    const VirtualMouseTransfer &get = bus.transfers().constLast().record.transfer;
    EXPECT_EQ(get.wValue, 0x0305);
    EXPECT_EQ(get.wIndex, 1);
    EXPECT_EQ(get.wLength, 154);

    refreshDeviceData();
    EXPECT_EQ(device.firmware().updateEndCount(), 1);
    EXPECT_TRUE(allAccepted());
}

TEST_F(ChannelOnFirmware, ResetKeepsTheActiveSlotAndTheRequesterFollowsTheNewEnumeration)
{
    OstrixRecordingPacer pacer;
    setProfileIndexToDevice(7);
    resetDevPro();
    // The first two waits belong to setProfileIndexToDevice, and the remaining four come from the
    // reset.
    EXPECT_EQ(pacer.waits(), (std::vector<int>{30, 30, 500, 30, 30, 30}));
    EXPECT_EQ(device.firmware().activeSlot(), 7);

    // The new enumeration takes time to arrive, so the condition is polled for up to 2000 ms until
    // the service number differs from the first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return checkListenDev() && requester.currDevDic()->service != service; }, 2000));
    EXPECT_EQ(getProfileIndexByDevice(), 7);
}

TEST_F(ChannelOnFirmware, TheRealWaitsAreLongEnoughForAStrictMouse)
{
    device.setStrict(true);
    setProfileIndexToDevice(3); // two commands, each followed by its 30 ms
    EXPECT_EQ(getProfileIndexByDevice(), 3);
    // Two transfers belong to setting the slot and two to reading it back.
    EXPECT_EQ(bus.transfers().size(), 4);
    EXPECT_TRUE(allAccepted());
}

} // namespace
