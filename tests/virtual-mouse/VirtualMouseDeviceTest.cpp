// What happens before the firmware sees a transfer: strict timing measured from the previous
// SET's answer (with an injected clock, no sleeps), injected failures, and the log line.
#include "VirtualMouseDevice.h"
#include "VirtualMouseTransferLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace VirtualMouseLayout;

// Builds an 8-byte SET for report 0 on interface 0; bytes past the three given stay zero, as in df
// 19 00 00 00 00 00 00 for a memory read of address 0x0019.
VirtualMouseTransfer setCommand(std::uint8_t op, std::uint8_t sub = 0, std::uint8_t a = 0)
{
    QByteArray c(commandSize, '\0');
    c[0] = char(op);
    c[1] = char(sub);
    c[2] = char(a);
    return {requestTypeSet, setReport, 0x0300, 0, commandSize, c};
}

// A GET carries no payload of its own; what it returns depends on the command sent before it.
const VirtualMouseTransfer getCommand{requestTypeGet, getReport, 0x0300, 0, commandSize, {}};

// A device whose clock is the field now, in milliseconds, so a test moves time by assigning to it.
// The lambda holds this, so a copied or moved Clocked would still read the old object's time.
struct Clocked {
    double now = 0;
    VirtualMouseDevice device{VirtualMouseFirmware(), [this] { return now; }};
};

TEST(VirtualMouseStrictPacing, WindowRunsFromTheAnswerOfTheLastAcceptedSet)
{
    VirtualMouseStrictPacing pacing;
    EXPECT_TRUE(pacing.admits(0)) << "nothing before";
    pacing.setAnswered(100);
    EXPECT_FALSE(pacing.admits(100));
    EXPECT_FALSE(pacing.admits(120));
    // The limit lies 28.5 ms after the answer, which is 30 ms less 5 %: with the answer at 100,
    // 128.4 is refused and 128.5 passes.
    EXPECT_FALSE(pacing.admits(128.4));
    EXPECT_TRUE(pacing.admits(128.5)) << "a timer that wakes 5 % early still passes";
    EXPECT_TRUE(pacing.admits(130));
    EXPECT_DOUBLE_EQ(*pacing.sinceLastSet(112.5), 12.5);
}

TEST(VirtualMouseDevice, StrictRefusesWhatComesTooSoonAfterASet)
{
    Clocked c;
    c.device.setStrict(true);
    // The paced sequence of a memory read: DF, 30 ms, GET. The SET takes 2 ms to be answered.
    c.now = 10;
    VirtualMouseTransferRecord r = c.device.transfer(setCommand(opMemoryRead, 0x19));
    EXPECT_TRUE(r.accepted);
    c.now = 12;
    // This moves the start of the window from the arrival at 10 to the answer at 12.
    c.device.transferAnswered();
    c.now = 42; // 30 ms after the answer, 32 after arrival
    EXPECT_TRUE(c.device.transfer(getCommand).accepted);
    // A GET does not start a window: the next SET may follow at once.
    EXPECT_TRUE(c.device.transfer(setCommand(opSetup, subSelectProfile, 1)).accepted);
    // No transferAnswered followed the SET at 42, yet this one is refused, so accepting a SET
    // opens the window by itself. Counted from the older answer at 12, 48 ms would have passed.
    c.now = 60; // 18 ms after that SET
    r = c.device.transfer(setCommand(opSetup, subActivateSlot, 5));
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.status, EPIPE);
    EXPECT_TRUE(r.note.contains("refused"));
    EXPECT_EQ(c.device.firmware().activeSlot(), 0) << "a refused command never reaches the firmware";
    // The refused SET does not restart the window.
    c.now = 72;
    // From the accepted SET at 42 exactly 30 ms have passed; counted from the refused one at 60 it
    // would be 12, and this would fail.
    EXPECT_TRUE(c.device.transfer(setCommand(opSetup, subActivateSlot, 5)).accepted);
    EXPECT_EQ(c.device.firmware().activeSlot(), 5);
}

TEST(VirtualMouseDevice, WithoutStrictEverythingIsTaken)
{
    Clocked c;
    // Strict is off by default and the clock stands at 0 for both commands, so no time at all lies
    // between them.
    EXPECT_TRUE(c.device.transfer(setCommand(opSetup, subActivateSlot, 2)).accepted);
    EXPECT_TRUE(c.device.transfer(setCommand(opSetup, subActivateSlot, 3)).accepted);
    EXPECT_EQ(c.device.firmware().activeSlot(), 3);
}

TEST(VirtualMouseDevice, InjectedFailuresHitTheNextTransfersOnly)
{
    Clocked c;
    // The count covers SETs and GETs alike: the next two transfers fail before the firmware sees
    // them, and the third goes through.
    c.device.failNext(2);
    EXPECT_EQ(c.device.transfer(setCommand(opSetup, subActivateSlot, 2)).status, EPIPE);
    const VirtualMouseTransferRecord get = c.device.transfer(getCommand);
    EXPECT_EQ(get.status, EPIPE);
    EXPECT_TRUE(get.data.isEmpty()) << "a failed GET answers nothing";
    EXPECT_EQ(c.device.firmware().activeSlot(), 0);
    EXPECT_EQ(c.device.transfer(setCommand(opSetup, subActivateSlot, 2)).status, 0);
    EXPECT_EQ(c.device.firmware().activeSlot(), 2);
}

TEST(VirtualMouseTransferLog, LineCarriesTheDocumentedKeys)
{
    Clocked c;
    c.now = 12.25;
    // Besides giving the line to check, this SET chooses address 0x0019 for the GET further down.
    const VirtualMouseTransferRecord set = c.device.transfer(setCommand(opMemoryRead, 0x19));
    const QJsonObject s = QJsonDocument::fromJson(VirtualMouseTransferLog::jsonLine(set)).object();
    EXPECT_DOUBLE_EQ(s.value("t").toDouble(), 12.25);
    EXPECT_EQ(s.value("dir").toString(), "set");
    EXPECT_EQ(s.value("bmRequestType").toInt(), 0x21);
    EXPECT_EQ(s.value("bRequest").toInt(), 9);
    EXPECT_EQ(s.value("wValue").toInt(), 0x0300);
    EXPECT_EQ(s.value("wIndex").toInt(), 0);
    EXPECT_EQ(s.value("wLength").toInt(), 8);
    // The payload is logged as plain hex without separators, including the padding zeros.
    EXPECT_EQ(s.value("data").toString(), "df19000000000000");
    EXPECT_TRUE(s.value("accepted").toBool());

    const QByteArray line = VirtualMouseTransferLog::jsonLine(c.device.transfer(getCommand));
    EXPECT_TRUE(line.endsWith('\n'));
    // One transfer is one line: the only newline is the one at the end, so a log can be split by
    // lines and each parsed alone.
    EXPECT_EQ(line.count('\n'), 1);
    const QJsonObject g = QJsonDocument::fromJson(line).object();
    EXPECT_EQ(g.value("dir").toString(), "get");
    // The answer repeats the command bytes df 19 00; A0 is the register's value while slot 0 runs.
    EXPECT_EQ(g.value("data").toString(), "df190000a0000000") << "the answer, register in byte 4";
}

} // namespace
