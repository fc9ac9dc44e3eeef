// Command channel. The waits go through OstrixAction::pace; they are the protocol's only pacing,
// since the mouse gives no ready signal.
#include "OstrixActionChannel.h"

#include "OstrixBuildConfig.h"
#include "OstrixPacedSteps.h"
#include "OstrixGlobals.h"
#include "OstrixPacer.h"
#include "OstrixRecords.h"
#include "ZqDeviceRequester.h"
#include "ZqLogger.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>

// Talks to the mouse through feature reports sent as USB control requests. Each report goes
// through transfer, which fills one request record, settles any wait still owed and counts
// failures. Short commands are zero-padded to shortCommandLength, go to interface 0 and are
// followed by commandWaitMs; SetCommand2 and GetCommand2 address interface 1. A memory read is an
// address write, a wait and a read back, offered as a blocking call and as steps. Slot activation,
// slot queries and the reset build on these. startListenDev has to set sysDeviceReq first, or
// transfers fail.
Q_LOGGING_CATEGORY(lcOstrixChannel, "ostrix.channel")

namespace {

constexpr std::uint8_t setReport = 0x09;
constexpr std::uint8_t getReport = 0x01;
constexpr std::uint8_t hostToInterface = 0x21;
// The same class request to an interface as 0x21, with the direction bit 0x80 set for reading.
constexpr std::uint8_t interfaceToHost = 0xA1;
// HID puts the report type in the high byte of wValue, 3 for feature, and the report ID in the low
// byte.
constexpr std::uint16_t featureReport = 0x0300;

std::uint64_t failedTransfers = 0;

// Returns false so that a caller can count and report a failure in one expression.
bool failed()
{
    ++failedTransfers;
    return false;
}

bool transfer(std::uint8_t type, std::uint8_t request, std::uint16_t value, std::uint16_t index,
              void *bytes, int length)
{
    // wLength is a 16-bit field, so a longer block would be cut silently. Refusals here count as
    // failed transfers as well.
    if (sysDeviceReq == nullptr || length < 0 || length > 0xFFFF || (bytes == nullptr && length > 0))
        return failed();
    IOUSBDevRequest record;
    record.bmRequestType = type;
    record.bRequest = request;
    record.wValue = value;
    record.wIndex = index;
    record.wLength = static_cast<std::uint16_t>(length);
    record.pData = bytes;
    record.wLenDone = 0;
    // What is left of a wait an earlier sequence did not take in place.
    OstrixAction::payOwedPace();
    return sysDeviceReq->sendDeviceRequest(&record) || failed();
}

// A first byte of 0x05 gives 0x0305; without bytes the ID is 0.
std::uint16_t reportValue(const std::uint8_t *bytes, int length)
{
    return static_cast<std::uint16_t>(featureReport + (bytes != nullptr && length > 0 ? bytes[0] : 0));
}

void sendShortCommandUnpaced(std::initializer_list<std::uint8_t> head)
{
    std::uint8_t command[OstrixAction::shortCommandLength] = {};
    // The copy is not bounded, so head may hold at most shortCommandLength bytes; those it leaves
    // out stay 0.
    std::copy(head.begin(), head.end(), command);
    OstrixAction::SetCommand(command, OstrixAction::shortCommandLength);
}

void sendShortCommand(std::initializer_list<std::uint8_t> head)
{
    sendShortCommandUnpaced(head);
    // The wait is taken whether or not the send succeeded.
    OstrixAction::pace(OstrixAction::commandWaitMs);
}

std::uint8_t lowByte(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t highByte(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }

} // namespace

namespace OstrixAction {

std::uint64_t failedTransferCount() { return failedTransfers; }

bool SetCommand(const std::uint8_t *bytes, int length)
{
    return transfer(hostToInterface, setReport, featureReport, 0, const_cast<std::uint8_t *>(bytes), length);
}

bool GetCommand(std::uint8_t *bytes, int length)
{
    return transfer(interfaceToHost, getReport, featureReport, 0, bytes, length);
}

bool SetCommand2(const std::uint8_t *bytes, int length)
{
    return transfer(hostToInterface, setReport, reportValue(bytes, length), 1, const_cast<std::uint8_t *>(bytes),
                    length);
}

bool GetCommand2(std::uint8_t *bytes, int length)
{
    // The report ID is taken from the buffer before the answer overwrites it, so the caller must
    // put it in bytes[0] beforehand.
    return transfer(interfaceToHost, getReport, reportValue(bytes, length), 1, bytes, length);
}

void refreshDeviceData() { sendShortCommand({0xC4, 0x00}); }

void setReadyPro(int slot, int SetCom)
{
    sendShortCommand({0xC4, static_cast<std::uint8_t>(SetCom), static_cast<std::uint8_t>(slot), 0});
}

void addReadyPro(OstrixPacedSteps &steps, int slot, int SetCom)
{
    // The step returns its wait instead of blocking, and captures by value because it may run
    // after this call has returned.
    steps.add([slot, SetCom] {
        sendShortCommandUnpaced({0xC4, static_cast<std::uint8_t>(SetCom), static_cast<std::uint8_t>(slot), 0});
        return commandWaitMs;
    });
}

void setReadyPro2(int slot, int SetCom)
{
    sendShortCommand({0xC4, static_cast<std::uint8_t>(SetCom), static_cast<std::uint8_t>(slot), 1});
}

void setSettingToDevicePro(std::uint8_t a, std::uint8_t Com2, std::uint8_t Com3)
{
    sendShortCommand({0xC4, 0x0F, a, Com2, Com3});
}

void setSettingToDevicePro2(std::uint8_t a, std::uint8_t Com2, std::uint8_t Com3)
{
    sendShortCommand({0xC5, 0x00, a, Com2, Com3});
}

// The write puts the data between the two address bytes; the read sends them side by side.
void setAdrrData(std::uint8_t data, std::uint16_t Addr)
{
    // Writing 0xA2 to address 0x0019 sends DE 19 A2 00, then zeros.
    sendShortCommand({0xDE, lowByte(Addr), data, highByte(Addr)});
}

std::uint8_t getAdrrDataWithAddr(std::uint16_t addr)
{
    std::uint8_t data = 0;
    OstrixPacedSteps steps;
    // The step writes into a local by reference, so runNow must finish the steps before data is
    // returned.
    addAdrrDataRead(steps, addr, [&data](std::uint8_t read) { data = read; });
    steps.runNow();
    return data;
}

void addAdrrDataRead(OstrixPacedSteps &steps, std::uint16_t addr, std::function<void(std::uint8_t data)> take)
{
    // Shared by both steps and kept alive by them: it carries the request out and is then
    // overwritten by the answer.
    auto buffer = std::make_shared<std::array<std::uint8_t, shortCommandLength>>(
        std::array<std::uint8_t, shortCommandLength>{0xDF, lowByte(addr), highByte(addr)});
    steps.add([buffer] {
        SetCommand(buffer->data(), shortCommandLength);
        return commandWaitMs;
    });
    steps.add([buffer, take = std::move(take)] {
        GetCommand(buffer->data(), shortCommandLength);
        // The request leaves byte 4 at 0, so take receives 0 when the read fails; it is called
        // either way.
        take((*buffer)[4]);
        return 0;
    });
}

void startListenDev()
{
    sysDeviceReq = ZqDeviceRequester::shareDeviceReq();
    sysDeviceReq->setIsPrintMsg(true);
    sysDeviceReq->listenDevWithVid(OstrixBuild::usbVendorId, OstrixBuild::usbProductId);
}

bool checkListenDev() { return sysDeviceReq != nullptr && sysDeviceReq->isDevOn(); }

void setProfileIndexToDevice(int slot)
{
    // Checked before the narrowing below, which would turn slot -1 into 255.
    if (slot < 0 || slot >= kSlotCount) {
        ZqLogger::getLogger().warning(QStringLiteral("Profile slot %1 was not activated: the mouse has slots 1 to %2.")
                                          .arg(slot + 1).arg(kSlotCount), lcOstrixChannel());
        return;
    }
    const auto slotByte = static_cast<std::uint8_t>(slot);
    // The low four bits of the register carry the slot: slot 2 is stored as 0xA2 and read back
    // with the 0x0F mask as 2. This holds only while kSlotCount is at most 16.
    setAdrrData(static_cast<std::uint8_t>(0xA0 + slotByte), activeSlotAddress);
    sendShortCommand({0xC4, 0x07, slotByte});
}

// A failed read also gives 0 and cannot be told from the first slot here.
int getProfileIndexByDevice() { return getAdrrDataWithAddr(activeSlotAddress) & 0x0F; }

void addProfileIndexRead(OstrixPacedSteps &steps, std::function<void(int slot)> take)
{
    addAdrrDataRead(steps, activeSlotAddress, [take = std::move(take)](std::uint8_t data) { take(data & 0x0F); });
}

int resetDevPro()
{
    if (!checkListenDev())
        return -1;
    // The reset does not pass through transfer, so an owed wait has to be settled here.
    payOwedPace();
    sysDeviceReq->resetCurrDevice();
    pace(resetWaitMs);
    // Read as getProfileIndexByDevice does, but knowing whether the answer came: a failed read
    // would give slot 0 and switch the user's profile.
    std::uint8_t buffer[shortCommandLength] = {0xDF, lowByte(activeSlotAddress), highByte(activeSlotAddress)};
    const bool asked = SetCommand(buffer, shortCommandLength);
    pace(commandWaitMs);
    // Without a sent address there is nothing to read back, so the read is skipped.
    const bool answered = asked && GetCommand(buffer, shortCommandLength);
    const int slot = buffer[4] & 0x0F;
    // The mask lets through 0 to 15, which can exceed the existing slots, so the value is checked
    // even after a good read.
    if (!answered || slot >= kSlotCount) {
        ZqLogger::getLogger().warning(answered ? QStringLiteral("After the reset the mouse reported active slot %1, which does not exist "
                                                                "(register 0x%2); no slot was activated.")
                                                     .arg(slot + 1).arg(buffer[4], 2, 16, QLatin1Char('0'))
                                               : QStringLiteral("After the reset the mouse's active slot could not be read; no slot "
                                                                "was activated. Pick a profile to activate one."),
                                      lcOstrixChannel());
        return -1;
    }
    setProfileIndexToDevice(slot);
    return slot;
}

} // namespace OstrixAction

std::uint8_t GetChecksum(const std::uint8_t *bytes, int count)
{
    if (bytes == nullptr)
        return 0;
    // A macro block sums 2048 bytes: eight at a time, as four 16-bit lanes of byte pairs (each
    // lane stays below 2^11 while the word is folded), then the bytes left over.
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    const std::size_t length = count > 0 ? static_cast<std::size_t>(count) : 0;
    unsigned sum = 0;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word = 0;
        // memcpy reads the word without needing alignment; the byte order does not matter to a
        // sum.
        std::memcpy(&word, bytes + i, sizeof word);
        // Adds neighbouring bytes into four lanes, which the next two lines fold into the lowest
        // one. Eight bytes of 0xFF give lanes of 510 and a folded total of 2040; the upper lanes
        // then hold partial sums, which the 0xFFFF mask drops.
        word = (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
        word += word >> 16;
        word += word >> 32;
        sum += static_cast<unsigned>(word & 0xFFFFu);
    }
    for (; i < length; ++i)
        sum += bytes[i];
    // Bytes 01 02 03 sum to 6 and give 0xFA. The outer mask turns 0x100 into 0 when the sum is
    // already a multiple of 256, as it is for a count of zero or less.
    return static_cast<std::uint8_t>((0x100u - (sum & 0xFFu)) & 0xFFu);
}
