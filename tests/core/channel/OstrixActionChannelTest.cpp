// The command channel's framings, short commands and waits, read from one timeline of what
// reached a scripted mouse and what the recording pacer was asked to wait.
#include "OstrixActionChannel.h"
#include "OstrixGlobals.h"
#include "OstrixRecordingPacer.h"
#include "ScriptedUsbBus.h"
#include "ZqDeviceRequester.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace OstrixAction;

// Only the first limit bytes are printed, so a 154-byte block shows its first eight and its full
// length appears just in the n field of describe. The cast to std::uint8_t keeps a byte such as
// 0xDE from turning negative. Upper case is applied to these data bytes alone, which is why the
// expectations mix "a1" with "DE".
QString hexBytes(const QByteArray &bytes, int limit = 8)
{
    QStringList parts;
    for (qsizetype i = 0; i < bytes.size() && i < limit; ++i)
        parts.append(QStringLiteral("%1").arg(std::uint8_t(bytes[i]), 2, 16, QLatin1Char('0')).toUpper());
    return parts.join(' ');
}

// "SET 21 09 0300 i0 n8: DE 19 A3 00 00 00 00 00" and "wait 30", in the order they happened.
class ChannelTest : public testing::Test {
protected:
    // Both hooks are installed after the requester has found the mouse, so bus calls made while it
    // starts listening stay out of the timeline.
    void SetUp() override
    {
        bus.addPresent({1, 0x1209, 0x0001, QStringLiteral("Ostrix")});
        ASSERT_TRUE(requester.listenDevWithVid(0x1209, 0x0001));
        sysDeviceReq = &requester;
        // A call that starts with "request" is replaced by a description of the newest entry in
        // bus.transfers. This needs the bus to store the transfer before it reports the call.
        // Other calls, such as "open 1" or "reset 1", go in as they are.
        bus.onCall = [this](const QString &call) {
            if (!call.startsWith("request"))
                timeline.append(call);
            else
                timeline.append(describe(bus.transfers.back()));
        };
        // Waits go into the same list as the transfers, so one comparison checks both the contents
        // and the order.
        pacer.onWait = [this](int ms) { timeline.append(QStringLiteral("wait %1").arg(ms)); };
    }
    // sysDeviceReq points at a member of this fixture, so the globals are reset before that member
    // is destroyed.
    void TearDown() override { resetOstrixGlobals(); }

    static QString describe(const ScriptedUsbBus::Transfer &t)
    {
        // Bit 7 of bmRequestType is the USB direction bit: 0x21 has it clear and reads SET, 0xA1
        // has it set and reads GET. The index and length are decimal, the other setup fields hex.
        return QStringLiteral("%1 %2 %3 %4 i%5 n%6: %7")
            .arg((t.bmRequestType & 0x80) != 0 ? "GET" : "SET")
            .arg(t.bmRequestType, 2, 16, QLatin1Char('0'))
            .arg(t.bRequest, 2, 16, QLatin1Char('0'))
            .arg(t.wValue, 4, 16, QLatin1Char('0'))
            .arg(t.wIndex)
            .arg(t.wLength)
            .arg(hexBytes(t.data));
    }

    // The requester is built with the address of bus, so bus has to be declared first; it is then
    // also destroyed after it.
    ScriptedUsbBus bus;
    ZqDeviceRequester requester{{&bus}};
    OstrixRecordingPacer pacer;
    QStringList timeline;
};

// One row of the table: a call without arguments and the eight bytes it must send, written the way
// hexBytes prints them.
struct ShortCommandCase {
    const char *name;
    std::function<void()> send;
    const char *bytes;
    // GoogleTest finds this function by argument lookup and prints the row's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ShortCommandCase &c, std::ostream *os) { *os << c.name; }
};

class ShortCommands : public ChannelTest, public testing::WithParamInterface<ShortCommandCase> {};

TEST_P(ShortCommands, AreEightRawBytesOnInterfaceZeroFollowedByThirtyMilliseconds)
{
    GetParam().send();
    // The whole timeline is compared, so a second transfer, a missing wait or a wait taken before
    // the transfer fails the test.
    EXPECT_EQ(timeline, (QStringList{QStringLiteral("SET 21 09 0300 i0 n8: ") + GetParam().bytes, "wait 30"}));
    ASSERT_EQ(bus.transfers.size(), 1u);
    EXPECT_EQ(bus.transfers[0].wLenDone, 0u);
}

// The memory write splits its address around the value: 0x1234 with value 0x55 gives 34, 55, 12 in
// bytes 1 to 3. The slot and macro selections put their second argument in byte 1 and their first
// in byte 2. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortCommands,
    testing::Values(
        ShortCommandCase{"refresh", [] { refreshDeviceData(); }, "C4 00 00 00 00 00 00 00"},
        ShortCommandCase{"selectSlotForRead", [] { setReadyPro(3, 0x0C); }, "C4 0C 03 00 00 00 00 00"},
        ShortCommandCase{"selectMacroForWrite", [] { setReadyPro2(7, 0x0B); }, "C4 0B 07 01 00 00 00 00"},
        ShortCommandCase{"liveSetting", [] { setSettingToDevicePro(1, 2, 0); }, "C4 0F 01 02 00 00 00 00"},
        ShortCommandCase{"secondSetting", [] { setSettingToDevicePro2(0x2E, 4, 0); }, "C5 00 2E 04 00 00 00 00"},
        ShortCommandCase{"memoryWrite", [] { setAdrrData(0xA3, 0x0019); }, "DE 19 A3 00 00 00 00 00"},
        ShortCommandCase{"memoryWriteHighAddress", [] { setAdrrData(0x55, 0x1234); }, "DE 34 55 12 00 00 00 00"}),
    [](const testing::TestParamInfo<ShortCommandCase> &param) { return std::string(param.param.name); });

TEST_F(ChannelTest, BlocksCarryTheirReportIdOnInterfaceOneAndGetsFillTheBufferInPlace)
{
    // Byte 0 selects the report: the 5 here must come back as the low byte of wValue, 0x0305,
    // whose high byte 3 is the HID feature report type.
    QByteArray profile(154, '\0');
    profile[0] = 5;
    profile[1] = 2;
    EXPECT_TRUE(SetCommand2(reinterpret_cast<const std::uint8_t *>(profile.constData()), int(profile.size())));

    // The scripted answer fills the requested length with 0x11 and puts the report ID from wValue
    // in byte 0, so name[0] stays 6 while the bytes after it change.
    bus.answer = [](const ScriptedUsbBus::Transfer &t) {
        QByteArray answer(t.wLength, '\x11');
        answer[0] = char(t.wValue & 0xFF);
        return answer;
    };
    std::uint8_t name[70] = {6};
    EXPECT_TRUE(GetCommand2(name, 70));
    std::uint8_t command[8] = {};
    EXPECT_TRUE(GetCommand(command, 8));

    // The GET lines show the buffers as they were handed over, before the answer was copied in,
    // hence zeros and not 11.
    EXPECT_EQ(timeline, (QStringList{"SET 21 09 0305 i1 n154: 05 02 00 00 00 00 00 00",
                                     "GET a1 01 0306 i1 n70: 06 00 00 00 00 00 00 00",
                                     "GET a1 01 0300 i0 n8: 00 00 00 00 00 00 00 00"}));
    EXPECT_EQ(bus.transfers[0].data, profile); // the whole block, report ID first
    EXPECT_EQ(name[0], 6);
    // The last byte is checked because it changes only if the answer is copied over the full 70
    // bytes.
    EXPECT_EQ(name[69], 0x11);
    EXPECT_EQ(command[7], 0x11);
    EXPECT_TRUE(pacer.waits().empty()); // the framings themselves never wait
}

TEST_F(ChannelTest, MemoryReadSendsTheAddressSideBySideWaitsThenReadsByteFour)
{
    // The explicit length 8 is needed because the literal contains zero bytes, at which a plain C
    // string would end.
    bus.answer = [](const ScriptedUsbBus::Transfer &) { return QByteArray("\xDF\x19\x00\x00\xA3\x00\x00\x00", 8); };
    EXPECT_EQ(getAdrrDataWithAddr(0x0019), 0xA3);
    EXPECT_EQ(timeline, (QStringList{"SET 21 09 0300 i0 n8: DF 19 00 00 00 00 00 00", "wait 30",
                                     "GET a1 01 0300 i0 n8: DF 19 00 00 00 00 00 00"}));

    timeline.clear();
    // The same answer, 0xA3 in byte 4, now gives slot 3, its low four bits.
    EXPECT_EQ(getProfileIndexByDevice(), 3);
}

TEST_F(ChannelTest, ActivatingASlotWritesTheRegisterThenSendsTheActivateCommand)
{
    // Slot 4 is written to address 0x0019 as 0xA4, that is 0xA0 plus the slot, while the activate
    // command carries the plain 4. Each of the two transfers has its own wait.
    setProfileIndexToDevice(4);
    EXPECT_EQ(timeline, (QStringList{"SET 21 09 0300 i0 n8: DE 19 A4 00 00 00 00 00", "wait 30",
                                     "SET 21 09 0300 i0 n8: C4 07 04 00 00 00 00 00", "wait 30"}));
}

TEST_F(ChannelTest, ResetWaitsHalfASecondThenActivatesTheSlotTheMouseReports)
{
    bus.answer = [](const ScriptedUsbBus::Transfer &) { return QByteArray("\0\0\0\0\xA6\0\0\0", 8); };
    resetDevPro();
    // The 500 ms wait has to stand between the re-enumeration and the first transfer. The register
    // then answers 0xA6, and slot 6 is written back and activated.
    EXPECT_EQ(timeline, (QStringList{"open 1", "reset 1", "reenumerate 1", "wait 500",
                                     "SET 21 09 0300 i0 n8: DF 19 00 00 00 00 00 00", "wait 30",
                                     "GET a1 01 0300 i0 n8: DF 19 00 00 00 00 00 00",
                                     "SET 21 09 0300 i0 n8: DE 19 A6 00 00 00 00 00", "wait 30",
                                     "SET 21 09 0300 i0 n8: C4 07 06 00 00 00 00 00", "wait 30"}));
}

TEST_F(ChannelTest, SlotsOutsideZeroToNineAreNeverActivated)
{
    // 10 is the first number past the last slot, 15 and 16 lie on either side of the four-bit
    // limit, and 0xA3 is a raw register value passed without taking out its slot.
    for (const int slot : {10, 12, 15, 16, 0xA3, -1})
        setProfileIndexToDevice(slot);
    EXPECT_TRUE(bus.transfers.empty());
    // A refused slot costs no wait either, so the range check comes before any pacing.
    EXPECT_TRUE(pacer.waits().empty());
}

// A register that reads 0xAC (slot 12), or no answer at all, is a failed read: the mouse keeps
// whatever it runs rather than being switched to a made-up slot.
TEST_F(ChannelTest, ResetActivatesNothingWhenTheSlotReadBackIsNoSlot)
{
    const QStringList resetAndRead = {"open 1", "reset 1", "reenumerate 1", "wait 500",
                                      "SET 21 09 0300 i0 n8: DF 19 00 00 00 00 00 00", "wait 30",
                                      "GET a1 01 0300 i0 n8: DF 19 00 00 00 00 00 00"};
    // The low four bits of these registers are 12, 15 and 10, all beyond slot 9, so the timeline
    // must end with the read.
    for (const char *reg : {"\xAC", "\xAF", "\x0A"}) {
        timeline.clear();
        bus.answer = [reg](const ScriptedUsbBus::Transfer &) { return QByteArray("\0\0\0\0", 4) + reg + QByteArray(3, '\0'); };
        resetDevPro();
        EXPECT_EQ(timeline, resetAndRead) << int(std::uint8_t(reg[0]));
    }

    timeline.clear();
    // This answer would name the valid slot 6, so only the transfer error set below can keep the
    // slot from being activated.
    bus.answer = [](const ScriptedUsbBus::Transfer &) { return QByteArray("\0\0\0\0\xA6\0\0\0", 8); };
    // This replaces the fixture's hook, so it has to record the waits itself. Setting the error
    // during the 500 ms wait lets the reset succeed and makes the register read after it fail.
    pacer.onWait = [this](int ms) {
        timeline.append(QStringLiteral("wait %1").arg(ms));
        if (ms == 500)
            bus.requestError = 32; // the mouse is gone again
    };
    resetDevPro();
    EXPECT_EQ(timeline.filter("DE 19").size() + timeline.filter("C4 07").size(), 0) << timeline.join('\n').toStdString();
}

TEST_F(ChannelTest, WithoutAMouseTransfersFailAtOnceBuffersStayAndWaitsAreStillTaken)
{
    bus.unplug(1);
    ASSERT_FALSE(checkListenDev());

    std::uint8_t buffer[8] = {6, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(GetCommand2(buffer, 8));
    EXPECT_EQ(buffer[7], 7);
    EXPECT_EQ(getAdrrDataWithAddr(0x0019), 0); // byte 4 of the zeroed command
    setProfileIndexToDevice(2);
    resetDevPro(); // does nothing at all without a mouse

    EXPECT_TRUE(bus.transfers.empty());
    // One wait comes from the register read and two from the slot change. The reset adds none, not
    // even its 500 ms.
    EXPECT_EQ(pacer.waits(), (std::vector<int>{30, 30, 30}));

    // Before startListenDev there is no requester at all.
    resetOstrixGlobals();
    EXPECT_FALSE(SetCommand(buffer, 8));
    EXPECT_FALSE(checkListenDev());
}

TEST_F(ChannelTest, ATransferErrorIsReportedAsNoAndLeavesTheBufferAsPrepared)
{
    // The mouse is still present here, so the failure comes from the transfer itself and not from
    // a missing device.
    bus.requestError = 32;
    std::uint8_t buffer[70] = {6};
    EXPECT_FALSE(GetCommand2(buffer, 70));
    EXPECT_EQ(buffer[0], 6);
    EXPECT_EQ(buffer[1], 0);
}

TEST(Checksum, MakesTheBytesSumToZero)
{
    const std::uint8_t three[] = {0x01, 0x02, 0x03};
    const std::uint8_t zeros[149] = {};
    const std::uint8_t one[] = {0x01};
    const std::uint8_t wraps[] = {0xFF, 0x01};
    const std::uint8_t big[] = {0x80, 0x80, 0x80};
    // The checksum is 0x100 minus the low byte of the sum: 1 + 2 + 3 = 6 gives 0xFA. A low byte of
    // 0, as for zeros or 0xFF + 0x01, gives 0x100, which is cut to 0x00.
    EXPECT_EQ(GetChecksum(three, 3), 0xFA);
    EXPECT_EQ(GetChecksum(zeros, 149), 0x00);
    EXPECT_EQ(GetChecksum(one, 1), 0xFF);
    EXPECT_EQ(GetChecksum(wraps, 2), 0x00);
    EXPECT_EQ(GetChecksum(big, 3), 0x80);
    EXPECT_EQ(GetChecksum(three, 0), 0x00);
}

// The sum runs eight bytes at a time: every length and start around the word size, all bytes
// 0xFF (the largest lanes) or mixed, must agree with a plain byte sum.
TEST(Checksum, AgreesWithAByteSumAtEveryLengthAndStart)
{
    // 2060 bytes leave room for the furthest read, start 7 plus count 2048, which ends at 2055.
    std::vector<std::uint8_t> ones(2060, 0xFF), mixed(2060);
    for (std::size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = static_cast<std::uint8_t>(i * 37 + (i >> 3) * 11 + 5);
    for (const std::vector<std::uint8_t> *bytes : {&ones, &mixed}) {
        for (const int count : {1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 149, 2048}) {
            for (const int start : {0, 1, 3, 7}) {
                unsigned sum = 0;
                for (int i = 0; i < count; ++i)
                    sum += (*bytes)[static_cast<std::size_t>(start + i)];
                // Eight bytes of 0xFF add up to 0x7F8, whose low byte 0xF8 gives the checksum
                // 0x08. The start offsets move the data pointer off word alignment.
                EXPECT_EQ(GetChecksum(bytes->data() + start, count), static_cast<std::uint8_t>(0x100u - (sum & 0xFFu)))
                    << "count " << count << " start " << start;
            }
        }
    }
}

TEST(Pacer, TheRecorderTakesEveryWaitAndPutsThePreviousPacerBack)
{
    OstrixRecordingPacer outer;
    {
        OstrixRecordingPacer inner;
        pace(30);
        // A wait of 0 is not recorded at all, so waits() holds the 30 alone.
        pace(0); // nothing to wait
        EXPECT_EQ(inner.waits(), (std::vector<int>{30}));
    }
    pace(500);
    // The inner recorder took the 30 while it was installed, so the outer one sees only the wait
    // made after the inner one was destroyed.
    EXPECT_EQ(outer.waits(), (std::vector<int>{500}));
    EXPECT_EQ(outer.total(), 500);
}

} // namespace
