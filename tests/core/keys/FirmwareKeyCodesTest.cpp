// Mac key codes against the mouse's key codes and modifier bits: the awkward cases, then walks
// over whole tables with the expected values written out here, not taken from the code's tables.
#include "OstrixActionKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace OstrixAction;

namespace {

// Compile-time use is part of the contract: encoders may build constant tables from these.
static_assert(GetFWKeyCode(0) == 0x04);
static_assert(GetKeyCodeByFW(0x71) == 56);
static_assert(getFWKeyCodeFlag(62) == 0x08);
static_assert(getKeyCodeFlagByFW(0x10) == 54);

int toFW(int macKeyCode) { return GetFWKeyCode(macKeyCode); }
int fromFW(int fwKeyCode) { return GetKeyCodeByFW(fwKeyCode); }
int bitOf(int macKeyCode) { return getFWKeyCodeFlag(macKeyCode); }
int keyOfBits(int bits) { return getKeyCodeFlagByFW(bits); }

struct KeyCase
{
    const char *what;
    int (*translate)(int);
    int input;
    int expected;
};

const KeyCase keyCases[] = {
    {"A is written as 0x04, not as the ISO key 0x64", toFW, 0, 0x04},
    {"usage 0x64 reads back as 0", fromFW, 0x64, 0},
    {"backslash is written as 0x31", toFW, 42, 0x31},
    {"0x31 reads back as backslash", fromFW, 0x31, 42},
    {"non-US hash 0x32 reads back as backslash too", fromFW, 0x32, 42},
    {"equals key", toFW, 24, 0x2E},
    {"equals key back", fromFW, 0x2E, 24},
    {"keypad plus", toFW, 69, 0x57},
    {"keypad plus back", fromFW, 0x57, 69},
    {"Shift uses its modifier code", toFW, 56, 0x71},
    {"Shift modifier code back", fromFW, 0x71, 56},
    {"Shift usage 0xE1 also reads as Shift", fromFW, 0xE1, 56},
    {"right Control uses its modifier code", toFW, 62, 0x77},
    {"right Command has no mouse code", toFW, 54, 0},
    {"right Command usage does not read back", fromFW, 0xE7, 0},
    {"right Command is written as the Command bit", bitOf, 54, 0x01},
    {"0x74 is no modifier and no usage", fromFW, 0x74, 0},
    {"two bits read as no key", keyOfBits, 0x03, 0},
    {"no bit reads as no key", keyOfBits, 0, 0},
    {"bits beyond a byte read as no key", keyOfBits, 0x101, 0},
    {"negative bits read as no key", keyOfBits, -1, 0},
    {"high bit reads as the right-hand key", keyOfBits, 0x20, 60},
    {"Caps Lock is no modifier", bitOf, 57, 0},
    {"Caps Lock goes through the usage table", toFW, 57, 0x39},
    {"fn key has no mouse code", toFW, 63, 0},
    {"F16 has no mouse code", toFW, 106, 0},
    {"the ISO key code 10 has no mouse code", toFW, 10, 0},
    {"negative key code has no mouse code", toFW, -1, 0},
    {"Help (PC Insert)", toFW, 114, 0x49},
    {"F13 (PC Print Screen)", toFW, 105, 0x46},
    {"context-menu key", toFW, 110, 0x65},
    {"keypad Clear (PC Num Lock)", fromFW, 0x53, 71},
};

TEST(FirmwareKeyCodes, EdgeCases)
{
    for (const auto &c : keyCases)
        EXPECT_EQ(c.translate(c.input), c.expected) << c.what;
}

// The mouse codes the modifier table gives, as the mouse documents them.
const std::map<int, int> modifierCodeOf = {{59, 0x70}, {56, 0x71}, {58, 0x72}, {55, 0x73},
                                           {60, 0x75}, {61, 0x76}, {62, 0x77}};

TEST(FirmwareKeyCodes, UsageTableShape)
{
    ASSERT_EQ(UsageID_MacVk.size(), 105u);
    EXPECT_EQ(UsageID_MacVk.front().usage, 0x04);
    EXPECT_EQ(UsageID_MacVk.back().usage, 0xE6);
    // The given order is ascending by usage, so any slip in typing the list shows up here.
    for (std::size_t i = 1; i < UsageID_MacVk.size(); ++i)
        EXPECT_LT(UsageID_MacVk[i - 1].usage, UsageID_MacVk[i].usage) << "pair " << i;
}

TEST(FirmwareKeyCodes, EveryPairTranslatesBothWays)
{
    // Pairs whose key code already appeared earlier: writing the key gives the earlier usage.
    const std::map<int, int> shadowedBy = {{0x32, 0x31}, {0x64, 0x04}};
    for (const auto &pair : UsageID_MacVk) {
        SCOPED_TRACE(testing::Message() << "usage 0x" << std::hex << pair.usage);
        EXPECT_EQ(GetKeyCodeByFW(pair.usage), pair.macKeyCode);
        int expectedFW = pair.usage;
        if (auto m = modifierCodeOf.find(pair.macKeyCode); m != modifierCodeOf.end())
            expectedFW = m->second;
        else if (auto s = shadowedBy.find(pair.usage); s != shadowedBy.end())
            expectedFW = s->second;
        EXPECT_EQ(GetFWKeyCode(pair.macKeyCode), expectedFW);
    }
}

TEST(FirmwareKeyCodes, EveryKeyOfTheTablesSurvivesAMacroStep)
{
    // A macro step stores GetFWKeyCode and is read with GetKeyCodeByFW: every key the tables know
    // must come back as itself.
    std::set<int> keys;
    for (const auto &pair : UsageID_MacVk)
        keys.insert(pair.macKeyCode);
    for (const auto &[key, code] : modifierCodeOf)
        keys.insert(key);
    for (int key : keys)
        EXPECT_EQ(GetKeyCodeByFW(GetFWKeyCode(key)), key) << "key code " << key;
}

TEST(FirmwareKeyCodes, OnlyTheModifierCodesBypassTheUsageTable)
{
    for (int code = 0x66; code <= 0xDF; ++code) {
        const auto m = std::find_if(modifierCodeOf.begin(), modifierCodeOf.end(),
                                    [code](const auto &entry) { return entry.second == code; });
        EXPECT_EQ(GetKeyCodeByFW(code), m == modifierCodeOf.end() ? 0 : m->first)
            << "code 0x" << std::hex << code;
    }
}

TEST(FirmwareKeyCodes, ModifierBitsAreWrittenLowAndReadBackHighAsRightKeys)
{
    const std::map<int, int> bitWritten = {{55, 0x01}, {54, 0x01}, {56, 0x02}, {60, 0x02},
                                           {58, 0x04}, {61, 0x04}, {59, 0x08}, {62, 0x08}};
    for (int key = -1; key < 256; ++key) {
        const auto b = bitWritten.find(key);
        EXPECT_EQ(getFWKeyCodeFlag(key), b == bitWritten.end() ? 0 : b->second) << "key " << key;
    }

    const std::map<int, int> keyRead = {{0x01, 55}, {0x02, 56}, {0x04, 58}, {0x08, 59},
                                        {0x10, 54}, {0x20, 60}, {0x40, 61}, {0x80, 62}};
    for (int bits = 0; bits < 512; ++bits) {
        const auto k = keyRead.find(bits);
        EXPECT_EQ(getKeyCodeFlagByFW(bits), k == keyRead.end() ? 0 : k->second) << "bits " << bits;
    }

    // A button written by the host comes back as the left-hand key.
    const std::map<int, int> readBackAs = {{54, 55}, {55, 55}, {56, 56}, {60, 56},
                                           {58, 58}, {61, 58}, {59, 59}, {62, 59}};
    for (const auto &[key, left] : readBackAs)
        EXPECT_EQ(getKeyCodeFlagByFW(getFWKeyCodeFlag(key)), left) << "key " << key;
}

} // namespace

// The lookups are tables built from the arrays; every input, in range or not, answers as a
// scan of the arrays in their order would.
TEST(FirmwareKeyCodes, TablesAnswerAsTheScansOfTheArrays)
{
    struct Direction
    {
        const char *what;
        int (*table)(int);
        int (*scan)(int);
    };
    const Direction directions[] = {
        {"GetFWKeyCode", toFW, KeyScan::fwKeyCode},
        {"GetKeyCodeByFW", fromFW, KeyScan::keyCodeByFW},
        {"getFWKeyCodeFlag", bitOf, KeyScan::fwKeyCodeFlag},
        {"getKeyCodeFlagByFW", keyOfBits, KeyScan::keyCodeFlagByFW},
    };
    for (const Direction &direction : directions) {
        int differing = 0;
        for (int input = -1; input <= 0x10000; ++input) {
            if (direction.table(input) != direction.scan(input) && ++differing <= 5)
                ADD_FAILURE() << direction.what << "(" << input << ") is " << direction.table(input) << ", the scan gives "
                              << direction.scan(input);
        }
        for (const int input : {-0x10000, 0x7FFFFFFF, -0x7FFFFFFF - 1})
            EXPECT_EQ(direction.table(input), direction.scan(input)) << direction.what << "(" << input << ")";
        EXPECT_EQ(differing, 0) << direction.what;
    }
}
