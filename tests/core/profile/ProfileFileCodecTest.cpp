// The file image: every field at its byte offset, little-endian, and back.
#include "ProfileFileCodec.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

using namespace ProfileFileLayout;

namespace {

// Pins down the binary layout of a profile file by encoding a record and looking at single offsets
// in the result. markedConfig gives the fields recognisable values, u32At reads 32-bit numbers
// back independently of the decoder, and the tables say where each value must lie. Further tests
// run decode and encode against each other, which finds lost bytes, while the offset tables find
// fields that both directions would misplace in the same way.
std::uint32_t u32At(const QByteArray &image, int offset)
{
    return qFromLittleEndian<std::uint32_t>(image.constData() + offset);
}

// A record in which every field holds a value that tells where it came from.
Ostrix_CONFIG markedConfig()
{
    // Each group of fields has its own base number, and the index is added to it. KeyBit adds 16
    // per button and 1 per entry, so button 7, entry 2 holds 0x4000 + 0x70 + 2 = 0x4072, and a
    // misplaced field shows where it came from.
    Ostrix_CONFIG c;
    c.profileId = 0x1122334455667788ULL;
    c.isDefault = 1;
    c.profileName[0] = 'N';
    // The last byte is filled too, so the codec must carry all 256 bytes and may not treat the
    // name as a terminated string.
    c.profileName[255] = 'n';
    // Padding is part of the record and has to survive a round trip like any field.
    c.paddingAfterName = {0xA1, 0xA2, 0xA3};
    for (std::uint32_t i = 0; i < kButtonCount; ++i) {
        BTN_INFO &b = c.profile.btnInfo[i];
        b.FuncID = 0x1000 + i;
        b.FuncTableId = 0x2000 + i;
        b.btnType = 0x3000 + i;
        for (std::uint32_t k = 0; k < 4; ++k)
            b.KeyBit[k] = 0x4000 + 16 * i + k;
        b.app_path[0] = static_cast<char>('a' + i);
        b.app_path[255] = static_cast<char>('A' + i);
        b.MacroID = 0x5000 + i;
    }
    c.profile.modeType = 0x6001;
    for (std::uint32_t z = 0; z < 4; ++z) {
        c.profile.islightOnArr[z] = 0x7000 + z;
        c.profile.lightColorArr[z] = {0x8000 + z, 0x8100 + z, 0x8200 + z};
    }
    c.profile.dpiLevel = 0x9001;
    c.profile.currSelectDPI = 0x9002;
    for (std::uint32_t l = 0; l < 5; ++l) {
        c.profile.xSensArr[l] = 0xA000 + l;
        c.profile.ySensArr[l] = 0xB000 + l;
    }
    c.profile.liftHeight = 0xC001;
    c.profile.poRate = 0xC002;
    c.isActiveApp = 1;
    c.activeAppPath[0] = '/';
    c.activeAppPath[255] = 'p';
    c.paddingAtEnd = {0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7};
    return c;
}

// One expected 32-bit value; `what` is printed when the comparison fails.
struct U32Field {
    const char *what;
    int fileOffset;
    std::uint32_t value;
};

} // namespace

TEST(ProfileFileCodec, ImageHasTheFileSize)
{
    // The parts add up to the total: 268 bytes before the profile, 4732 for the profile, then 1
    // flag byte, 256 path bytes and 7 padding bytes make 5264.
    EXPECT_EQ(ProfileFileCodec::encodeConfig({}).size(), 5264);
    EXPECT_EQ(ProfileFileCodec::encodeProfile({}).size(), 4732);
    EXPECT_EQ(ProfileFileCodec::encodeConfig({}), QByteArray(5264, '\0'));
}

TEST(ProfileFileCodec, EveryFieldSitsAtItsOffset)
{
    const QByteArray image = ProfileFileCodec::encodeConfig(markedConfig());
    // Start of the profile inside the file: 8 bytes of id, 1 flag, 256 of name and 3 of padding.
    const int p = 268;
    // A button takes 288 bytes: three numbers (12), four KeyBit entries (16), the path (256) and
    // MacroID (4). Button 7's KeyBit[2] is therefore at 268 + 2016 + 20 = 2304. A colour takes 12
    // bytes, so the blue of the fourth is 36 + 8 bytes after the first colour starts.
    const U32Field table[] = {
        {"btnInfo[0].FuncID", p + 0, 0x1000},
        {"btnInfo[0].FuncTableId", p + 4, 0x2000},
        {"btnInfo[0].btnType", p + 8, 0x3000},
        {"btnInfo[0].KeyBit[0]", p + 12, 0x4000},
        {"btnInfo[0].KeyBit[3]", p + 24, 0x4003},
        {"btnInfo[0].MacroID", p + 284, 0x5000},
        {"btnInfo[1].FuncID", p + 288, 0x1001},
        {"btnInfo[7].KeyBit[2]", p + 288 * 7 + 20, 0x4000 + 16 * 7 + 2},
        {"btnInfo[15].FuncID", p + 288 * 15, 0x100F},
        {"btnInfo[15].MacroID", p + 288 * 15 + 284, 0x500F},
        {"modeType", p + 4608, 0x6001},
        {"islightOnArr[0]", p + 4612, 0x7000},
        {"islightOnArr[3]", p + 4624, 0x7003},
        {"lightColorArr[0].cR", p + 4628, 0x8000},
        {"lightColorArr[0].cG", p + 4632, 0x8100},
        {"lightColorArr[0].cB", p + 4636, 0x8200},
        {"lightColorArr[3].cB", p + 4628 + 36 + 8, 0x8203},
        {"dpiLevel", p + 4676, 0x9001},
        {"currSelectDPI", p + 4680, 0x9002},
        {"xSensArr[0]", p + 4684, 0xA000},
        {"xSensArr[4]", p + 4700, 0xA004},
        {"ySensArr[0]", p + 4704, 0xB000},
        {"ySensArr[4]", p + 4720, 0xB004},
        {"liftHeight", p + 4724, 0xC001},
        {"poRate", p + 4728, 0xC002},
    };
    for (const U32Field &f : table)
        EXPECT_EQ(u32At(image, f.fileOffset), f.value) << f.what << " at " << f.fileOffset;

    struct ByteField {
        const char *what;
        int offset;
        char value;
    };
    // Single bytes show the byte order, with the id's low byte 0x88 first and its high byte 0x11
    // at offset 7. Text fields are checked at both ends, which fixes their length as well as their
    // start.
    const ByteField bytes[] = {
        {"profileId low byte", 0, char(0x88)},   {"profileId high byte", 7, char(0x11)},
        {"isDefault", 8, 1},                      {"profileName[0]", 9, 'N'},
        {"profileName[255]", 264, 'n'},           {"padding after name", 265, char(0xA1)},
        {"padding after name end", 267, char(0xA3)}, {"btnInfo[0].app_path[0]", 268 + 28, 'a'},
        {"btnInfo[0].app_path[255]", 268 + 283, 'A'}, {"btnInfo[15].app_path[0]", 268 + 288 * 15 + 28, 'p'},
        {"isActiveApp", 5000, 1},                 {"activeAppPath[0]", 5001, '/'},
        {"activeAppPath[255]", 5256, 'p'},        {"padding at end", 5257, char(0xE1)},
        {"last byte", 5263, char(0xE7)},
    };
    for (const ByteField &f : bytes)
        EXPECT_EQ(image[f.offset], f.value) << f.what << " at " << f.offset;
}

TEST(ProfileFileCodec, DecodeReversesEncodeForArbitraryRecords)
{
    // The fixed seed gives the same images on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        QByteArray image(5264, '\0');
        for (char &byte : image)
            byte = static_cast<char>(random());
        const Ostrix_CONFIG config = ProfileFileCodec::decodeConfig(image);
        // Starting from random bytes rather than a valid record means that no byte may be
        // normalised, including flags other than 0 and 1 and the padding.
        EXPECT_EQ(ProfileFileCodec::encodeConfig(config), image) << "round " << round;
        EXPECT_EQ(ProfileFileCodec::decodeConfig(ProfileFileCodec::encodeConfig(config)), config);
    }
    EXPECT_EQ(ProfileFileCodec::decodeConfig(ProfileFileCodec::encodeConfig(markedConfig())), markedConfig());
}

TEST(ProfileFileCodec, ShortInputReadsAsZerosAndLongInputIsCut)
{
    const QByteArray full = ProfileFileCodec::encodeConfig(markedConfig());
    // Eight bytes hold exactly the id; everything behind it must read as zero.
    const Ostrix_CONFIG head = ProfileFileCodec::decodeConfig(full.left(8));
    EXPECT_EQ(head.profileId, 0x1122334455667788ULL);
    EXPECT_EQ(head.isDefault, 0);
    EXPECT_EQ(head.profile, Ostrix_PROFILE{});

    // A field cut in the middle keeps its present low bytes.
    const Ostrix_CONFIG cut = ProfileFileCodec::decodeConfig(full.left(268 + 2));
    EXPECT_EQ(cut.profile.btnInfo[0].FuncID, 0x1000u & 0xFFFF);

    // The 1000 bytes past the image are ignored, not refused.
    EXPECT_EQ(ProfileFileCodec::decodeConfig(full + QByteArray(1000, 'x')), markedConfig());
    EXPECT_EQ(ProfileFileCodec::decodeConfig({}), Ostrix_CONFIG{});
}
