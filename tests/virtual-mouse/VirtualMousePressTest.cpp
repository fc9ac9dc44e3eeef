// Presses of the virtual mouse's buttons: the input report each function code sends, the
// state it leaves (level, slot, rate, lock) and the buttons that send nothing.
#include "VirtualMouseFactoryImage.h"
#include "VirtualMouseFirmware.h"
#include "VirtualMouseFunctionCodes.h"

#include <gtest/gtest.h>

namespace {

using namespace VirtualMouseLayout;
namespace F = VirtualMouseFunctionCodes;

// Expected reports are nine bytes written as hex: the report id 03, the event code, then the
// event's own values, padded with zeros.
QByteArray report(const char *hex) { return QByteArray::fromHex(hex); }

// A firmware whose running slot 3 has two levels in use unless said otherwise and button 0
// holding `code`.
VirtualMouseFirmware withButton0(std::uint8_t code, std::array<std::uint8_t, 4> params = {}, int levels = 3,
                                 int active = 0)
{
    // Starts from the factory image, so all other buttons and slots keep their usual contents.
    VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
    image.activeSlot = 3;
    QByteArray &p = *image.slotImages[3].profile;
    // With the defaults this is 0x30: three levels in use, level 0 active.
    p[profileDpiByte] = char(levels * 16 + active);
    // All five levels get distinct values, even those not in use, so a report shows which level it
    // came from and whether X and Y were swapped.
    for (int n = 0; n < 5; ++n) {
        p[profileDpiLevelsByte + 5 * n] = char(0x10 + n);     // Y
        p[profileDpiLevelsByte + 5 * n + 1] = char(0x20 + n); // X
    }
    // The checksum is not renewed here, so the valid one that the DPI test finds after a press is
    // the firmware's work.
    p[profileButtonsByte] = char(code);
    for (int i = 0; i < 4; ++i)
        p[profileButtonsByte + 1 + i] = char(params[std::size_t(i)]);
    return VirtualMouseFirmware(image);
}

// Reads the low nibble of slot 3's level byte, so it fits firmwares made by withButton0, which run
// that slot.
int activeLevel(const VirtualMouseFirmware &fw) { return (*fw.image().slotImages[3].profile)[profileDpiByte] & 0x0F; }

TEST(VirtualMousePress, DpiButtonsMoveTheLevelAndReportLevelYThenX)
{
    struct Case {
        std::uint8_t code;
        int startLevel;
        int endLevel;
    };
    const std::vector<Case> cases{
        {F::dpiUp, 0, 1}, {F::dpiUp, 2, 2} /* stops at the top of three */, {F::dpiDown, 2, 1},
        {F::dpiDown, 0, 0}, {F::dpiCycle, 1, 2}, {F::dpiCycle, 2, 0} /* wraps */,
    };
    for (const Case &c : cases) {
        VirtualMouseFirmware fw = withButton0(c.code, {}, 3, c.startLevel);
        const VirtualMousePress press = fw.press(0);
        ASSERT_EQ(press.reports.size(), 1) << int(c.code);
        // For a cycle from level 1 the expected report is 03 A3 02 12 22 followed by zeros. A
        // press at either end of the range still sends one, with the level unchanged.
        QByteArray expected(9, '\0');
        expected[0] = 3;
        expected[1] = char(eventDpi);
        expected[2] = char(c.endLevel);
        expected[3] = char(0x10 + c.endLevel);
        expected[4] = char(0x20 + c.endLevel);
        EXPECT_EQ(press.reports.first(), expected) << int(c.code) << " from " << c.startLevel;
        EXPECT_EQ(activeLevel(fw), c.endLevel);
        const QByteArray &p = *fw.image().slotImages[3].profile;
        EXPECT_EQ(std::uint8_t(p[3]), checksum(p, profileChecksumFirst, profileChecksumLast));
    }
}

TEST(VirtualMousePress, ShiftReportsItsOwnCodesThenTheLevelsOnRelease)
{
    // The entry stores X before Y, 08 then 06, while the report gives Y first.
    VirtualMouseFirmware fw = withButton0(F::sensitivityShift, {0x08, 0x06, 0, 0}, 3, 1);
    const VirtualMousePress press = fw.press(0);
    // One call to press covers pushing and releasing the button, hence two reports: the shifted
    // values, then level 1 of the profile with Y 0x11 and X 0x21.
    ASSERT_EQ(press.reports.size(), 2);
    EXPECT_EQ(press.reports[0], report("03a301060800000000")) << "level 1, Y 6, X 8";
    EXPECT_EQ(press.reports[1], report("03a301112100000000"));
    EXPECT_EQ(activeLevel(fw), 1);
}

TEST(VirtualMousePress, LockTogglesAndFreezesSensitivity)
{
    VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
    VirtualMouseFirmware fw(image);
    // Factory: button 4 locks, button 5 is DPI up.
    EXPECT_EQ(fw.press(4).reports, QList<QByteArray>{report("03a101000000000000")});
    EXPECT_TRUE(fw.locked());
    const QByteArray before = *fw.image().slotImages[0].profile;
    // While locked, the DPI button neither reports nor alters the profile; after the second press
    // of button 4 it sends its report again.
    EXPECT_TRUE(fw.press(5).reports.isEmpty());
    EXPECT_EQ(*fw.image().slotImages[0].profile, before);
    EXPECT_EQ(fw.press(4).reports, QList<QByteArray>{report("03a100000000000000")});
    EXPECT_EQ(fw.press(5).reports.size(), 1);
}

TEST(VirtualMousePress, ProfileButtonsSwitchTheRunningSlotAndTheRegister)
{
    VirtualMouseFirmware fw; // the mouse's own profile buttons: 16 next, 17 previous
    EXPECT_EQ(fw.press(16).reports, QList<QByteArray>{report("03a201000000000000")});
    EXPECT_EQ(fw.activeSlot(), 1);
    EXPECT_EQ(fw.image().memory.at(activeSlotAddress), 0xA1);
    // From slot 1 this goes back to slot 0, so the next press is the one that wraps.
    fw.press(17);
    EXPECT_EQ(fw.press(17).reports, QList<QByteArray>{report("03a209000000000000")}) << "0 wraps to 9";
    EXPECT_EQ(fw.press(16).reports, QList<QByteArray>{report("03a200000000000000")}) << "9 wraps to 0";
    // They are the fixed entries of button slots 15 and 16.
    EXPECT_EQ(fw.pressButtonSlot(15).reports, QList<QByteArray>{report("03a201000000000000")});
    // press takes a button number and pressButtonSlot an entry index, and the two differ here:
    // button 16 uses entry 15 and button 17 entry 16.
    EXPECT_EQ(fw.pressButtonSlot(16).reports, QList<QByteArray>{report("03a200000000000000")});
    // An assignable button holding the same code does the same.
    VirtualMouseFirmware assigned = withButton0(F::profilePrevious);
    // withButton0 runs slot 3, so previous leads to slot 2.
    EXPECT_EQ(assigned.press(0).reports, QList<QByteArray>{report("03a202000000000000")});
}

TEST(VirtualMousePress, LaunchReportsSlotAndButtonSlot)
{
    VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
    image.activeSlot = 6;
    QByteArray &p = *image.slotImages[6].profile;
    p[profileButtonsByte + 5 * 18] = char(F::launch); // button 15 sits in slot 18
    p[profileButtonsByte + 5 * 13] = char(F::launch);
    VirtualMouseFirmware fw(image);
    // The report carries the running slot 6 and the button slot, not the button number: 15 appears
    // as 0x12, which is 18.
    EXPECT_EQ(fw.press(15).reports, QList<QByteArray>{report("03a506120000000000")});
    // Button 13 has the same number as its entry, so it is reported as 0x0D.
    EXPECT_EQ(fw.press(13).reports, QList<QByteArray>{report("03a5060d0000000000")});
}

TEST(VirtualMousePress, RateButtonCyclesTheInterval)
{
    VirtualMouseFirmware fw = withButton0(F::rateCycle); // factory slots run at 1000 Hz
    // The interval doubles with each press, 1 to 2, 4 and 8, and then returns to 1.
    const std::vector<const char *> expected{"03a402000000000000", "03a404000000000000", "03a408000000000000",
                                             "03a401000000000000"};
    for (const char *r : expected)
        EXPECT_EQ(fw.press(0).reports, QList<QByteArray>{report(r)});
    EXPECT_EQ((*fw.image().slotImages[3].profile)[profileIntervalByte], 1);
}

TEST(VirtualMousePress, ButtonsWithoutVendorReportSendNothingAndChangeNothing)
{
    const std::vector<std::uint8_t> quiet{F::mouseButton, F::wheel, F::tilt, F::keyboardKey, F::macro, F::disabled,
                                          0x0D + 0x30 /* unknown */};
    for (std::uint8_t code : quiet) {
        // Each code gets a fresh firmware and a first parameter of 1.
        VirtualMouseFirmware fw = withButton0(code, {1, 0, 0, 0});
        const VirtualMouseMemoryImage before = fw.image();
        const VirtualMousePress press = fw.press(0);
        EXPECT_TRUE(press.reports.isEmpty()) << int(code);
        // The note is filled although nothing is sent, so a quiet button can be told from a press
        // that went unnoticed.
        EXPECT_FALSE(press.note.isEmpty());
        EXPECT_EQ(fw.image(), before);
    }
}

TEST(VirtualMousePress, NoProfileOrNoSuchButtonDoesNothing)
{
    // On the factory image button 5 reports a DPI change; without a stored profile there is no
    // entry to look up, and the press must end quietly.
    VirtualMouseFirmware blank{VirtualMouseMemoryImage{}};
    EXPECT_TRUE(blank.press(5).reports.isEmpty());
    VirtualMouseFirmware fw;
    // Buttons run from 0 to 17, so 18 and -1 are the nearest numbers outside on either side.
    EXPECT_TRUE(fw.press(18).reports.isEmpty());
    EXPECT_TRUE(fw.press(-1).reports.isEmpty());
}

} // namespace
