// The requester's rules over scripted buses: what is listed and selected, how arrivals and
// removals move the selection, what a request or reset does and prints.
#include "ScriptedUsbBus.h"
#include "ZqDeviceRequester.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tests script one or two buses, drive ZqDeviceRequester over them and check both its state
// and the calls that reached the bus. Devices put there with addPresent are taken up when
// listenDevWithVid runs; plug and unplug then signal changes that the requester has to follow by
// itself. selectedService and listedNames condense its state for comparison, while printed
// collects the lines it logs during one call. A service number identifies a device only within its
// own bus.
constexpr int mouseVid = 0x1209;
constexpr int mousePid = 0x0001;

ZqUsbDeviceInfo mouse(std::uint32_t service, const char *name = "Ostrix")
{
    return {service, mouseVid, mousePid, QString::fromUtf8(name)};
}
ZqUsbDeviceInfo keyboard(std::uint32_t service) { return {service, 0x046d, 0xc31c, QStringLiteral("USB Keyboard")}; }
ZqUsbDeviceInfo unnamedMouse(std::uint32_t service) { return {service, mouseVid, mousePid, QString()}; }

// Gives 0 when nothing is selected, so the devices in these tests are numbered from 1.
std::uint32_t selectedService(const ZqDeviceRequester &requester)
{
    const std::optional<ZqDeviceEntry> entry = requester.currDevDic();
    return entry ? entry->service : 0;
}

QStringList listedNames(const ZqDeviceRequester &requester)
{
    QStringList names;
    // Before the first listing the optional holds no list and value_or supplies an empty one, so
    // this helper cannot tell "never listed" from "listed nothing"; tests that care ask
    // has_value(). value_or returns by value, and the loop keeps that list alive.
    for (const ZqDeviceEntry &entry : requester.deviceArray().value_or(QList<ZqDeviceEntry>{}))
        names.append(entry.name);
    return names;
}

// Runs the body and returns the requester's diagnostic lines (debug category), one per line.
QStringList *capturedLines = nullptr;

// A Qt message handler is a plain function and carries no state, so it finds the current list
// through the pointer above. Other messages are dropped while it is installed, not passed to the
// previous handler.
void captureDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (capturedLines != nullptr && type == QtDebugMsg && qstrcmp(context.category, "ostrix.usb") == 0)
        capturedLines->append(message);
}

template <typename Body>
std::string printed(Body body)
{
    QStringList lines;
    // Set before the handler goes in and cleared after the previous one is back, so that messages
    // logged by the body find a live list.
    capturedLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(captureDebugLines);
    body();
    qInstallMessageHandler(previous);
    capturedLines = nullptr;
    // No newline follows the last line: a single message compares equal to its bare text, and no
    // message gives an empty string.
    return lines.join('\n').toStdString();
}

// The requester is built with the address of the bus, so the bus is declared first; members are
// destroyed in reverse order and the requester goes before it.
struct RequesterOverOneBus : testing::Test {
    ScriptedUsbBus bus;
    ZqDeviceRequester requester{{&bus}};
};

TEST_F(RequesterOverOneBus, ListsEveryNamedDeviceAndSelectsTheMouseByItsNumbers)
{
    bus.addPresent(keyboard(11));
    // Has the mouse's numbers and comes before 13, so selecting 13 shows that matching numbers
    // alone are not enough.
    bus.addPresent(unnamedMouse(12));
    bus.addPresent(mouse(13));
    requester.setIsPrintMsg(true);

    bool listening = false;
    const std::string out = printed([&] { listening = requester.listenDevWithVid(mouseVid, mousePid); });

    EXPECT_TRUE(listening);
    EXPECT_TRUE(requester.isDevOn()); // right after the call, although the fill itself selects nothing
    EXPECT_TRUE(requester.isSingleMode());
    EXPECT_TRUE(requester.isListenSelected());
    EXPECT_EQ(listedNames(requester), (QStringList{"USB Keyboard", "Ostrix"}));
    EXPECT_EQ(selectedService(requester), 13u);

    // Every device is announced; only listed ones show their handle.
    EXPECT_NE(out.find("-[ZqDeviceRequester deviceAdded:](): device added 11.\n *dev = "), std::string::npos) << out;
    // The searched text ends before the handle's value, which the test leaves open. The line for
    // 13 directly after the one for 12 shows that 12 got no handle line.
    EXPECT_NE(out.find("-[ZqDeviceRequester deviceAdded:](): device added 12.\n-[ZqDeviceRequester deviceAdded:](): device added 13.\n *dev = "),
              std::string::npos)
        << out;
}

TEST_F(RequesterOverOneBus, ADeviceWithoutProductNameIsNeverSelected)
{
    // Both ways in are tried: present at the listing (1) and arriving later (2).
    bus.addPresent(unnamedMouse(1));
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    EXPECT_FALSE(requester.isDevOn());

    bus.plug(unnamedMouse(2));
    EXPECT_FALSE(requester.isDevOn());
    EXPECT_TRUE(requester.deviceArray()->isEmpty());
}

TEST_F(RequesterOverOneBus, FollowsUnplugAndReplugWithoutBeingAskedAgain)
{
    bus.addPresent(keyboard(1));
    bus.addPresent(mouse(2));
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    requester.setIsPrintMsg(true);

    // The exact comparison also shows that losing the selected device prints nothing beyond the
    // removal line.
    const std::string out = printed([&] { bus.unplug(2); });
    EXPECT_FALSE(requester.isDevOn());
    EXPECT_EQ(out, "-[ZqDeviceRequester deviceRemoved:](): device removed 2.");

    bus.plug(mouse(3)); // plugged again: a new number
    EXPECT_TRUE(requester.isDevOn());
    EXPECT_EQ(selectedService(requester), 3u);
    EXPECT_EQ(listedNames(requester), (QStringList{"USB Keyboard", "Ostrix"}));

    // A removal of something never listed changes nothing.
    bus.unplug(99);
    EXPECT_EQ(selectedService(requester), 3u);
}

TEST_F(RequesterOverOneBus, WithTwoMiceTheFirstDiscoveredIsUsedUntilItGoes)
{
    // Discovery order is the order of these calls, because the scripted bus returns its devices as
    // they were appended.
    bus.addPresent(mouse(5, "Ostrix A"));
    bus.addPresent(mouse(6, "Ostrix B"));
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    EXPECT_EQ(selectedService(requester), 5u);

    std::uint8_t command[8] = {0xC4};
    // Bit 0x80 of 0x21 is clear, so the scripted bus records the eight bytes and copies nothing
    // back.
    IOUSBDevRequest request{0x21, 0x09, 0x0300, 0, 8, command, 0};
    ASSERT_TRUE(requester.sendDeviceRequest(&request));
    ASSERT_EQ(bus.transfers.size(), 1u);
    EXPECT_EQ(bus.transfers[0].service, 5u);

    bus.unplug(5);
    EXPECT_EQ(selectedService(requester), 6u);
    bus.plug(mouse(7, "Ostrix C"));
    EXPECT_EQ(selectedService(requester), 6u); // the earlier one stays selected
}

TEST_F(RequesterOverOneBus, BeforeAnyListingNothingIsSentAndTheRecordIsUntouched)
{
    bus.addPresent(mouse(1));
    EXPECT_FALSE(requester.isDevOn());
    EXPECT_FALSE(requester.deviceArray().has_value());

    std::uint8_t buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // wLenDone starts at 77, which no transfer of 8 bytes would leave behind, so a stray write to
    // it shows up below.
    IOUSBDevRequest request{0xA1, 0x01, 0x0300, 0, 8, buffer, 77};
    const IOUSBDevRequest before = request;
    EXPECT_FALSE(requester.sendDeviceRequest(&request));
    EXPECT_FALSE(requester.resetCurrDevice());
    // Not even "start" is logged: building the requester must not touch the bus.
    EXPECT_TRUE(bus.calls.isEmpty());
    EXPECT_EQ(request.wLenDone, before.wLenDone);
    // \10 is an octal escape, so the last byte compared is 8.
    EXPECT_EQ(std::memcmp(buffer, "\1\2\3\4\5\6\7\10", 8), 0);

    // Arrivals before the first listing are not taken either.
    bus.plug(mouse(2));
    EXPECT_FALSE(requester.deviceArray().has_value());
}

TEST_F(RequesterOverOneBus, AGetFillsTheCallersBufferAndAnErrorIsPrintedWithItsCode)
{
    bus.addPresent(mouse(1));
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    // The length has to be given: the bytes contain zeros, and a QByteArray made from the text
    // alone would end at the first one.
    bus.answer = [](const ScriptedUsbBus::Transfer &) { return QByteArray("\xDF\x19\x00\x00\xA3\x00\x00\x00", 8); };

    std::uint8_t buffer[8] = {};
    IOUSBDevRequest get{0xA1, 0x01, 0x0300, 0, 8, buffer, 0};
    ASSERT_TRUE(requester.sendDeviceRequest(&get));
    EXPECT_EQ(buffer[4], 0xA3);

    requester.setIsPrintMsg(true);
    bus.requestError = 32; // EPIPE
    bool sent = true;
    // 32 is 0x20, printed as eight hex digits.
    EXPECT_EQ(printed([&] { sent = requester.sendDeviceRequest(&get); }), "Request failed,OS reported error code 00000020");
    EXPECT_FALSE(sent);
    EXPECT_TRUE(requester.isDevOn()); // an error does not change the selection

    requester.setIsPrintMsg(false);
    // requestError is still 32, so this request fails as well; only the print flag differs.
    EXPECT_EQ(printed([&] { requester.sendDeviceRequest(&get); }), "");
}

// One row: the step that fails, the calls made up to then and the text printed. failingStep points
// to one of the bus's error members, and null means that no step fails. PrintTo lets gtest show
// the short name.
struct ResetCase {
    const char *name;
    int ScriptedUsbBus::*failingStep;
    QStringList expectedCalls;
    std::string expectedOutput;
    friend void PrintTo(const ResetCase &c, std::ostream *os) { *os << c.name; }
};

class ResetStopsAtTheFirstFailure : public testing::TestWithParam<ResetCase> {};

TEST_P(ResetStopsAtTheFirstFailure, PrintsOnlyThatStepsMessage)
{
    const ResetCase &c = GetParam();
    ScriptedUsbBus bus;
    bus.addPresent(mouse(4));
    ZqDeviceRequester requester({&bus});
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    requester.setIsPrintMsg(true);
    // Drops the "start" logged by the listing, so that only the reset's own calls are compared.
    bus.calls.clear();
    // Sets the chosen error member through the pointer. As a 32-bit unsigned number, -3 is
    // fffffffd, the code in the expected texts.
    if (c.failingStep != nullptr)
        bus.*c.failingStep = -3; // a libusb code, printed as the unsigned bit pattern

    bool reset = false;
    EXPECT_EQ(printed([&] { reset = requester.resetCurrDevice(); }), c.expectedOutput);
    EXPECT_EQ(reset, c.failingStep == nullptr);
    EXPECT_EQ(bus.calls, c.expectedCalls);
}

// A failing step is still logged but ends the sequence, so each expected list stops at the step
// that fails. The lambda turns the row's name into the end of the test name, hence names that are
// unique and made of letters only.
INSTANTIATE_TEST_SUITE_P(
    Steps, ResetStopsAtTheFirstFailure,
    testing::Values(
        ResetCase{"open", &ScriptedUsbBus::openError, {"open 4"},
                  "Exclusive Device open failed,OS reported error code fffffffd"},
        ResetCase{"reset", &ScriptedUsbBus::resetError, {"open 4", "reset 4"},
                  "Device reset failed,OS reported error code fffffffd"},
        ResetCase{"reenumerate", &ScriptedUsbBus::reenumerateError, {"open 4", "reset 4", "reenumerate 4"},
                  "USBDeviceReEnumerate failed,OS reported error code fffffffd"},
        ResetCase{"none", nullptr, {"open 4", "reset 4", "reenumerate 4"}, ""}),
    [](const testing::TestParamInfo<ResetCase> &param) { return std::string(param.param.name); });

TEST(RequesterOverTwoBuses, ListsBusByBusAndTellsEqualNumbersOnDifferentBusesApart)
{
    ScriptedUsbBus hidraw;
    ScriptedUsbBus virtualMice;
    // Both devices carry number 1: a requester matching by number alone would lose the mouse too
    // when hidraw unplugs its keyboard.
    hidraw.addPresent(keyboard(1));
    virtualMice.addPresent(mouse(1, "Ostrix Virtual Mouse"));
    ZqDeviceRequester requester({&hidraw, &virtualMice});
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    EXPECT_EQ(listedNames(requester), (QStringList{"USB Keyboard", "Ostrix Virtual Mouse"}));

    hidraw.unplug(1); // the keyboard, not the mouse with the same number
    EXPECT_EQ(listedNames(requester), (QStringList{"Ostrix Virtual Mouse"}));
    EXPECT_TRUE(requester.isDevOn());

    std::uint8_t command[8] = {};
    IOUSBDevRequest request{0x21, 0x09, 0x0300, 0, 8, command, 0};
    ASSERT_TRUE(requester.sendDeviceRequest(&request));
    // The request has to go to the bus that the selected device came from.
    EXPECT_TRUE(hidraw.transfers.empty());
    EXPECT_EQ(virtualMice.transfers.size(), 1u);
}

TEST(RequesterOverTwoBuses, ABusThatCannotStartIsReportedAndTheOthersStillServe)
{
    ScriptedUsbBus broken;
    ScriptedUsbBus working;
    broken.startError = 13; // EACCES
    broken.addPresent(mouse(1));
    working.addPresent(mouse(2));
    ZqDeviceRequester requester({&broken, &working});
    requester.setIsPrintMsg(true);

    bool listening = false;
    const std::string out = printed([&] { listening = requester.listenDevWithVid(mouseVid, mousePid); });
    EXPECT_TRUE(listening); // one bus is enough to go on
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // output begins with this line. 13 prints as 0000000d.
    EXPECT_EQ(out.rfind("-[ZqDeviceRequester listenForDevices](): IOMasterPort() returned 0000000d\n", 0), 0u) << out;
    EXPECT_EQ(selectedService(requester), 2u);

    // The signal is emitted although this bus failed to start; the size of 1 shows that nobody
    // took it.
    broken.plug(mouse(3)); // not followed
    EXPECT_EQ(requester.deviceArray()->size(), 1);

    // Now neither bus starts. The earlier list must not survive, yet the optional still holds a
    // list, an empty one, unlike the state before any listing.
    working.startError = 13;
    EXPECT_FALSE(requester.listenDevWithVid(mouseVid, mousePid)); // nothing to listen on
    EXPECT_FALSE(requester.isDevOn());
    EXPECT_TRUE(requester.deviceArray()->isEmpty());
}

TEST_F(RequesterOverOneBus, ListingAgainStartsFromTheDevicesPresentAndFollowsEachArrivalOnce)
{
    bus.addPresent(mouse(1));
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    bus.plug(keyboard(2));
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    // The keyboard came by signal during the first listing and is now among the devices present;
    // it must appear once.
    EXPECT_EQ(listedNames(requester), (QStringList{"Ostrix", "USB Keyboard"}));

    bus.plug(keyboard(3));
    // A connection left over from the first listing would add keyboard 3 twice and make this 4.
    EXPECT_EQ(requester.deviceArray()->size(), 3); // one entry, not one per listing
    EXPECT_EQ(selectedService(requester), 1u);
    EXPECT_EQ(bus.calls.count("start"), 2);
}

TEST(StaticNotificationFunctions, DoNothingWithoutARequester)
{
    ScriptedUsbBus bus;
    // With a null requester the calls only have to return; there is no state to check.
    staticDeviceAdded(nullptr, &bus, {mouse(1)});
    staticDeviceRemoved(nullptr, &bus, {1});

    ZqDeviceRequester requester({&bus});
    ASSERT_TRUE(requester.listenDevWithVid(mouseVid, mousePid));
    // Nothing is present on the bus, so the entry can come from this direct call alone.
    staticDeviceAdded(&requester, &bus, {mouse(1)});
    EXPECT_TRUE(requester.isDevOn());
    staticDeviceRemoved(&requester, &bus, {1});
    EXPECT_FALSE(requester.isDevOn());
}

} // namespace
