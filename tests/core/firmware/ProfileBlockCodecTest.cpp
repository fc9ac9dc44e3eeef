// The profile block: where each field lands, the checksum, the fixed entries, and what a block
// read back gives, including blocks the host never wrote.
#include "BlockBytes.h"
#include "ProfileBlockCodec.h"

#include <gtest/gtest.h>

using namespace FirmwareTest;
using ProfileBlockCodec::ProfileBlock;

namespace {

// All five sensitivities are filled though only three levels count, so a test can tell whether the
// last two leak into the block. Each y is x + 1, which exposes swapped axes.
Ostrix_PROFILE threeLevels()
{
    Ostrix_PROFILE p;
    p.poRate = 2;
    p.liftHeight = 10;
    p.dpiLevel = 3;
    p.currSelectDPI = 1;
    p.xSensArr = {8, 16, 32, 64, 128};
    p.ySensArr = {9, 17, 33, 65, 129};
    for (BTN_INFO &b : p.btnInfo)
        b.FuncTableId = 0xFF;
    return p;
}

TEST(ProfileBlockCodec, HeaderRateLiftAndLevels)
{
    const ProfileBlock block = ProfileBlockCodec::encode(threeLevels(), 7);
    // Byte 3 is compared with itself here and checked by the sum below. Rate 2 is stored as
    // interval 2, lift 10 gains the bit 0x20 to give 0x2A, and 0x31 packs 3 levels in the high
    // half with active level 1 in the low half.
    EXPECT_EQ(slice(block, 0, 7), (Bytes{5, 0, 7, block[3], 0x02, 0x2A, 0x31}));
    // Each level takes five bytes from 7 on: y first, then x, then three fixed bytes that differ
    // from level to level.
    EXPECT_EQ(slice(block, 7, 15), (Bytes{9, 8, 255, 0, 0, 17, 16, 0, 0, 255, 33, 32, 0, 255, 0}));
    EXPECT_EQ(slice(block, 22, 20), Bytes(20, 0));
    EXPECT_EQ(block[153], 0);
    EXPECT_EQ(sumOf(block, 3, 152), 0); // checksum of bytes 4-152 sits in byte 3
}

TEST(ProfileBlockCodec, ButtonSlotsAndFixedEntries)
{
    Ostrix_PROFILE p;
    // Each button carries its own index as its first key value, so a misplaced entry shows which
    // button it came from.
    for (std::uint32_t i = 0; i < kButtonCount; ++i)
        p.btnInfo[i] = [&] { BTN_INFO b; b.FuncTableId = 0x0F; b.KeyBit = {i, 0, 0, 0}; return b; }();
    const ProfileBlock block = ProfileBlockCodec::encode(p, 0);
    for (std::size_t i = 0; i <= 13; ++i)
        EXPECT_EQ(slice(block, 58 + 5 * i, 5), (Bytes{0x0F, static_cast<std::uint8_t>(i), 0, 0, 0})) << i;
    // Three fixed entries fill bytes 128 to 142, so the step of 5 from byte 58 holds only up to
    // button 13. Buttons 14 and 15 follow at 143 and 148, and the last ends at 152, the end of the
    // checksum range.
    EXPECT_EQ(slice(block, 128, 15), (Bytes{0xFF, 0, 0, 0, 0, 0x0D, 0, 0, 0, 0, 0x12, 0, 0, 0, 0}));
    EXPECT_EQ(slice(block, 143, 5), (Bytes{0x0F, 14, 0, 0, 0}));
    EXPECT_EQ(slice(block, 148, 5), (Bytes{0x0F, 15, 0, 0, 0}));
}

TEST(ProfileBlockCodec, ZonesAndModes)
{
    Ostrix_PROFILE p;
    p.lightColorArr = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0x110, 11, 12}}};
    ProfileBlock block = ProfileBlockCodec::encode(p, 0);
    // A zone is a mode byte and three colour bytes. 0x110 keeps only its low byte, 0x10.
    EXPECT_EQ(slice(block, 42, 16), (Bytes{1, 1, 2, 3, 1, 4, 5, 6, 1, 7, 8, 9, 1, 0x10, 11, 12}));
    p.modeType = 1;
    block = ProfileBlockCodec::encode(p, 0);
    // The mode byte is 1 for modeType 0 and 3 for modeType 1, repeated in front of each zone.
    EXPECT_EQ(block[42], 3);
    EXPECT_EQ(block[54], 3);
}

TEST(ProfileBlockCodec, OutOfRangeValuesAreCutToTheBlock)
{
    Ostrix_PROFILE p;
    p.dpiLevel = 7;
    p.currSelectDPI = 2;
    p.xSensArr = {1, 2, 3, 4, 5};
    p.ySensArr = {1, 2, 3, 4, 5};
    p.liftHeight = 40;
    const ProfileBlock block = ProfileBlockCodec::encode(p, 0);
    // The count 7 goes into the high half as given, but the level entries stop at five: the fifth
    // starts at 7 + 4 * 5 = 27 and the ten bytes after it stay zero.
    EXPECT_EQ(block[6], 0x72);
    EXPECT_EQ(slice(block, 27, 5), (Bytes{5, 5, 255, 0, 255})); // level 5 is the last written
    EXPECT_EQ(slice(block, 32, 10), Bytes(10, 0));
    EXPECT_EQ(block[5], 40 | 0x20);

    Ostrix_PROFILE none;
    none.dpiLevel = 0;
    EXPECT_EQ(slice(ProfileBlockCodec::encode(none, 0), 7, 35), Bytes(35, 0));
}

TEST(ProfileBlockCodec, MacroButtonsWhoseMacroFailedAreDisabled)
{
    Ostrix_PROFILE p;
    p.btnInfo[3].FuncTableId = 6;
    p.btnInfo[3].KeyBit = {2, 4, 0, 0};
    p.btnInfo[15] = p.btnInfo[3];
    std::bitset<kButtonCount> written;
    // Buttons 3 and 15 hold the same macro, but only 15 is marked as written. Button 3, at 58 + 3
    // * 5, therefore becomes a disabled entry, so the mouse is not pointed at a macro it does not
    // have.
    written.set(15);
    const ProfileBlock block = ProfileBlockCodec::encode(p, 0, written);
    EXPECT_EQ(slice(block, 58 + 15, 5), (Bytes{0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(slice(block, 148, 5), (Bytes{6, 2, 4, 0, 0}));
}

TEST(ProfileBlockCodec, RateIntervals)
{
    // The interval halves with each rate step, 8, 4, 2, 1, and stays at 1 for rate 4 instead of
    // reaching 0.
    const std::pair<std::uint32_t, std::uint8_t> written[] = {{0, 8}, {1, 4}, {2, 2}, {3, 1}, {4, 1}};
    for (auto [rate, interval] : written)
        EXPECT_EQ(ProfileBlockCodec::intervalOfRate(rate), interval) << rate;
    // Reading uses the highest set bit of the low four bits, so 3 reads like 2 and 7 like 4.
    // Higher bits are ignored: 0x12 reads as 2. Zero falls in with interval 1.
    const std::pair<std::uint8_t, std::uint32_t> read[] = {
        {0x00, 3}, {0x01, 3}, {0x02, 2}, {0x03, 2}, {0x04, 1}, {0x07, 1}, {0x08, 0}, {0x0F, 0}, {0x12, 2}};
    for (auto [interval, rate] : read)
        EXPECT_EQ(ProfileBlockCodec::rateOfInterval(interval), rate) << int(interval);
}

TEST(ProfileBlockCodec, DecodesLevelCountActiveLevelAndMode)
{
    struct Case {
        std::uint8_t dpiByte;
        std::uint32_t levels, active;
    };
    // The count from the high half is held to 1 to 5, so 0x71 gives 5 and 0x02 gives 1. The active
    // level is taken as stored even when it exceeds the count, as in 0x34.
    for (const Case c : {Case{0x71, 5, 1}, Case{0x02, 1, 2}, Case{0x00, 1, 0}, Case{0x10, 1, 0}, Case{0x34, 3, 4},
                         Case{0x50, 5, 0}, Case{0xF3, 5, 3}}) {
        ProfileBlock block{};
        block[6] = c.dpiByte;
        Ostrix_PROFILE p;
        ProfileBlockCodec::decode(block, p);
        EXPECT_EQ(p.dpiLevel, c.levels) << int(c.dpiByte);
        EXPECT_EQ(p.currSelectDPI, c.active) << int(c.dpiByte);
    }

    ProfileBlock block{};
    // Lift is the low five bits, so 0xFF gives 31 and the 0x20 added on encoding drops out.
    block[5] = 0xFF;
    block[42] = 3;
    block[46] = block[50] = block[54] = 1;
    Ostrix_PROFILE p;
    ProfileBlockCodec::decode(block, p);
    EXPECT_EQ(p.modeType, 1u);
    EXPECT_EQ(p.liftHeight, 31u);
    // Only the first zone's mode byte decides: a 3 in the second zone leaves modeType at 0.
    // Reusing p shows that decode overwrites the earlier 1.
    block[42] = 1;
    block[46] = 3;
    ProfileBlockCodec::decode(block, p);
    EXPECT_EQ(p.modeType, 0u);
}

TEST(ProfileBlockCodec, AnEmptyAnswerDecodesToZeros)
{
    Ostrix_PROFILE p;
    ProfileBlockCodec::decode(ProfileBlock{}, p);
    // Zero bytes do not all decode to zero: interval 0 reads as rate 3, the level count is raised
    // to 1, and function table 0 gives button type 3.
    EXPECT_EQ(p.poRate, 3u);
    EXPECT_EQ(p.liftHeight, 0u);
    EXPECT_EQ(p.dpiLevel, 1u);
    EXPECT_EQ(p.currSelectDPI, 0u);
    EXPECT_EQ(p.modeType, 0u);
    for (const BTN_INFO &b : p.btnInfo) {
        EXPECT_EQ(b.FuncTableId, 0u);
        EXPECT_EQ(b.btnType, 3u);
    }
}

TEST(ProfileBlockCodec, LevelsBeyondTheCountAndUnusedFieldsAreLeftAlone)
{
    Ostrix_PROFILE written = threeLevels();
    written.lightColorArr[2] = {10, 20, 30};
    const ProfileBlock block = ProfileBlockCodec::encode(written, 4);

    Ostrix_PROFILE read;
    // These values are markers. Decode must replace the first three sensitivities and leave 100 in
    // the other two, and it must not touch islightOnArr.
    read.xSensArr = {100, 100, 100, 100, 100};
    read.islightOnArr = {1, 1, 1, 1};
    ProfileBlockCodec::decode(block, read);
    EXPECT_EQ(read.poRate, 2u);
    EXPECT_EQ(read.liftHeight, 10u);
    EXPECT_EQ(read.dpiLevel, 3u);
    EXPECT_EQ(read.currSelectDPI, 1u);
    EXPECT_EQ(read.xSensArr, (std::array<std::uint32_t, 5>{8, 16, 32, 100, 100}));
    EXPECT_EQ(read.ySensArr[2], 33u);
    EXPECT_EQ(read.lightColorArr[2], (LightColorInfo{10, 20, 30}));
    EXPECT_EQ(read.islightOnArr, (std::array<std::uint32_t, 4>{1, 1, 1, 1}));
    // btnType is derived while decoding: function table 0xFF, set by threeLevels(), gives type 6.
    EXPECT_EQ(read.btnInfo[15].btnType, 6u);
}

} // namespace
