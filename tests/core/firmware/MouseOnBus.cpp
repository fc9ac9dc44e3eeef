// The in-process mouse fixture and the test catalog.
#include "MouseOnBus.h"

#include "FirmwareLayout.h"
#include "OstrixActionCatalog.h"
#include "OstrixBuildConfig.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "OstrixMacroLibrary.h"

#include <QDomDocument>
#include <gtest/gtest.h>

#include <ostream>

namespace FirmwareTest {

// GoogleTest finds this overload through the argument's namespace and uses it when a comparison
// fails, so a mismatch prints as "30 ms GET 1: report 6" rather than as raw bytes.
std::ostream &operator<<(std::ostream &out, const TimedTransfer &transfer)
{
    return out << transfer.t << " ms " << transfer.what;
}

// Gives the same text that timeline() builds for a command, so the two compare as strings. The
// buffer is fixed at eight bytes, so head may hold at most eight values; those not given stay
// zero. {0xC4, 0x0B} becomes "SET 0: C4 0B 00 00 00 00 00 00".
std::string commandText(std::initializer_list<int> head)
{
    QByteArray bytes(8, '\0');
    int i = 0;
    for (const int b : head)
        bytes[i++] = static_cast<char>(b);
    return "SET 0: " + bytes.toHex(' ').toUpper().toStdString();
}

// timeline() words its block transfers with this helper and blockRead(), so the expected and the
// recorded text cannot drift apart.
std::string blockWrite(int reportId, int number)
{
    return "SET 1: report " + std::to_string(reportId) + " block " + std::to_string(number);
}

std::string blockRead(int reportId) { return "GET 1: report " + std::to_string(reportId); }

// The device's clock and the pacer's callback both capture this and share now, which ties them to
// the object's address and is why the class cannot be copied. The bus must hold the device before
// the requester looks for it.
MouseOnBus::MouseOnBus() : device(VirtualMouseFirmware(), [this] { return now; })
{
    resetOstrixGlobals();
    // The wait returns at once and only adds to now, so tests take no real time: after waits of 10
    // and 5 ms the device sees the clock at 15.
    pacer.onWait = [this](int ms) { now += ms; };
    device.setStrict(true);
    bus.plug(device);
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and that is
    // not allowed in a constructor.
    EXPECT_TRUE(requester.listenDevWithVid(OstrixBuild::usbVendorId, OstrixBuild::usbProductId));
    // The global points at a member, so it must not be used after this fixture is gone, and a
    // second live fixture would take it over.
    sysDeviceReq = &requester;
}

// The body runs before the members are destroyed, so the globals are reset while the requester
// still exists.
MouseOnBus::~MouseOnBus() { resetOstrixGlobals(); }

std::vector<TimedTransfer> MouseOnBus::timeline() const
{
    std::vector<TimedTransfer> out;
    for (const VirtualMouseBus::Transfer &entry : bus.transfers()) {
        const VirtualMouseTransfer &t = entry.record.transfer;
        std::string what;
        // wIndex 0 marks a command, and its whole payload becomes the text. For block transfers
        // the low byte of wValue is the report number, and a write also needs a payload long
        // enough to hold the block number byte. That byte is read as unsigned, so block 0x80
        // prints as 128 and not as a negative number.
        if (t.wIndex == 0)
            what = t.isSet() ? "SET 0: " + t.data.toHex(' ').toUpper().toStdString() : "GET 0: command";
        else if (t.isSet())
            what = blockWrite(t.wValue & 0xFF, static_cast<std::uint8_t>(t.data.at(FirmwareLayout::kBlockNumberByte)));
        else
            what = blockRead(t.wValue & 0xFF);
        // Times count from the last clear(): a transfer at 130 ms with origin 100 is listed at 30.
        out.push_back({entry.record.t - origin, what});
    }
    return out;
}

// Adds a test failure for each refused transfer and goes on, so one run shows them all with the
// firmware's note. An empty log counts as accepted.
bool MouseOnBus::allAccepted() const
{
    bool all = true;
    for (const VirtualMouseBus::Transfer &t : bus.transfers()) {
        if (!t.record.accepted) {
            ADD_FAILURE() << "transfer at " << t.record.t << " ms not taken: " << t.record.note.toStdString();
            all = false;
        }
    }
    return all;
}

// Starts a new measurement without a new mouse: the blocks already stored stay, and now keeps its
// value, so the device's clock never jumps back.
void MouseOnBus::clear()
{
    bus.clearTransfers();
    pacer.clear();
    origin = now;
}

QByteArray MouseOnBus::profileBlock(int slot) const
{
    // slot indexes the images directly, so it must name an existing slot.
    return device.firmware().image().slotImages[static_cast<std::size_t>(slot)].profile.value_or(QByteArray());
}

QByteArray MouseOnBus::nameBlock(int slot) const
{
    return device.firmware().image().slotImages[static_cast<std::size_t>(slot)].name.value_or(QByteArray());
}

QByteArray MouseOnBus::macroBlock(int slot, int buttonIndex) const
{
    const auto &macros = device.firmware().image().slotImages[static_cast<std::size_t>(slot)].macros;
    // Macros are keyed by the button's slot in the firmware layout, not by buttonIndex itself,
    // hence the conversion. find() leaves the map as it is when the button has no macro.
    const auto it = macros.find(FirmwareLayout::buttonSlot(buttonIndex));
    return it == macros.end() ? QByteArray() : it->second;
}

void loadCatalog(const QString &xml)
{
    // The reset comes before parsing, so a document that fails to parse does not leave the
    // previous test's menus in place.
    resetCatalogMenus();
    QDomDocument document;
    // A failure here returns from this function only; the calling test carries on unless it checks
    // for fatal failures.
    ASSERT_TRUE(document.setContent(xml));
    const QDomElement root = document.documentElement();
    OstrixAction::initMacroInsertMenulist(root.firstChildElement(QStringLiteral("MacroInsertMenu")));
    OstrixAction::initSingleMenulist(root.firstChildElement(QStringLiteral("SingleMenu")));
    OstrixAction::initSensitivityMenulist(root.firstChildElement(QStringLiteral("SensitivityMenu")));
}

// The macro entries hold Mac key codes: 0x37 is 55, Command, and 0x08 is C. Two of them place a
// code behind an 0xFF to show that the keys end there: Copy must not gain the A of its trailing
// 0x00, and Nothing must not gain Command.
QString testCatalogXml()
{
    return QStringLiteral(R"(<MenuInfo>
  <MacroInsertMenu>
    <Item title="Insert Keys Before" functionID="0x01" KeyBit1="0xFF" KeyBit2="0xFF" KeyBit3="0xFF" KeyBit4="0xFF"/>
    <Item title="Copy" functionID="0x10" KeyBit1="0x37" KeyBit2="0x08" KeyBit3="0xFF" KeyBit4="0x00"/>
    <Item title="Task Manager" functionID="0x11" KeyBit1="0x3B" KeyBit2="0x38" KeyBit3="0x35" KeyBit4="0xFF"/>
    <Item title="Nothing" functionID="0x12" KeyBit1="0xFF" KeyBit2="0x37" KeyBit3="0xFF" KeyBit4="0xFF"/>
  </MacroInsertMenu>
  <SingleMenu>
    <Item title="Left Click" functionID="0x01" functionTableID="0x01" KeyBit1="0x01" KeyBit2="0x00" KeyBit3="0x00" KeyBit4="0x00"/>
    <Item title="Right Click" functionID="0x03" functionTableID="0x01" KeyBit1="0x02" KeyBit2="0x00" KeyBit3="0x00" KeyBit4="0x00"/>
    <Item title="Wheel Up" functionID="0x0A" functionTableID="0x00" KeyBit1="0x01" KeyBit2="0x00" KeyBit3="0x00" KeyBit4="0x00"/>
    <Item title="Volume Up" functionID="0x10" functionTableID="0x04" KeyBit1="0xE9" KeyBit2="0x00" KeyBit3="0x00" KeyBit4="0x00"/>
    <Item title="Next Desktop" functionID="0x06" functionTableID="0x01" KeyBit1="0xF1" KeyBit2="0x00" KeyBit3="0x00" KeyBit4="0x00"/>
    <Item title="Previous Desktop" functionID="0x05" functionTableID="0x01" KeyBit1="0xF2" KeyBit2="0x00" KeyBit3="0x00" KeyBit4="0x00"/>
  </SingleMenu>
  <SensitivityMenu>
    <Item title="DPI Shift" functionID="0x01" functionTableID="0x10"/>
    <Item title="DPI Up" functionID="0x02" functionTableID="0x09"/>
    <Item title="DPI Down" functionID="0x03" functionTableID="0x0A"/>
    <Item title="DPI Lock" functionID="0x04" functionTableID="0x0B"/>
    <Item title="DPI Cycle" functionID="0x05" functionTableID="0x15"/>
  </SensitivityMenu>
</MenuInfo>)");
}

} // namespace FirmwareTest
