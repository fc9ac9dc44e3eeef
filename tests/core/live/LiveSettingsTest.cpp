// Live writes into the running profile, checked against the in-process mouse: the commands,
// their order and spacing, and the bytes the mouse's running page ends up with; then captions.
#include "FirmwareLayout.h"
#include "MouseOnBus.h"
#include "OstrixActionChannel.h"
#include "OstrixActionLive.h"
#include "OstrixActionMacros.h"
#include "OstrixGlobals.h"
#include "OstrixMacroLibrary.h"
#include "ProfieController.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace FirmwareTest;
using namespace OstrixAction;

namespace {

// Checks what a live change puts on the bus of an in-process mouse and what its stored page then
// holds. The fixture makes profile 4 the running one and empties the log. A test fills
// currSetProfile or a button record, calls a setter, and compares the logged commands with a list
// timed by this helper, where command n is due at 30 * n: three commands stand at 0, 30 and 60.
// The setters work through shared globals, so the fixture resets them when a test ends.
std::vector<TimedTransfer> spaced(const std::vector<std::string> &commands)
{
    std::vector<TimedTransfer> out;
    for (std::size_t n = 0; n < commands.size(); ++n)
        out.push_back({30.0 * static_cast<double>(n), commands[n]});
    return out;
}

// Text of a one-byte write. With a = 0, address b lands 4 bytes further into the profile page:
// address 2 is read back by running(6), and 0x2E (46) by running(50).
std::string setting(int a, int b, int c) { return commandText({0xC4, 0x0F, a, b, c}); }

class LiveSettings : public testing::Test {
protected:
    void SetUp() override
    {
        resetMacroLibrary();
        loadCatalog(testCatalogXml());
        store = std::make_unique<ProfieController>(home.root() + QStringLiteral("/no-defaults"));
        sysProCon = store.get();
        store->setCurrFWProfileIndex(4);
        setProfileIndexToDevice(4); // the running slot
        // Emptied last, so nothing sent while selecting the slot is counted and a test's first
        // command stands at time 0.
        mouse.clear();
    }
    void TearDown() override
    {
        resetMacroLibrary();
        resetOstrixGlobals();
    }

    // The cast matters where char is signed: a stored 0xFF would otherwise be read as -1.
    std::uint8_t running(int byte) const
    {
        return static_cast<std::uint8_t>(mouse.profileBlock(4).at(byte));
    }

    // Declared before store, which is built on home.root(): members are destroyed in reverse
    // order, so the folder outlives the store.
    OstrixTest::TempHome home;
    MouseOnBus mouse;
    std::unique_ptr<ProfieController> store;
};

TEST_F(LiveSettings, ReportRate)
{
    setRateToDevice(3);
    EXPECT_EQ(mouse.timeline(), spaced({setting(0, 0, 1)}));
    // One command, yet the total is 60: a rate change waits 30 longer than the other setters here,
    // whose totals are 30 per command.
    EXPECT_EQ(mouse.pacer.total(), 60);
    EXPECT_EQ(running(4), 1);
    mouse.clear();
    setRateToDevice(0);
    EXPECT_EQ(mouse.timeline(), spaced({setting(0, 0, 8)}));
    EXPECT_TRUE(mouse.allAccepted());
}

TEST_F(LiveSettings, DpiLevelsAllFiveXBeforeYThenLevelAndLift)
{
    currSetProfile.dpiLevel = 2;
    currSetProfile.currSelectDPI = 1;
    currSetProfile.xSensArr = {10, 20, 30, 40, 50};
    currSetProfile.ySensArr = {11, 21, 31, 41, 51};
    currSetProfile.liftHeight = 9;
    setSettingToDevice();
    std::vector<std::string> expected;
    // All five levels go out although dpiLevel is 2. The x value goes first despite its higher
    // address: for n = 4, 50 goes to address 24, then 51 to 23.
    for (int n = 0; n < 5; ++n) {
        expected.push_back(setting(0, 4 + 5 * n, 10 * (n + 1)));
        expected.push_back(setting(0, 3 + 5 * n, 10 * (n + 1) + 1));
    }
    expected.push_back(setting(0, 2, 0x21));
    expected.push_back(setting(1, 1, 0));
    // The lift height is sent twice: combined as 9 | 0x20 = 0x29, then plain in the 0xC5 command.
    expected.push_back(setting(0, 1, 9 | 0x20));
    expected.push_back(commandText({0xC5, 0x00, 0x2E, 9, 0}));
    EXPECT_EQ(mouse.timeline(), spaced(expected));
    EXPECT_EQ(mouse.pacer.total(), 420);
    EXPECT_TRUE(mouse.allAccepted());
    EXPECT_EQ(running(6), 0x21);
    EXPECT_EQ(running(7 + 5 * 4), 51);
    EXPECT_EQ(running(8 + 5 * 4), 50);
    EXPECT_EQ(running(5), 0x29);
}

TEST_F(LiveSettings, ColoursThenTheLightingEnd)
{
    // The value 0x10A does not fit in a byte. Its low eight bits, 0x0A, are sent, which is the 10
    // read back below.
    currSetProfile.lightColorArr = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0x10A, 11, 12}}};
    // Starts on another profile, so the later check for 4 shows that the setter itself moves to
    // the running one.
    currSetProfileID = 0;
    setColorToDevice2();
    std::vector<std::string> expected;
    // Zones are 4 bytes apart, and a colour fills the last three. The byte before it, such as 0x2A
    // for zone 1, holds the zone's mode and is not touched here.
    for (int z = 0; z < 4; ++z)
        for (int c = 0; c < 3; ++c)
            expected.push_back(setting(0, 0x27 + 4 * z + c, (3 * z + c + 1) & 0xFF));
    expected.push_back(commandText({0xC4, 0x03, 3, 3, 3}));
    EXPECT_EQ(mouse.timeline(), spaced(expected));
    EXPECT_EQ(mouse.pacer.total(), 390);
    EXPECT_EQ(currSetProfileID, 4);
    EXPECT_EQ(running(42 + 4 * 3 + 1), 10);
    EXPECT_EQ(mouse.device.firmware().lightingEndCount(), 1);
}

// One modeType becomes a mode byte for each of the four zones, and they can differ: type 0 gives
// 1, 1, 2, 1. The lighting command closes the run, as it does for colours.
TEST_F(LiveSettings, LedModes)
{
    currSetProfile.modeType = 0;
    setModelToDevice();
    EXPECT_EQ(mouse.timeline(), spaced({setting(0, 0x26, 1), setting(0, 0x2A, 1), setting(0, 0x2E, 2), setting(0, 0x32, 1),
                                        commandText({0xC4, 0x03, 3, 3, 3})}));
    mouse.clear();
    currSetProfile.modeType = 7;
    setModelToDevice();
    EXPECT_EQ(mouse.timeline(), spaced({setting(0, 0x26, 3), setting(0, 0x2A, 3), setting(0, 0x2E, 3), setting(0, 0x32, 3),
                                        commandText({0xC4, 0x03, 3, 3, 3})}));
    EXPECT_EQ(running(42 + 8), 3);
}

TEST_F(LiveSettings, OneButton)
{
    struct Case {
        const char *what;
        int index;
        BTN_INFO record;
        std::string command;
    };
    const auto button = [](std::uint32_t table, std::array<std::uint32_t, 4> keyBit) {
        BTN_INFO b;
        b.FuncTableId = table;
        b.KeyBit = keyBit;
        return b;
    };
    // Buttons 14 and 15 go to slots 17 and 18, while 0 and 13 keep their number. Keyboard records
    // are rebuilt: key A's trailing 7s are sent as 0, and the arrow, given with table 1, is sent
    // as table 2 with 5 and 6 kept. The DPI shift record passes through unchanged.
    const Case cases[] = {
        {"key A on the last button uses slot 18", 15, button(2, {0, 7, 7, 7}), commandText({0xC4, 0x0E, 0x12, 2, 0, 4, 0, 0})},
        {"right control as modifier bit", 13, button(2, {62, 0, 0, 0}), commandText({0xC4, 0x0E, 13, 2, 8, 0, 0, 0})},
        {"arrow keeps the last two bytes", 14, button(1, {0xF2, 1, 5, 6}), commandText({0xC4, 0x0E, 17, 2, 8, 0x50, 5, 6})},
        {"DPI shift", 0, button(0x10, {8, 9, 0, 0}), commandText({0xC4, 0x0E, 0, 0x10, 8, 9, 0, 0})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mouse.clear();
        setBtnInfoToDevicePro(c.index, c.record);
        EXPECT_EQ(mouse.timeline(), spaced({c.command}));
        EXPECT_EQ(mouse.pacer.total(), 30);
        EXPECT_EQ(currSetProfileID, 4);
    }
    // Records take 5 bytes from offset 58, so slot 18 starts at 148. The first case's record is
    // still there because later cases wrote other slots.
    EXPECT_EQ(mouse.profileBlock(4).mid(58 + 5 * 18, 5), QByteArray("\x02\x00\x04\x00\x00", 5));
    EXPECT_TRUE(mouse.allAccepted());
}

TEST_F(LiveSettings, AMacroButtonWritesItsMacroIntoTheCurrentSlotFirst)
{
    MacroInfo *macro = addMacorByName(QStringLiteral("Burst"));
    macro->keyInfoArr = {{120, 3, 0}, {120, 4, 0}};
    // A mark on another button: finding it in currFWProfile shows that the rest of currSetProfile
    // goes along with the changed record.
    currSetProfile.btnInfo[1].FuncTableId = 0x0F;
    BTN_INFO r;
    r.FuncID = 6;
    r.FuncTableId = 6;
    r.btnType = 2;
    r.KeyBit = {2, 5, 7, 9};
    r.MacroID = static_cast<std::uint32_t>(macro->macroId);

    setBtnInfoToDevicePro(9, r);
    const int n = FirmwareLayout::macroBlockNumber(4, 9);
    EXPECT_EQ(mouse.timeline(), spaced({commandText({0xC4, 0x0B, n, 1}), blockWrite(4, n),
                                        commandText({0xC4, 0x0E, 9, 6, 2, 5, 7, 9})}));
    EXPECT_EQ(currFWProfile.btnInfo[9], r);
    EXPECT_EQ(currFWProfile.btnInfo[1].FuncTableId, 0x0Fu);
    const QByteArray block = mouse.macroBlock(4, 9);
    EXPECT_EQ(block.mid(4, 2), QByteArray("\x04\x04", 2)); // repeat 5 times: type 4, count 4
    // Steps without a delay take one byte: 120 is 0x78 for the press, and the release adds the top
    // bit, 0x78 | 0x80 = 0xF8.
    EXPECT_EQ(block.mid(52, 3), QByteArray("\x78\xF8\x00", 3));

    mouse.clear();
    // No macro has this number. The 0x0B command still goes out but no block follows, and the
    // button becomes 0xFF with its first two bytes zeroed.
    r.MacroID = 999;
    setBtnInfoToDevicePro(9, r);
    EXPECT_EQ(mouse.timeline(), spaced({commandText({0xC4, 0x0B, n, 1}), commandText({0xC4, 0x0E, 9, 0xFF, 0, 0, 7, 9})}));
    EXPECT_TRUE(mouse.allAccepted());
}

TEST_F(LiveSettings, Captions)
{
    MacroInfo *named = addMacorByName(QStringLiteral("Burst"));
    MacroInfo *generated = addMacorByName(QStringLiteral("brf_fw_macro_tag_4_2"));
    store->setLaunchPath(QStringLiteral("/opt/games/Space Game.sh"), 4, 7);
    store->setLaunchPath(QStringLiteral("/usr/bin/editor"), 4, 8);
    store->setLaunchPath(QStringLiteral("/usr/bin/"), 4, 10);
    store->setLaunchPath(QStringLiteral("/home/u/.tool"), 4, 11);
    store->setLaunchPath(QStringLiteral("/opt/Kit.app//"), 4, 12);
    store->setLaunchPath(QStringLiteral("/srv/backup.tar.gz"), 4, 13);

    // MacroID has two roles: for type 2 it is a macro's number, for type 3 it selects the
    // sub-kind, so with key 12 a 2 gives "Q" and a 7 gives nothing.
    const auto rec = [](std::uint32_t type, std::uint32_t funcId, std::uint32_t macroId, std::uint32_t key0 = 0) {
        BTN_INFO b;
        b.btnType = type;
        b.FuncID = funcId;
        b.MacroID = macroId;
        b.KeyBit[0] = key0;
        return b;
    };
    BTN_INFO launchWithPathInRecord = rec(5, 15, 0);
    std::snprintf(launchWithPathInRecord.app_path.data(), launchWithPathInRecord.app_path.size(), "/bin/ls");

    struct Case {
        const char *what;
        BTN_INFO record;
        int index;
        QString caption; // null: none
    };
    // A launch caption comes from the path stored for that button, not from the record's app_path.
    // It is the last path part without its last extension; a leading dot starts no extension.
    const Case cases[] = {
        {"named macro", rec(2, 6, static_cast<std::uint32_t>(named->macroId)), 0, QStringLiteral("Burst")},
        {"generated macro name", rec(2, 6, static_cast<std::uint32_t>(generated->macroId)), 2, QStringLiteral("MACRO KEY")},
        {"missing macro", rec(2, 6, 999), 0, QString()},
        {"mouse function", rec(3, 3, 1), 0, QStringLiteral("Right Click")},
        {"mouse function not in the catalog", rec(3, 0x44, 1), 0, QString()},
        {"keyboard key", rec(3, 2, 2, 12), 0, QStringLiteral("Q")},
        {"other sub-kind", rec(3, 2, 7, 12), 0, QString()},
        {"sensitivity", rec(4, 5, 0), 0, QStringLiteral("DPI Cycle")},
        {"launch", rec(5, 15, 0), 7, QStringLiteral("Space Game")},
        {"launch without extension", rec(5, 15, 0), 8, QStringLiteral("editor")},
        {"launch without stored path", launchWithPathInRecord, 9, QString()},
        {"launch of a folder path", rec(5, 15, 0), 10, QStringLiteral("bin")},
        {"launch of a dot-file", rec(5, 15, 0), 11, QStringLiteral(".tool")},
        {"launch with trailing slashes", rec(5, 15, 0), 12, QStringLiteral("Kit")},
        {"launch keeps all but the last extension", rec(5, 15, 0), 13, QStringLiteral("backup.tar")},
        {"disabled", rec(6, 255, 0), 0, QStringLiteral("Disable")},
        {"T key", rec(1, 0xEF, 0), 0, QStringLiteral("T Key")},
        {"page up", rec(1, 0xF0, 0), 0, QStringLiteral("Page UP(Win)")},
        {"page down", rec(0, 0xF1, 0), 0, QStringLiteral("Page Down(Win)")},
        {"other default", rec(1, 0x0D, 0), 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString caption = getBtnCaption(c.record, c.index);
        // Compared separately because Qt treats a null and an empty string as equal.
        EXPECT_EQ(caption.isNull(), c.caption.isNull());
        EXPECT_EQ(caption, c.caption);
    }
    EXPECT_TRUE(mouse.bus.transfers().isEmpty());
}

} // namespace
