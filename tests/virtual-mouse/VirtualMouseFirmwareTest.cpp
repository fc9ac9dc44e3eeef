// The firmware model's command channel: selects, block writes and reads, live settings, button
// writes, memory bytes, the macro-held mark, stalls for malformed transfers and unknown
// commands that change nothing.
#include "FactoryProfiles.h"
#include "VirtualMouseFactoryImage.h"
#include "VirtualMouseFirmware.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <vector>

namespace {

using namespace VirtualMouseLayout;

// Takes ints so that values above 0x7F need no casts at the call. At most commandSize bytes may be
// given; the rest stay zero.
QByteArray command(const std::vector<int> &bytes)
{
    QByteArray c(commandSize, '\0');
    int i = 0;
    for (int b : bytes)
        c[i++] = char(b);
    return c;
}

// Sends a command the way a host does, as report 0 on interface 0, and hands back the status with
// the note that tells whether the model ignored it.
VirtualMouseAnswer sendCommand(VirtualMouseFirmware &fw, const std::vector<int> &bytes)
{
    return fw.transfer({requestTypeSet, setReport, 0x0300, 0, commandSize, command(bytes)});
}

// Takes the report id and the length from the block itself, so they agree by construction;
// transfers where they disagree are built by hand in MalformedTransfersStall. The cast to uint8_t
// keeps an id byte of 0x80 or more from being sign-extended into wValue.
VirtualMouseAnswer sendBlock(VirtualMouseFirmware &fw, const QByteArray &block)
{
    return fw.transfer({requestTypeSet, setReport, std::uint16_t(0x0300 + std::uint8_t(block[0])), 1,
                        std::uint16_t(block.size()), block});
}

// Reads a block from interface 1. Which slot or macro answers is decided by the last select
// command, not by this request.
QByteArray getBlock(VirtualMouseFirmware &fw, std::uint8_t reportId, int size)
{
    const VirtualMouseAnswer a = fw.transfer({requestTypeGet, getReport, std::uint16_t(0x0300 + reportId), 1,
                                              std::uint16_t(size), {}});
    EXPECT_EQ(a.status, 0) << a.note.toStdString();
    return a.data;
}

// Reading memory takes two transfers: the command sets the address, low byte first, and the GET
// fetches the answer. For 0x1234 the command is DF 34 12. Another command sent between the two
// could change the answer.
std::uint8_t readMemory(VirtualMouseFirmware &fw, int address)
{
    EXPECT_EQ(sendCommand(fw, {opMemoryRead, address & 0xFF, address >> 8}).status, 0);
    const VirtualMouseAnswer a = fw.transfer({requestTypeGet, getReport, 0x0300, 0, commandSize, {}});
    EXPECT_EQ(a.data.size(), commandSize);
    return std::uint8_t(a.data[memoryReadAnswerByte]);
}

// Builds a macro block with one repeated fill byte, so that blocks with different fills are easy
// to tell apart. The checksum is written last, once the header and the fill are in place.
QByteArray macroBlock(int number, char fill)
{
    QByteArray b(macroBlockSize, fill);
    b[0] = char(macroReportId);
    b[1] = 0;
    b[2] = char(number);
    b[3] = char(checksum(b, macroChecksumFirst, macroChecksumLast));
    return b;
}

TEST(VirtualMouseFirmware, FactoryImageHoldsTenNamedSlotsWithValidChecksums)
{
    const VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
    EXPECT_EQ(image.activeSlot, 0);
    // The register holds 0xA0 plus the slot number, so slot 0 reads A0 and slot 4 would read A4.
    EXPECT_EQ(image.memory.at(activeSlotAddress), 0xA0);
    std::set<QByteArray> colours;
    for (int s = 0; s < slotCount; ++s) {
        const QByteArray &p = *image.slotImages[std::size_t(s)].profile;
        const QByteArray &n = *image.slotImages[std::size_t(s)].name;
        ASSERT_EQ(p.size(), profileBlockSize);
        ASSERT_EQ(n.size(), nameBlockSize);
        EXPECT_EQ(p[2], char(s));
        EXPECT_EQ(std::uint8_t(p[3]), checksum(p, profileChecksumFirst, profileChecksumLast));
        EXPECT_EQ(std::uint8_t(n[3]), checksum(n, nameChecksumFirst, nameChecksumLast));
        EXPECT_EQ(p[profileIntervalByte], 1) << "1000 Hz";
        // The high nibble is the number of levels in use; the low nibble is the active level.
        const int levels = std::uint8_t(p[profileDpiByte]) >> 4;
        EXPECT_TRUE(levels == 4 || levels == 5);
        // Button 0 is a left click (mouse function 1, mask 1), the fixed slots are FF, 0D, 12.
        EXPECT_EQ(p.mid(58, 2), QByteArray::fromHex("0101"));
        // Button entries are five bytes each from byte 58, so byte 128 is 58 + 5 * 14 and these 15
        // bytes are the entries of button slots 14, 15 and 16.
        EXPECT_EQ(p.mid(128, 15), QByteArray::fromHex("ff000000000d000000001200000000"));
        // A zone starts with its effect byte, so the three colour bytes begin one further on. The
        // set drops duplicates, and its size at the end proves that all are different.
        colours.insert(p.mid(profileZonesByte + 1, 3));
        EXPECT_TRUE(image.slotImages[std::size_t(s)].macros.empty());
    }
    EXPECT_EQ(colours.size(), std::size_t(slotCount)) << "each slot has its own colour";
}

TEST(VirtualMouseFirmware, MemoryBytesAreStoredAndReadBackAtAnyAddress)
{
    VirtualMouseFirmware fw;
    EXPECT_EQ(readMemory(fw, 0x0019), 0xA0);
    // Write order is DE lo data hi, read order DF lo hi.
    sendCommand(fw, {opMemoryWrite, 0x19, 0xA3, 0x00});
    // The data byte stands between the address bytes: 34 is the low half, 7E the value, 12 the
    // high half, giving address 0x1234.
    sendCommand(fw, {opMemoryWrite, 0x34, 0x7E, 0x12});
    EXPECT_EQ(readMemory(fw, 0x0019), 0xA3);
    EXPECT_EQ(readMemory(fw, 0x1234), 0x7E);
    EXPECT_EQ(readMemory(fw, 0x3412), 0x00) << "address bytes must not be swapped";
    EXPECT_EQ(fw.image().memory.at(0x1234), 0x7E);
    // The register write alone does not switch slots; 0xC4 0x07 does.
    EXPECT_EQ(fw.activeSlot(), 0);
    sendCommand(fw, {opSetup, subActivateSlot, 3});
    EXPECT_EQ(fw.activeSlot(), 3);
    // A3 is also the value that belongs to slot 3, so after the activation the register and the
    // running slot agree again.
    EXPECT_EQ(readMemory(fw, 0x0019), 0xA3);
}

TEST(VirtualMouseFirmware, ProfileAndNameBlocksAreReadAfterTheirSelect)
{
    VirtualMouseFirmware fw;
    // Nothing selected yet: zeros, never another slot's data.
    EXPECT_EQ(getBlock(fw, profileReportId, profileBlockSize), QByteArray(profileBlockSize, '\0'));

    // The block names slot 7 but takes its settings from factory profile 2. No select is needed to
    // write it, since the target slot is in the block's own header.
    QByteArray profile = VirtualMouseFactoryImage::profileBlock(7, FactoryProfiles::factoryProfiles()[2].profile);
    ASSERT_EQ(sendBlock(fw, profile).status, 0);
    const QByteArray name = VirtualMouseFactoryImage::nameBlock(7, "Sniper");
    ASSERT_EQ(sendBlock(fw, name).status, 0);

    sendCommand(fw, {opSetup, subSelectProfile, 7, 0});
    EXPECT_EQ(getBlock(fw, profileReportId, profileBlockSize), profile);
    EXPECT_EQ(getBlock(fw, nameReportId, nameBlockSize), name) << "one select serves both reads";
    // A new select replaces the old one, so the name now comes from slot 1 although slot 7 was
    // read just before.
    sendCommand(fw, {opSetup, subSelectProfile, 1, 0});
    EXPECT_EQ(getBlock(fw, nameReportId, nameBlockSize), *fw.image().slotImages[1].name);
}

TEST(VirtualMouseFirmware, BlocksGoToTheSlotTheyNameAndBadSlotsAreIgnored)
{
    VirtualMouseFirmware fw;
    const VirtualMouseMemoryImage before = fw.image();
    // Slots run from 0 to 9, so 10 is the first one that does not exist. The transfer still
    // succeeds; the note is the one sign that nothing was stored.
    QByteArray bad = VirtualMouseFactoryImage::nameBlock(10, "Nowhere");
    const VirtualMouseAnswer a = sendBlock(fw, bad);
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.note.contains("ignored"));
    EXPECT_EQ(fw.image(), before);

    // A wrong checksum is stored as sent, and the note says so.
    QByteArray name = VirtualMouseFactoryImage::nameBlock(4, "Four");
    // Adding one makes the checksum wrong whatever it was, and the comparison below shows that the
    // model does not correct it.
    name[3] = char(name[3] + 1);
    const VirtualMouseAnswer b = sendBlock(fw, name);
    EXPECT_TRUE(b.note.contains("checksum"));
    EXPECT_EQ(*fw.image().slotImages[4].name, name);
}

TEST(VirtualMouseFirmware, MacroBlocksNeedAWriteSelectAndReadBackMarkedB0)
{
    VirtualMouseFirmware fw;
    // Macro blocks are numbered 19 per slot, so this is 189, the highest valid number.
    const int n = 19 * 9 + 18; // slot 9, button 15
    // Read of a block that never held a macro: all zeros.
    sendCommand(fw, {opSetup, subSelectMacro, n, 0});
    EXPECT_EQ(getBlock(fw, macroReportId, macroBlockSize), QByteArray(macroBlockSize, '\0'));

    // Without a write select the block is ignored.
    sendBlock(fw, macroBlock(n, 0x11));
    EXPECT_TRUE(fw.image().slotImages[9].macros.empty());

    // The last byte chooses the direction: 1 prepares a write, 0 a read.
    sendCommand(fw, {opSetup, subSelectMacro, n, 1});
    // The fill differs from the 0x11 of the ignored block, so a late store of that one would show.
    const QByteArray written = macroBlock(n, 0x22);
    ASSERT_EQ(sendBlock(fw, written).status, 0);
    // Within a slot the macros are keyed by button slot, here 189 - 19 * 9 = 18.
    EXPECT_EQ(fw.image().slotImages[9].macros.at(18), written) << "stored as written";
    // The write select is used up by the block it admits, unlike a profile select, which serves
    // several reads. Each further macro block needs its own.
    EXPECT_FALSE(fw.selectedMacroWriteBlock()) << "one select, one block";

    sendCommand(fw, {opSetup, subSelectMacro, n, 0});
    const QByteArray read = getBlock(fw, macroReportId, macroBlockSize);
    // The mark replaces the report id in byte 0 of the answer; the stored copy keeps the id it was
    // written with.
    EXPECT_EQ(std::uint8_t(read[0]), macroHeldMark);
    EXPECT_EQ(read.mid(1), written.mid(1));

    // A neighbouring block stays empty.
    sendCommand(fw, {opSetup, subSelectMacro, n - 1, 0});
    EXPECT_EQ(std::uint8_t(getBlock(fw, macroReportId, macroBlockSize)[0]), 0);
}

TEST(VirtualMouseFirmware, LiveSettingWritesProfileByteOffsetPlusFour)
{
    // One live write and the profile byte it must reach, always four past the offset. Levels take
    // five bytes and zones four, so Y of level 4 is offset 3 + 20 = 23 and byte 27, and the effect
    // of zone 3 is offset 38 + 12 = 50 and byte 54.
    struct Case {
        int offset;
        int value;
        int profileByte;
    };
    // Interval, lift, level byte, Y and X of level 4, effect and blue of zone 3, last button byte.
    const std::vector<Case> cases{{0, 0x08, 4},    {1, 0x2A, 5},     {2, 0x31, 6},   {3 + 5 * 4, 0x40, 27},
                                  {4 + 5 * 4, 0x41, 28}, {0x26 + 4 * 3, 3, 54}, {0x29 + 4 * 3, 0x99, 57}, {148, 0x77, 152}};
    for (const Case &c : cases) {
        VirtualMouseFirmware fw;
        // Slot 2 is made the running slot so that a write that went to slot 0 by mistake would be
        // noticed.
        sendCommand(fw, {opSetup, subActivateSlot, 2});
        const QByteArray before = *fw.image().slotImages[2].profile;
        ASSERT_EQ(sendCommand(fw, {opSetup, subLiveSetting, 0, c.offset, c.value}).status, 0);
        const QByteArray after = *fw.image().slotImages[2].profile;
        EXPECT_EQ(std::uint8_t(after[c.profileByte]), c.value) << "offset " << c.offset;
        // The comparison starts at byte 4 because the checksum in byte 3 has to change along with
        // the setting; it is checked on its own after the loop.
        for (int i = 4; i < profileBlockSize; ++i) {
            if (i != c.profileByte) {
                EXPECT_EQ(after[i], before[i]) << "offset " << c.offset << " touched byte " << i;
            }
        }
        EXPECT_EQ(std::uint8_t(after[3]), checksum(after, profileChecksumFirst, profileChecksumLast));
        EXPECT_EQ(*fw.image().slotImages[0].profile, *VirtualMouseFactoryImage::image().slotImages[0].profile)
            << "only the running slot changes";
    }
}

TEST(VirtualMouseFirmware, LiveLevelLiftAndButtonCommandsChangeTheRunningSlot)
{
    VirtualMouseFirmware fw;
    sendCommand(fw, {opSetup, subActivateSlot, 5});
    // The count of levels shares its byte with the active level, so a level change must leave
    // these upper four bits alone.
    const int countNibble = std::uint8_t((*fw.image().slotImages[5].profile)[6]) & 0xF0;
    // With 1 in the third byte the command selects a level instead of writing a byte. Factory
    // slots have four or five levels, so level 3 exists in each.
    sendCommand(fw, {opSetup, subLiveSetting, 1, 3, 0});
    EXPECT_EQ(std::uint8_t((*fw.image().slotImages[5].profile)[6]), countNibble | 3);
    sendCommand(fw, {opSetup, subLiveSetting, 1, 7, 0}); // no level 7
    EXPECT_EQ(std::uint8_t((*fw.image().slotImages[5].profile)[6]), countNibble | 3);

    sendCommand(fw, {opSecondSetting, 0, secondSettingLift, 10, 0});
    // The value 10 is 0x0A and is stored with 0x20 added, giving 0x2A.
    EXPECT_EQ((*fw.image().slotImages[5].profile)[5], char(0x2A));

    // Button slot 18 (button 15) takes the five entry bytes at profile bytes 148-152.
    sendCommand(fw, {opSetup, subWriteButton, 18, 0x02, 0x00, 0x04, 0x07, 0x08});
    // The entry starts at 58 + 5 * 18 = 148. Three command bytes and five entry bytes fill the
    // 8-byte command exactly.
    EXPECT_EQ(fw.image().slotImages[5].profile->mid(148, 5), QByteArray::fromHex("0200040708"));
    const QByteArray &p = *fw.image().slotImages[5].profile;
    EXPECT_EQ(std::uint8_t(p[3]), checksum(p, profileChecksumFirst, profileChecksumLast));
}

TEST(VirtualMouseFirmware, LiveWritesIntoANeverWrittenSlotStartFromZeros)
{
    // A default image has no profile in any slot, so the live write has to create the block first.
    VirtualMouseMemoryImage image;
    VirtualMouseFirmware fw(image);
    sendCommand(fw, {opSetup, subLiveSetting, 0, 0, 2});
    ASSERT_TRUE(fw.image().slotImages[0].profile);
    const QByteArray &p = *fw.image().slotImages[0].profile;
    // The new block gets its report id as well, so it is not merely zeros with one setting in it.
    EXPECT_EQ(p[0], char(profileReportId));
    EXPECT_EQ(p[4], char(2));
    EXPECT_EQ(p.mid(5, 100), QByteArray(100, '\0'));
}

TEST(VirtualMouseFirmware, UnknownCommandsAreAcceptedAndChangeNothing)
{
    // Vectors, not initializer lists: a list's array lives only as long as the full expression.
    const std::vector<std::vector<int>> unknown{
        {0x00}, {0xC3, 0x07, 5}, {opSetup, 0x55, 1, 2, 3}, {opSetup, subLiveSetting, 2, 0, 9},
        {opSetup, subLiveSetting, 0, 149, 9}, {opSetup, subActivateSlot, 10}, {opSetup, subSelectProfile, 12},
        {opSetup, subSelectMacro, 190, 0}, {opSetup, subWriteButton, 19, 1, 1, 1, 1, 1}, {opSecondSetting, 0, 0x2F, 1},
    };
    // Several entries sit just past a limit: offset 149 after 148, slot 10 after 9, macro block
    // 190 after 189, button slot 19 after 18.
    for (const auto &bytes : unknown) {
        VirtualMouseFirmware fw;
        const VirtualMouseMemoryImage before = fw.image();
        const VirtualMouseAnswer a = sendCommand(fw, bytes);
        const QString shown = QString::fromLatin1(command(bytes).toHex(' '));
        // An unknown command is acknowledged with status 0, in contrast to a malformed transfer,
        // which stalls with EPIPE.
        EXPECT_EQ(a.status, 0) << shown.toStdString();
        EXPECT_TRUE(a.note.contains("ignored")) << shown.toStdString() << ": " << a.note.toStdString();
        EXPECT_EQ(fw.image(), before) << shown.toStdString();
        // A select with a bad number must not leave a selection behind, or a later GET would read
        // from a slot that does not exist.
        EXPECT_FALSE(fw.selectedProfileSlot());
        EXPECT_FALSE(fw.selectedMacroReadBlock());
    }
}

TEST(VirtualMouseFirmware, UpdateEndsAreCounted)
{
    VirtualMouseFirmware fw;
    sendCommand(fw, {opSetup, subUpdateEnd});
    sendCommand(fw, {opSetup, subLightingEnd, 3, 3, 3});
    sendCommand(fw, {opSetup, subUpdateEnd});
    // The two end commands have separate counters, so the lighting end between the updates does
    // not raise this one.
    EXPECT_EQ(fw.updateEndCount(), 2);
    EXPECT_EQ(fw.lightingEndCount(), 1);
}

TEST(VirtualMouseFirmware, MalformedTransfersStall)
{
    struct Case {
        const char *what;
        VirtualMouseTransfer t;
    };
    const QByteArray eight(8, '\0');
    // Each entry breaks one rule. The short profile block is filled with 5 so that its id byte
    // matches report 5 and the length alone is wrong; the same fill under report 6 gives the id
    // mismatch.
    const std::vector<Case> cases{
        {"vendor request", {0x40, 0x09, 0x0300, 0, 8, eight}},
        {"output report", {0x21, 0x09, 0x0200, 0, 8, eight}},
        {"report 5 on interface 0", {0x21, 0x09, 0x0305, 0, 8, eight}},
        {"report 7 on interface 1", {0xA1, 0x01, 0x0307, 1, 8, {}}},
        {"short command", {0x21, 0x09, 0x0300, 0, 4, QByteArray(4, '\0')}},
        {"short profile block", {0x21, 0x09, 0x0305, 1, 100, QByteArray(100, '\5')}},
        {"block whose id byte disagrees", {0x21, 0x09, 0x0306, 1, 70, QByteArray(70, '\5')}},
        {"interface 2", {0x21, 0x09, 0x0300, 2, 8, eight}},
        {"GET with SET_REPORT", {0xA1, 0x09, 0x0300, 0, 8, {}}},
    };
    for (const Case &c : cases) {
        VirtualMouseFirmware fw;
        const VirtualMouseMemoryImage before = fw.image();
        EXPECT_EQ(fw.transfer(c.t).status, EPIPE) << c.what;
        EXPECT_EQ(fw.image(), before) << c.what;
    }
}

TEST(VirtualMouseFirmware, GetAnswersAreCutToWLength)
{
    VirtualMouseFirmware fw;
    sendCommand(fw, {opSetup, subSelectProfile, 0, 0});
    // Just 10 bytes of the 154-byte profile are asked for; the answer is its beginning and no
    // error.
    const VirtualMouseAnswer a = fw.transfer({requestTypeGet, getReport, 0x0305, 1, 10, {}});
    EXPECT_EQ(a.data, fw.image().slotImages[0].profile->left(10));
}

TEST(VirtualMouseFirmware, BusResetForgetsSelectionsButKeepsMemory)
{
    VirtualMouseFirmware fw;
    sendCommand(fw, {opSetup, subSelectProfile, 4, 0});
    sendCommand(fw, {opSetup, subActivateSlot, 4});
    // After this a host has to select again before it reads a block. The running slot and the
    // memory are not part of what is forgotten.
    fw.busReset();
    EXPECT_FALSE(fw.selectedProfileSlot());
    EXPECT_EQ(fw.activeSlot(), 4);
    // Activating slot 4 wrote the register too: 0xA0 + 4.
    EXPECT_EQ(fw.image().memory.at(activeSlotAddress), 0xA4);
}

} // namespace
