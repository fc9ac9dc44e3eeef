// The name block: length byte, 65-character cut, checksum range, and names that are not ASCII.
#include "BlockBytes.h"
#include "NameBlockCodec.h"

#include <gtest/gtest.h>

using namespace FirmwareTest;

namespace {

TEST(NameBlockCodec, WritesLengthTextAndChecksum)
{
    const auto block = NameBlockCodec::encode(3, QStringLiteral("Game"));
    ASSERT_TRUE(block);
    // The checksum brings the sum to a multiple of 256: 4 + 71 + 97 + 109 + 101 is 382, or 0x7E in
    // the low byte, and 0x82 + 0x7E is 0x100.
    EXPECT_EQ(slice(*block, 0, 10), (Bytes{6, 0, 3, 0x82, 4, 'G', 'a', 'm', 'e', 0}));
    EXPECT_EQ(sumOf(*block, 3, 68), 0);
    EXPECT_EQ(NameBlockCodec::decode(*block), QStringLiteral("Game"));
}

TEST(NameBlockCodec, LongNamesKeepTheirFirst65Characters)
{
    QString name;
    for (int i = 0; i < 70; ++i)
        name.append(QChar('A' + i % 26));
    const auto block = NameBlockCodec::encode(0, name);
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[4], 65);
    // Text starts at byte 5, so character index 64 lands at 69. It is 'M', since 64 % 26 is 12.
    EXPECT_EQ((*block)[69], name[64].unicode());
    // The 65th character lies outside the checksum.
    EXPECT_EQ(sumOf(*block, 3, 68), 0);
    EXPECT_EQ(NameBlockCodec::decode(*block), name.left(65));
}

// A name with a character outside ASCII gives no block at all, while an empty name is valid and
// gives one with length 0.
TEST(NameBlockCodec, NamesWithoutAsciiFormAreNotWritten)
{
    EXPECT_FALSE(NameBlockCodec::encode(0, QStringLiteral("Spiel\u00E4")));
    const auto empty = NameBlockCodec::encode(1, QStringLiteral(""));
    ASSERT_TRUE(empty);
    EXPECT_EQ((*empty)[4], 0);
}

TEST(NameBlockCodec, ReadsUpToTheFirstZeroAndRefusesOtherBytes)
{
    NameBlockCodec::NameBlock block{};
    // Null and empty mean different things: an all-zero block holds an empty name, and a null
    // string is kept for a block that is refused.
    EXPECT_FALSE(NameBlockCodec::decode(block).isNull());
    EXPECT_TRUE(NameBlockCodec::decode(block).isEmpty());

    block[4] = 9; // the length byte is not read
    block[5] = 'a';
    block[6] = 'b';
    block[8] = 'z';
    EXPECT_EQ(NameBlockCodec::decode(block), QStringLiteral("ab"));

    // Filling byte 7 removes the zero that ended "ab", so both bytes above 0x7F now lie inside the
    // text.
    block[7] = 0xC3;
    block[6] = 0xA4;
    EXPECT_TRUE(NameBlockCodec::decode(block).isNull());
}

} // namespace
