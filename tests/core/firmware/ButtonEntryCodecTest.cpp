// Button entries both ways: the key, arrow, macro and pass-through cases, and what each code
// decodes to.
#include "BlockBytes.h"
#include "ButtonEntryCodec.h"

#include <gtest/gtest.h>

using namespace FirmwareTest;
using ButtonEntryCodec::ButtonEntry;

namespace {

// The encoding cases leave funcId at 0 and still expect complete entries, so encoding has to work
// from FuncTableId and KeyBit. Fields not set here keep the defaults of BTN_INFO.
BTN_INFO button(std::uint32_t funcTableId, std::array<std::uint32_t, 4> keyBit, std::uint32_t funcId = 0)
{
    BTN_INFO b;
    b.FuncID = funcId;
    b.FuncTableId = funcTableId;
    b.KeyBit = keyBit;
    return b;
}

// An entry is a function code followed by four parameters. Each record is encoded twice, for a
// stored profile and for a live change, because the two forms may differ in the last two
// parameters.
struct EncodeCase {
    const char *what;
    BTN_INFO record;
    bool macroWritten;
    ButtonEntry profileEntry;
    ButtonEntry liveEntry;
};

TEST(ButtonEntryCodec, EncodesEachKindOfAssignment)
{
    // KeyBit[0] is a macOS key code for code 2, so 0 is a real key, A, and becomes HID usage 0x04
    // in the second parameter; a modifier such as 56 becomes a bit in the first. For the arrows
    // the profile entry clears the last two parameters and the live entry keeps 7 and 9. A macro
    // that is not written turns into code 0xFF, and again only the live entry keeps 7 and 9.
    const EncodeCase cases[] = {
        {"left shift as modifier bit", button(2, {56, 0, 0, 0}), true, {2, 0x02, 0, 0, 0}, {2, 0x02, 0, 0, 0}},
        {"key A as usage", button(2, {0, 0, 0, 0}), true, {2, 0, 0x04, 0, 0}, {2, 0, 0x04, 0, 0}},
        {"right command shares the left bit", button(2, {54, 0, 0, 0}), true, {2, 0x01, 0, 0, 0}, {2, 0x01, 0, 0, 0}},
        {"caps lock is a key", button(2, {57, 0, 0, 0}), true, {2, 0, 0x39, 0, 0}, {2, 0, 0x39, 0, 0}},
        {"stale key parameters cleared", button(2, {0, 9, 9, 9}), true, {2, 0, 0x04, 0, 0}, {2, 0, 0x04, 0, 0}},
        {"control + right arrow", button(1, {0xF1, 3, 7, 9}), true, {2, 0x08, 0x4F, 0, 0}, {2, 0x08, 0x4F, 7, 9}},
        {"control + left arrow", button(1, {0xF2, 3, 7, 9}), true, {2, 0x08, 0x50, 0, 0}, {2, 0x08, 0x50, 7, 9}},
        {"left click", button(1, {1, 0, 0, 0}), true, {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
        {"macro written", button(6, {2, 5, 0, 0}), true, {6, 2, 5, 0, 0}, {6, 2, 5, 0, 0}},
        {"macro not written", button(6, {2, 5, 7, 9}), false, {0xFF, 0, 0, 0, 0}, {0xFF, 0, 0, 7, 9}},
        {"sensitivity shift", button(0x10, {8, 16, 0, 0}), true, {0x10, 8, 16, 0, 0}, {0x10, 8, 16, 0, 0}},
        {"parameters keep their low byte", button(0x0F, {0x1FF, 0x102, 0, 0}), true, {0x0F, 0xFF, 0x02, 0, 0}, {0x0F, 0xFF, 0x02, 0, 0}},
    };
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ButtonEntryCodec::encode(c.record, c.macroWritten), c.profileEntry);
        EXPECT_EQ(ButtonEntryCodec::encodeLive(c.record, c.macroWritten), c.liveEntry);
    }
}

// An entry and the fields expected after decoding it. macroId is either the value the decoder sets
// or the one the record held before.
struct DecodeCase {
    const char *what;
    ButtonEntry entry;
    std::uint32_t funcId, funcTableId, btnType, macroId;
    std::array<std::uint32_t, 4> keyBit;
};

TEST(ButtonEntryCodec, DecodesEachFunctionCode)
{
    // 77 differs from the 1 and 2 that decoding can write, so an unwanted change to MacroID shows
    // up.
    constexpr std::uint32_t kept = 77; // MacroID before decoding, for the kinds that leave it
    // Decoding a key fills KeyBit[0] with the key code and KeyBit[1] with the usage, so A gives
    // {0, 4}. A modifier byte with two bits, 0x03, matches no single key and leaves zeros. The
    // arrows arrive as code 2 but leave it: 0x08 with usage 0x4F becomes table 1, function 6,
    // KeyBit 0xF1. A code with no case of its own, like 0x13, keeps its four parameters and gets
    // btnType 1.
    const DecodeCase cases[] = {
        {"left shift", {2, 0x02, 0, 0, 0}, 2, 2, 3, 2, {56, 0, 0, 0}},
        {"key A", {2, 0, 0x04, 0, 0}, 2, 2, 3, 2, {0, 4, 0, 0}},
        {"right option bit", {2, 0x40, 0, 0, 0}, 2, 2, 3, 2, {61, 0, 0, 0}},
        {"two modifier bits read as 0", {2, 0x03, 0, 0, 0}, 2, 2, 3, 2, {0, 0, 0, 0}},
        {"right arrow", {2, 0x08, 0x4F, 0, 0}, 6, 1, 3, 1, {0xF1, 0, 0, 0}},
        {"left arrow", {2, 0x08, 0x50, 0, 0}, 5, 1, 3, 1, {0xF2, 0, 0, 0}},
        {"mouse function without catalog", {1, 0x10, 0, 0, 0}, 1, 1, 3, 1, {0x10, 0, 0, 0}},
        {"wheel", {0, 0x01, 0, 0, 0}, 0, 0, 3, 1, {1, 0, 0, 0}},
        {"tilt", {4, 0xFF, 0, 0, 0}, 4, 4, 3, 1, {0xFF, 0, 0, 0}},
        {"macro", {6, 2, 4, 0, 0}, 6, 6, 2, kept, {2, 4, 0, 0}},
        {"sensitivity shift", {0x10, 8, 8, 0, 0}, 1, 0x10, 4, kept, {8, 8, 0, 0}},
        {"dpi up", {0x09, 0, 0, 0, 0}, 2, 0x09, 4, kept, {0, 0, 0, 0}},
        {"dpi down", {0x0A, 0, 0, 0, 0}, 3, 0x0A, 4, kept, {0, 0, 0, 0}},
        {"sensitivity lock", {0x0B, 0, 0, 0, 0}, 4, 0x0B, 4, kept, {0, 0, 0, 0}},
        {"dpi cycle", {0x15, 0, 0, 0, 0}, 5, 0x15, 4, kept, {0, 0, 0, 0}},
        {"launch", {0x0F, 1, 2, 3, 4}, 15, 15, 5, kept, {1, 2, 3, 4}},
        {"disabled", {0xFF, 0, 0, 0, 0}, 255, 255, 6, kept, {0, 0, 0, 0}},
        {"next profile is a default function", {0x0D, 0, 0, 0, 0}, 0x0D, 0x0D, 1, kept, {0, 0, 0, 0}},
        {"unknown code", {0x13, 5, 6, 7, 8}, 0x13, 0x13, 1, kept, {5, 6, 7, 8}},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.what);
        BTN_INFO b;
        b.MacroID = kept;
        // This marks the path, so the last check can tell that decoding left it alone.
        b.app_path[0] = 'x';
        ButtonEntryCodec::decode(c.entry, b);
        EXPECT_EQ(b.FuncID, c.funcId);
        EXPECT_EQ(b.FuncTableId, c.funcTableId);
        EXPECT_EQ(b.btnType, c.btnType);
        EXPECT_EQ(b.MacroID, c.macroId);
        EXPECT_EQ(b.KeyBit, c.keyBit);
        EXPECT_EQ(b.app_path[0], 'x');
    }
}

TEST(ButtonEntryCodec, MouseFunctionTakesItsNumberFromTheCatalog)
{
    // Each lookup is recorded, so the test can count the questions and see what the record held at
    // that moment.
    std::vector<BTN_INFO> asked;
    const ButtonEntryCodec::SingleMenuLookup catalog = [&](const BTN_INFO &b) -> std::optional<int> {
        asked.push_back(b);
        // The match needs KeyBit as well as FuncTableId, so the decoder must fill both before it
        // asks.
        if (b.FuncTableId == 1 && b.KeyBit == std::array<std::uint32_t, 4>{2, 0, 0, 0})
            return 0x22;
        return std::nullopt;
    };

    BTN_INFO right;
    ButtonEntryCodec::decode({1, 2, 0, 0, 0}, right, catalog);
    EXPECT_EQ(right.FuncID, 0x22u);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].FuncTableId, 1u); // the lookup sees the code already in FuncTableId

    BTN_INFO unknown;
    ButtonEntryCodec::decode({4, 9, 0, 0, 0}, unknown, catalog);
    // The catalog has no answer for this entry, so FuncID falls back to the function code 4.
    EXPECT_EQ(unknown.FuncID, 4u);

    BTN_INFO key; // keys and other codes never ask the catalog
    ButtonEntryCodec::decode({2, 0, 4, 0, 0}, key, catalog);
    // The two lookups are those for codes 1 and 4; decoding the key added none.
    EXPECT_EQ(asked.size(), 2u);
}

TEST(ButtonEntryCodec, EveryEncodedKindDecodesToItsRecord)
{
    // The records hold just what decoding produces, or the round trip could not give them back. Q
    // therefore carries its usage 0x14 in KeyBit[1], and the arrow has zeros in its last two
    // parameters, which the profile entry clears.
    const BTN_INFO records[] = {
        [] { BTN_INFO b = button(2, {56, 0, 0, 0}, 2); b.btnType = 3; b.MacroID = 2; return b; }(),
        [] { BTN_INFO b = button(2, {12, 0x14, 0, 0}, 2); b.btnType = 3; b.MacroID = 2; return b; }(), // Q
        [] { BTN_INFO b = button(1, {0xF1, 0, 0, 0}, 6); b.btnType = 3; b.MacroID = 1; return b; }(),
        [] { BTN_INFO b = button(1, {1, 0, 0, 0}, 1); b.btnType = 3; b.MacroID = 1; return b; }(),
        [] { BTN_INFO b = button(0x15, {0, 0, 0, 0}, 5); b.btnType = 4; return b; }(),
        [] { BTN_INFO b = button(0x0F, {0, 0, 0, 0}, 15); b.btnType = 5; return b; }(),
        [] { BTN_INFO b = button(0xFF, {0, 0, 0, 0}, 255); b.btnType = 6; return b; }(),
    };
    // Only the left click finds a match here. The arrow is encoded as a key and never reaches the
    // lookup.
    const auto catalog = [](const BTN_INFO &b) -> std::optional<int> {
        return b.FuncTableId == 1 && b.KeyBit[0] == 1 ? std::optional<int>(1) : std::nullopt;
    };
    for (const BTN_INFO &record : records) {
        SCOPED_TRACE(record.FuncTableId);
        // A fresh record is used each time, so fields that decoding does not touch hold their
        // defaults and compare equal.
        BTN_INFO back;
        ButtonEntryCodec::decode(ButtonEntryCodec::encode(record), back, catalog);
        EXPECT_EQ(back, record);
    }
}

} // namespace
