// Whole slots written into the in-process mouse and read back: what the mouse holds afterwards,
// the records and macros that come back, and the order and spacing of every transfer.
#include "FirmwareLayout.h"
#include "MacroBlockCodec.h"
#include "MouseOnBus.h"
#include "OstrixActionFirmware.h"
#include "OstrixActionMacroBlocks.h"
#include "OstrixActionMacros.h"
#include "OstrixGlobals.h"
#include "OstrixMacroLibrary.h"
#include "ProfieController.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <map>

using namespace FirmwareTest;
using namespace OstrixAction;

namespace {

// Key codes as records and macro steps hold them on the application's side. The bytes in a block
// differ: the codec tests show key 12 released going out as 0x94, which is code 0x14 with the
// release bit 0x80.
constexpr int kShift = 56, kA = 0, kQ = 12;

BTN_INFO record(std::uint32_t funcId, std::uint32_t table, std::uint32_t type, std::array<std::uint32_t, 4> keyBit,
                std::uint32_t macroId)
{
    BTN_INFO b;
    b.FuncID = funcId;
    b.FuncTableId = table;
    b.btnType = type;
    b.KeyBit = keyBit;
    b.MacroID = macroId;
    return b;
}

// Every kind of assignment, as the decoder gives it back.
std::array<BTN_INFO, kButtonCount> everyKind(int slot)
{
    // The DPI shift record is the one that depends on the slot: slot 3 gives KeyBit {11, 8, 0, 0}.
    // A profile read from the wrong slot therefore differs even in its button records.
    const auto s = static_cast<std::uint32_t>(slot);
    return {
        record(1, 1, 3, {1, 0, 0, 0}, 1),             // left click
        record(3, 1, 3, {2, 0, 0, 0}, 1),             // right click
        record(2, 2, 3, {kQ, 0x14, 0, 0}, 2),         // key Q
        record(2, 2, 3, {kShift, 0, 0, 0}, 2),        // left shift, as a modifier bit
        record(6, 1, 3, {0xF1, 0, 0, 0}, 1),          // next desktop, sent as Control + Right
        record(1, 0x10, 4, {8 + s, 8, 0, 0}, 0),      // DPI shift
        record(5, 0x15, 4, {0, 0, 0, 0}, 0),          // DPI cycle
        record(15, 15, 5, {0, 0, 0, 0}, 0),           // launch
        record(255, 255, 6, {0, 0, 0, 0}, 0),         // disabled
        record(0x0D, 0x0D, 1, {0, 0, 0, 0}, 0),       // a code the host passes through
        record(0x0A, 0, 3, {1, 0, 0, 0}, 1),          // wheel up
        record(0x10, 4, 3, {0xE9, 0, 0, 0}, 1),       // volume up
        record(4, 4, 3, {3, 0, 0, 0}, 1),             // a media code the catalog does not name
        record(5, 1, 3, {0xF2, 0, 0, 0}, 1),          // previous desktop
        record(0x0A, 0, 3, {1, 0, 0, 0}, 1),
        record(1, 1, 3, {1, 0, 0, 0}, 1),
    };
}

// Slot s has its first min(s, 8) of these buttons playing macros: the last buttons (slots 17
// and 18) first, then the side buttons.
const std::vector<int> kMacroOrder{15, 12, 14, 13, 11, 10, 9, 8};

// The list order decides which buttons get macros; the sort then gives the ascending order in
// which their transfers are expected. Slot 0 has none, slot 3 takes 15, 12 and 14 and returns 12,
// 14, 15, and slots 8 and 9 both use all eight. The cap at 8 keeps the copy inside the list.
std::vector<int> macroButtonsOf(int slot)
{
    std::vector<int> buttons(kMacroOrder.begin(), kMacroOrder.begin() + std::min(slot, 8));
    std::sort(buttons.begin(), buttons.end());
    return buttons;
}

// Slot and button are both part of the name because macros read back join the library by name: a
// repeated name would bind two buttons to one macro.
QString macroNameOf(int slot, int button)
{
    // One macro per slot is nameless, which the mouse gives back under a generated name.
    if (button == 12)
        return QStringLiteral("brf_fw_macro_tag_%1_%2").arg(slot).arg(button);
    return QStringLiteral("S%1 button %2").arg(slot).arg(button);
}

// The first pause carries the slot (20 to 29) and the last one the button (8 to 15), so a macro
// read from the wrong block is noticed. Both stay above zero, since a pause of zero has no delay
// record and would change the byte length the tests expect.
QList<MacroKeyInfo> macroStepsOf(int slot, int button)
{
    QList<MacroKeyInfo> steps{
        {kA, MacroKeyInfo::kKeyDown, 20 + slot},
        {kA, MacroKeyInfo::kKeyUp, 0},
        {120, MacroKeyInfo::kMouseDown, 300},
        {120, MacroKeyInfo::kMouseUp, 0},
        {0x10, MacroKeyInfo::kCommand, 15},     // Command + C, then a pause
        {0x11, MacroKeyInfo::kCommand, 0},      // Control + Shift + Escape
        {122, MacroKeyInfo::kMouseDown, 70000}, // held at the 16-bit top
        {122, MacroKeyInfo::kMouseUp, button},
    };
    return steps;
}

// What a macro of macroStepsOf reads back as: every step as written, the commands recognised
// from their keys; only the pause beyond 16 bits is held at the top.
std::vector<MacroKeyInfo> stepsReadBack(int slot, int button)
{
    return {
        {kA, 0, 20 + slot}, {kA, 1, 0}, {120, 3, 300}, {120, 4, 0},
        {0x10, 2, 15}, {0x11, 2, 0},
        {122, 3, 65535}, {122, 4, button},
    };
}

// Buttons 8 to 15 run through modes 1 to 4 twice. Mode 2, the one that keeps a count, falls on
// buttons 9 and 13 and so first occurs in slot 4.
int repeatModeOf(int button) { return 1 + button % 4; }

// Adds the slot's macros to the library as a side effect, so it has to run after a library reset
// and before the write, which finds each macro by the number in its button record. The numbers are
// also handed back in macroIds, keyed by button.
Ostrix_PROFILE slotProfile(int slot, std::map<int, int> &macroIds)
{
    Ostrix_PROFILE p;
    p.btnInfo = everyKind(slot);
    for (const int i : macroButtonsOf(slot)) {
        MacroInfo *macro = addMacorByName(macroNameOf(slot, i));
        macro->keyInfoArr = macroStepsOf(slot, i);
        macroIds[i] = macro->macroId;
        // KeyBit starts with the repeat mode, followed by the count. Every macro button gets a
        // count of 3, although modes other than 2 do not bring it back from the mouse.
        p.btnInfo[static_cast<std::size_t>(i)] = record(6, 6, 2, {static_cast<std::uint32_t>(repeatModeOf(i)), 3, 0, 0},
                                                        static_cast<std::uint32_t>(macro->macroId));
    }
    p.poRate = static_cast<std::uint32_t>(slot % 4);
    p.liftHeight = static_cast<std::uint32_t>(slot + 1);
    p.dpiLevel = static_cast<std::uint32_t>(1 + slot % 5);
    // The selected level counts from zero: slot 7 has 3 levels and selects index 2, its last.
    p.currSelectDPI = p.dpiLevel - 1;
    // Levels beyond dpiLevel keep the defaults of a new profile. The axes get different values so
    // that swapped ones would show: slot 7 has 15, 23, 31 for x and 11, 15, 19 for y.
    for (std::uint32_t n = 0; n < p.dpiLevel; ++n) {
        p.xSensArr[n] = 8 * (n + 1) + static_cast<std::uint32_t>(slot);
        p.ySensArr[n] = 4 * (n + 1) + static_cast<std::uint32_t>(slot);
    }
    p.modeType = static_cast<std::uint32_t>(slot % 2);
    // The first component tells the slots apart and still fits a byte in slot 9, where it is 225;
    // the second tells the zones apart.
    for (std::uint32_t z = 0; z < kLedZoneCount; ++z)
        p.lightColorArr[z] = {25u * static_cast<std::uint32_t>(slot), 60u * z, 255u - static_cast<std::uint32_t>(slot)};
    return p;
}

// The transfers of a whole-slot write and read, with their times, as the protocol lays them out.
std::vector<TimedTransfer> writeSequence(int slot, const std::vector<int> &macroButtons)
{
    // Block 6 holds the name, block 4 a macro and block 5 the profile. The command C4 00 ends an
    // update; it follows the name block and again the profile block, which is why the firmware
    // counts two per slot.
    std::vector<TimedTransfer> out{{0, blockWrite(6, slot)}, {30, commandText({0xC4, 0x00})}};
    double t = 60;
    // Each macro takes 60: its command, with 1 as last byte for writing, and the block 30 later.
    // With macros on buttons 12 and 15 of slot 2 the commands go out at 60 and 120, the blocks at
    // 90 and 150, the profile at 180 and the last update end at 210, for a total wait of 240.
    for (const int i : macroButtons) {
        const int n = FirmwareLayout::macroBlockNumber(slot, i);
        out.push_back({t, commandText({0xC4, 0x0B, n, 1})});
        out.push_back({t + 30, blockWrite(4, n)});
        t += 60;
    }
    // The profile comes after the macros, and its record for a macro button depends on them: a
    // button whose macro was not found is written as disabled.
    out.push_back({t, blockWrite(5, slot)});
    out.push_back({t + 30, commandText({0xC4, 0x00})});
    return out;
}

std::vector<TimedTransfer> readSequence(int slot, const std::vector<int> &macroButtons)
{
    // Reading asks for a block with a command and fetches it 30 later. The name comes first
    // because a slot without one is given up at that point, before its profile is requested.
    std::vector<TimedTransfer> out{{0, commandText({0xC4, 0x0C, slot, 0})}, {30, blockRead(6)},
                                   {60, commandText({0xC4, 0x0C, slot, 0})}, {90, blockRead(5)}};
    double t = 120;
    // A macro adds 30 here instead of 60, so the next command shares its time with the read before
    // it. Two macros give commands at 120 and 150, reads at 150 and 180, and a total wait of 180.
    for (const int i : macroButtons) {
        out.push_back({t, commandText({0xC4, 0x0B, FirmwareLayout::macroBlockNumber(slot, i), 0})});
        out.push_back({t + 30, blockRead(4)}); // no wait after a macro read
        t += 30;
    }
    return out;
}

// Connects the application's globals to a virtual mouse and a fresh profile store. GoogleTest
// builds a new fixture for each test, but the library and the globals outlive it, so both are
// reset around every test. Members are destroyed in reverse order, so the store goes before the
// temporary home it was given a path in.
class FirmwareTransfers : public testing::Test {
protected:
    void SetUp() override
    {
        resetMacroLibrary();
        // The catalog supplies the keys of the command steps. A command is played as its keys, so
        // without them it would be left out of the macro block.
        loadCatalog(testCatalogXml());
        store = std::make_unique<ProfieController>(home.root() + QStringLiteral("/no-defaults"));
        // The global is a plain pointer to what the fixture owns; it is usable for as long as
        // store lives.
        sysProCon = store.get();
    }
    void TearDown() override
    {
        resetMacroLibrary();
        resetOstrixGlobals();
    }

    // The write takes its input from the globals, the current profile and the store's current
    // name, so both must be set first. Clearing the record just before it makes the timeline start
    // at 0; what the mouse holds in its slots is kept.
    void writeSlot(int slot, const Ostrix_PROFILE &profile, const QString &name)
    {
        currFWProfile = profile;
        store->setCurrFWProfileName(name);
        mouse.clear();
        setFWProfileData(slot);
    }

    OstrixTest::TempHome home;
    MouseOnBus mouse;
    std::unique_ptr<ProfieController> store;
};

TEST_F(FirmwareTransfers, AllTenSlotsWithEveryKindOfButtonAndMacrosComeBack)
{
    std::array<Ostrix_PROFILE, kSlotCount> written;
    for (int s = 0; s < kSlotCount; ++s) {
        SCOPED_TRACE(s);
        std::map<int, int> macroIds;
        written[static_cast<std::size_t>(s)] = slotProfile(s, macroIds);
        writeSlot(s, written[static_cast<std::size_t>(s)], QStringLiteral("Slot %1").arg(s));

        const std::vector<int> macros = macroButtonsOf(s);
        EXPECT_EQ(mouse.timeline(), writeSequence(s, macros));
        // The fixed 120 is four transfers of 30 each: name, update end, profile, update end. Slot
        // 9 with eight macros comes to 600.
        EXPECT_EQ(mouse.pacer.total(), 120 + 60 * static_cast<int>(macros.size()));
        EXPECT_TRUE(mouse.allAccepted());

        // What the mouse holds: each macro block names its macro (unless generated) and its step
        // area holds every step: 4 + 1 + 4 + 1 + (4 + 3) + 6 + 4 + 4 bytes.
        for (const int i : macros) {
            const QByteArray block = mouse.macroBlock(s, i);
            ASSERT_EQ(block.size(), FirmwareLayout::kMacroBlockSize) << i;
            // The length is stored low byte first. The casts matter where char is signed: a byte
            // of 0x80 or more would otherwise widen to a negative number.
            EXPECT_EQ(static_cast<std::uint8_t>(block[7]) | static_cast<std::uint8_t>(block[8]) << 8, 31) << i;
            EXPECT_EQ(block[9] == 0, i == 12) << i;
        }
        const QByteArray profile = mouse.profileBlock(s);
        ASSERT_EQ(profile.size(), FirmwareLayout::kProfileBlockSize);
        // Button records are 5 bytes each from byte 58, placed by buttonSlot instead of the plain
        // index. The first byte of a macro record is 6.
        for (const int i : macros)
            EXPECT_EQ(profile[58 + 5 * FirmwareLayout::buttonSlot(i)], 6) << i;
        // Byte 4 is the length of the name, here 6 for five letters and blanks plus the digit, and
        // the text follows it.
        EXPECT_EQ(mouse.nameBlock(s).mid(4, 7), QByteArray("\x06Slot ", 6) + QByteArray::number(s));
    }
    EXPECT_EQ(mouse.device.firmware().updateEndCount(), 2 * kSlotCount);

    // A fresh library, as in the next run of the application.
    resetMacroLibrary();
    // Cleared so that the check at the end shows that reading, not writing, set it. The macros of
    // all ten slots gather in one library during this loop, 44 in all.
    isHaveNewName = false;
    for (int s = 0; s < kSlotCount; ++s) {
        SCOPED_TRACE(s);
        mouse.clear();
        ASSERT_TRUE(getFWProfileData(s));
        const std::vector<int> macros = macroButtonsOf(s);
        EXPECT_EQ(mouse.timeline(), readSequence(s, macros));
        EXPECT_EQ(mouse.pacer.total(), 120 + 30 * static_cast<int>(macros.size()));
        EXPECT_TRUE(mouse.allAccepted());
        EXPECT_EQ(store->currFWProfileName(), QStringLiteral("Slot %1").arg(s));

        // What was written is the expectation, apart from the macro buttons: their count depends
        // on the mode, and their number is given out anew by the fresh library. The number is
        // therefore taken from the profile read, and the macro behind it is checked by name and
        // steps.
        Ostrix_PROFILE expected = written[static_cast<std::size_t>(s)];
        for (const int i : macros) {
            BTN_INFO &button = expected.btnInfo[static_cast<std::size_t>(i)];
            const BTN_INFO &read = currFWProfile.btnInfo[static_cast<std::size_t>(i)];
            button.KeyBit[1] = repeatModeOf(i) == 2 ? 3 : 0xFF; // only mode 2 keeps a count
            button.MacroID = read.MacroID;
            const MacroInfo *macro = getMacroById(static_cast<int>(read.MacroID));
            ASSERT_NE(macro, nullptr) << i;
            EXPECT_EQ(macro->nameStr, macroNameOf(s, i));
            const QList<MacroKeyInfo> steps = macro->keyInfoArr;
            EXPECT_EQ(std::vector<MacroKeyInfo>(steps.begin(), steps.end()), stepsReadBack(s, i)) << i;
        }
        EXPECT_EQ(currFWProfile, expected);
    }
    EXPECT_TRUE(isHaveNewName);
}

// The library's count of a macro's bytes and the step area the encoder writes must agree, or a
// macro sized by the count would not be what the mouse reads back.
TEST_F(FirmwareTransfers, TheLibraryCountsTheBytesTheEncoderWrites)
{
    struct Case {
        const char *what;
        QList<MacroKeyInfo> steps;
    };
    // The expected sizes are 10, 4, 16 and 0 bytes: a command takes a press and a release byte per
    // key, and a pause above zero adds three bytes. A command without keys counts nothing, not
    // even its pause.
    const Case cases[] = {
        {"keys and buttons", {{kA, 0, 20}, {kA, 1, 0}, {120, 3, 5}, {120, 4, 0}}},
        {"command without pause", {{0x10, 2, 0}}},
        {"command with pause", {{0x10, 2, 15}, {0x11, 2, 40}}},
        {"command without keys", {{0x12, 2, 0}, {0x12, 2, 30}, {0x55, 2, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetMacroLibrary();
        MacroInfo *macro = addMacorByName(QStringLiteral("Count"));
        macro->keyInfoArr = c.steps;
        // setFWMacroData takes slot and button and looks up the macro through the current profile,
        // so the record has to be in place before the call; no whole-slot write is needed.
        currFWProfile.btnInfo[0] = record(6, 6, 2, {1, 0, 0, 0}, static_cast<std::uint32_t>(macro->macroId));
        ASSERT_TRUE(setFWMacroData(0, 0));
        const QByteArray block = mouse.macroBlock(0, 0);
        EXPECT_EQ(static_cast<std::uint8_t>(block[7]) | static_cast<std::uint8_t>(block[8]) << 8, macro->getMacroCount());
    }
}

TEST_F(FirmwareTransfers, ASlotWithoutNameHoldsNoProfile)
{
    mouse.device.firmware() = VirtualMouseFirmware(VirtualMouseMemoryImage{});
    // Leaves a trace in the global profile, so that the comparison below shows that a failed read
    // resets it instead of keeping the old content.
    currFWProfile.btnInfo[3].FuncID = 9;
    EXPECT_FALSE(getFWProfileData(4));
    EXPECT_EQ(currFWProfile, Ostrix_PROFILE{});
    EXPECT_EQ(mouse.timeline(), (std::vector<TimedTransfer>{{0, commandText({0xC4, 0x0C, 4, 0})}, {30, blockRead(6)}}));
    EXPECT_EQ(mouse.pacer.total(), 60);
}

TEST_F(FirmwareTransfers, WithoutAMouseReadsSeeZerosAndTheWaitsAreKept)
{
    sysDeviceReq = nullptr;
    EXPECT_FALSE(getFWProfileData(0));
    EXPECT_EQ(mouse.pacer.total(), 60);

    // This call reads the profile block without looking at the name first, so a block of zeros is
    // decoded all the way. The values below are what zeros turn into, not the zeros themselves.
    getFWProfileDataPro(0);
    EXPECT_EQ(currFWProfile.poRate, 3u);
    EXPECT_EQ(currFWProfile.dpiLevel, 1u);
    EXPECT_EQ(currFWProfile.btnInfo[0].btnType, 3u);
    EXPECT_TRUE(mouse.bus.transfers().isEmpty());
}

TEST_F(FirmwareTransfers, StoredProfileOfTheSameNameIsBoundToTheSlot)
{
    const ProfileValuePtr stored = store->addProfileByName(QStringLiteral("Slot 2"), nullptr);
    std::map<int, int> ids;
    writeSlot(2, slotProfile(0, ids), QStringLiteral("Slot 2"));
    writeSlot(3, slotProfile(0, ids), QStringLiteral("slot 2")); // letter case counts

    // The 7 marks entries no read has touched. Slot 2 finds its stored profile, slot 3 finds none
    // and gets -1, and slot 4, which is not read, keeps the mark.
    store->fwProfileID.fill(7);
    ASSERT_TRUE(getFWProfileData(2));
    EXPECT_EQ(store->fwProfileID[2], stored->profileId);
    ASSERT_TRUE(getFWProfileData(3));
    EXPECT_EQ(store->fwProfileID[3], -1);
    EXPECT_EQ(store->fwProfileID[4], 7);
}

TEST_F(FirmwareTransfers, AMacroButtonWithoutItsMacroIsWrittenDisabled)
{
    Ostrix_PROFILE p;
    p.btnInfo = everyKind(0);
    p.btnInfo[6] = record(6, 6, 2, {1, 0, 0, 0}, 4711);
    writeSlot(1, p, QStringLiteral("Lost"));

    // The macro command still goes out, but no block follows it, so the profile is sent at 90
    // instead of 120.
    const int n = FirmwareLayout::macroBlockNumber(1, 6);
    EXPECT_EQ(mouse.timeline(), (std::vector<TimedTransfer>{{0, blockWrite(6, 1)},
                                                            {30, commandText({0xC4, 0x00})},
                                                            {60, commandText({0xC4, 0x0B, n, 1})},
                                                            {90, blockWrite(5, 1)},
                                                            {120, commandText({0xC4, 0x00})}}));
    // The record of button 6 starts at byte 88. The explicit size is needed because the bytes
    // after 0xFF are zeros, which would end a plain string.
    EXPECT_EQ(mouse.profileBlock(1).mid(58 + 5 * 6, 5), QByteArray("\xFF\0\0\0\0", 5));
    EXPECT_TRUE(mouse.macroBlock(1, 6).isEmpty());

    mouse.clear();
    ASSERT_TRUE(getFWProfileData(1));
    EXPECT_EQ(currFWProfile.btnInfo[6], record(255, 255, 6, {0, 0, 0, 0}, 0));
}

TEST_F(FirmwareTransfers, NamesWithoutAsciiFormAreNotSentButTheProfileIs)
{
    std::map<int, int> ids;
    // The macro block number follows the slot written to, 5, and not the slot the profile was made
    // for. With the name left out, its update end goes too, and the first macro command moves to
    // time 0.
    writeSlot(5, slotProfile(1, ids), QStringLiteral("Z\u00FCrich"));
    EXPECT_EQ(mouse.timeline(), (std::vector<TimedTransfer>{{0, commandText({0xC4, 0x0B, FirmwareLayout::macroBlockNumber(5, 15), 1})},
                                                            {30, blockWrite(4, FirmwareLayout::macroBlockNumber(5, 15))},
                                                            {60, blockWrite(5, 5)},
                                                            {90, commandText({0xC4, 0x00})}}));
    // The name block keeps what it held before, a name that counts slots from one.
    EXPECT_EQ(mouse.nameBlock(5).mid(5, 9), QByteArray("Profile 6"));

    setFWProfileName(5, QString(70, QLatin1Char('x')));
    mouse.clear();
    EXPECT_EQ(getFWProfileName(5), QString(65, QLatin1Char('x')));
}

TEST_F(FirmwareTransfers, MacrosReadBackJoinTheLibraryByName)
{
    std::map<int, int> ids;
    writeSlot(3, slotProfile(3, ids), QStringLiteral("Three")); // macros on 12 (nameless), 14, 15

    resetMacroLibrary();
    MacroInfo *known = addMacorByName(macroNameOf(3, 14));
    // A single step that the read has to replace with the eight steps from the mouse, while the
    // macro keeps its number. The pointer is used again after the read has added macros, so the
    // library must not move its entries.
    known->keyInfoArr = {{kQ, 0, 0}};
    const int knownId = known->macroId;
    refreshMenuList();

    isHaveNewName = false;
    ASSERT_TRUE(getFWProfileData(3));
    EXPECT_EQ(currFWProfile.btnInfo[14].MacroID, static_cast<std::uint32_t>(knownId));
    EXPECT_EQ(known->keyInfoArr.size(), static_cast<qsizetype>(stepsReadBack(3, 14).size()));
    EXPECT_FALSE(known->isNoDisplay);

    // The nameless macro comes first and is hidden; the named one read after it stays displayed,
    // or it would never be saved.
    const MacroInfo *nameless = getMacroByName(macroNameOf(3, 12));
    const MacroInfo *named = getMacroByName(macroNameOf(3, 15));
    ASSERT_TRUE(nameless && named);
    EXPECT_TRUE(nameless->isNoDisplay);
    EXPECT_FALSE(named->isNoDisplay);
    EXPECT_TRUE(isHaveNewName);
    ASSERT_TRUE(macroNode);
    EXPECT_EQ(macroNode->children().size(), 2) << "the known and the named macro are displayed";
}

TEST_F(FirmwareTransfers, AFullLibraryKeepsNoMacroAndTheButtonNoNumber)
{
    std::map<int, int> ids;
    writeSlot(1, slotProfile(1, ids), QStringLiteral("One")); // a macro on button 15

    resetMacroLibrary();
    // Fills the library up to its limit before the read, so the macro on button 15 finds no room.
    // The button stays a macro button of type 2, but with number 0.
    for (int m = 0; m < kMaxDisplayedMacros; ++m)
        addMacorByName(QStringLiteral("M%1").arg(m));
    refreshMenuList();
    ASSERT_TRUE(getFWProfileData(1));
    EXPECT_EQ(currFWProfile.btnInfo[15].MacroID, 0u);
    EXPECT_EQ(currFWProfile.btnInfo[15].btnType, 2u);
    EXPECT_EQ(macroListArrs.size(), static_cast<std::size_t>(kMaxDisplayedMacros));
}

TEST_F(FirmwareTransfers, ALongMacroIsCutToWholeStepsAndReadsBackAsWritten)
{
    MacroInfo *macro = addMacorByName(QStringLiteral("Long"));
    // 600 steps of 4 bytes would need 2400 bytes and the step area has 2000, so 500 are kept. The
    // last one kept has index 499, an odd one, and is therefore a release.
    for (int n = 0; n < 600; ++n)
        macro->keyInfoArr.append({kA, n % 2, 10});
    Ostrix_PROFILE p;
    p.btnInfo = everyKind(0);
    p.btnInfo[0] = record(6, 6, 2, {1, 0, 0, 0}, static_cast<std::uint32_t>(macro->macroId));
    writeSlot(0, p, QStringLiteral("Long"));
    const QByteArray block = mouse.macroBlock(0, 0);
    EXPECT_EQ(static_cast<std::uint8_t>(block[7]) | static_cast<std::uint8_t>(block[8]) << 8, 2000);

    resetMacroLibrary();
    ASSERT_TRUE(getFWProfileData(0));
    const MacroInfo *back = getMacroById(static_cast<int>(currFWProfile.btnInfo[0].MacroID));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->keyInfoArr.size(), 500);
    EXPECT_EQ(back->keyInfoArr.last(), (MacroKeyInfo{kA, 1, 10}));
}

TEST_F(FirmwareTransfers, SlotsOutsideTheMouseSendNothing)
{
    // Slots run from 0 to 9 and buttons from 0 to 15; the values here lie just outside or far
    // beyond. The range has to be checked before anything else, since not even a wait may happen.
    for (const int slot : {-1, 10, 200}) {
        setFWProfileData(slot);
        EXPECT_FALSE(getFWProfileData(slot));
        EXPECT_TRUE(getFWProfileName(slot).isNull());
        EXPECT_FALSE(setFWMacroData(slot, 0));
    }
    EXPECT_FALSE(setFWMacroData(0, 16));
    getFWMacroData(0, -1);
    EXPECT_TRUE(mouse.bus.transfers().isEmpty());
    EXPECT_EQ(mouse.pacer.total(), 0);
}

} // namespace
