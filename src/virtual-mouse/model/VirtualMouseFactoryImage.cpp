// The factory table of the virtual mouse and the block builders that turn it into its memory.
// Every slot has the same button map; DPI levels, lift height and colours differ per slot.
#include "VirtualMouseFactoryImage.h"

#include "VirtualMouseFunctionCodes.h"

#include <cstring>

namespace VirtualMouseFactoryImage {
namespace {

namespace F = VirtualMouseFunctionCodes;
using L = DpiLevel;
using C = Colour;
using B = ButtonEntry;

// Button index -> entry. Index names follow the mouse picture: 0 left, 1 right, 2 wheel click,
// 3/4 bottom, 5/6 behind the wheel, 7-9 right side, 10-13 thumb side, 14/15 wheel up/down.
constexpr std::array<ButtonEntry, VirtualMouseLayout::buttonCount> factoryButtons{{
    /*  0 left click    */ B{F::mouseButton, {F::buttonLeft, 0, 0, 0}},
    /*  1 right click   */ B{F::mouseButton, {F::buttonRight, 0, 0, 0}},
    /*  2 wheel click   */ B{F::mouseButton, {F::buttonMiddle, 0, 0, 0}},
    /*  3 bottom 2      */ B{F::profileNext, {}},
    /*  4 bottom 1      */ B{F::sensitivityLock, {}},
    /*  5 middle 1      */ B{F::dpiUp, {}},
    /*  6 middle 2      */ B{F::dpiDown, {}},
    /*  7 right side 1  */ B{F::dpiCycle, {}},
    /*  8 right side 2  */ B{F::sensitivityShift, {8, 8, 0, 0}}, // 400 DPI while held
    /*  9 right side 3  */ B{F::rateCycle, {}},
    /* 10 thumb 2       */ B{F::mouseButton, {F::buttonBack, 0, 0, 0}},
    /* 11 thumb 4       */ B{F::mouseButton, {F::buttonForward, 0, 0, 0}},
    /* 12 thumb 3       */ B{F::profilePrevious, {}},
    /* 13 thumb 1       */ B{F::launch, {}},
    /* 14 wheel up      */ B{F::wheel, {F::wheelUp, 0, 0, 0}},
    /* 15 wheel down    */ B{F::wheel, {F::wheelDown, 0, 0, 0}},
}};

Slot makeSlot(const char *name, int lift, int count, int active,
              std::array<DpiLevel, 5> levels, Colour colour)
{
    Slot s;
    s.name = name;
    s.reportIntervalMs = 1;
    s.liftHeight = lift;
    s.levelCount = count;
    s.activeLevel = active;
    s.levels = levels;
    s.zones = {colour, colour, colour, colour};
    s.buttons = factoryButtons;
    return s;
}

// name, lift, levels in use, active level, levels (X, Y codes = DPI / 50), zone colour
const std::array<Slot, VirtualMouseLayout::slotCount> factoryTable{{
    makeSlot("Profile 1", 2, 5, 1, {L{8, 8}, L{16, 16}, L{32, 32}, L{64, 64}, L{128, 128}}, C{255, 0, 0}),
    makeSlot("Profile 2", 2, 4, 0, {L{16, 16}, L{32, 32}, L{48, 48}, L{64, 64}, L{}}, C{0, 0, 255}),
    makeSlot("Profile 3", 2, 5, 2, {L{8, 8}, L{12, 12}, L{16, 16}, L{24, 24}, L{32, 32}}, C{0, 255, 0}),
    makeSlot("Profile 4", 3, 4, 1, {L{20, 20}, L{40, 40}, L{60, 60}, L{80, 80}, L{}}, C{255, 64, 0}),
    makeSlot("Profile 5", 2, 5, 0, {L{32, 16}, L{48, 24}, L{64, 32}, L{96, 48}, L{128, 64}}, C{255, 0, 255}),
    makeSlot("Profile 6", 1, 4, 2, {L{10, 10}, L{20, 20}, L{30, 30}, L{40, 40}, L{}}, C{0, 255, 255}),
    makeSlot("Profile 7", 2, 5, 3, {L{16, 16}, L{24, 24}, L{32, 32}, L{40, 40}, L{48, 48}}, C{255, 255, 0}),
    makeSlot("Profile 8", 4, 4, 1, {L{36, 36}, L{72, 72}, L{108, 108}, L{144, 144}, L{}}, C{255, 255, 255}),
    makeSlot("Profile 9", 2, 5, 4, {L{4, 4}, L{8, 8}, L{16, 16}, L{32, 32}, L{64, 64}}, C{128, 0, 255}),
    makeSlot("Profile 10", 2, 4, 0, {L{24, 24}, L{36, 36}, L{48, 48}, L{60, 60}, L{}}, C{255, 128, 128}),
}};

constexpr std::array<Colour, VirtualMouseLayout::dpiLevelMax> indicatorColours{{
    C{255, 0, 0}, C{0, 0, 255}, C{0, 255, 0}, C{255, 64, 0}, C{255, 0, 255},
}};

void put(QByteArray &block, int at, int value) { block[at] = char(std::uint8_t(value)); }

} // namespace

const std::array<Slot, VirtualMouseLayout::slotCount> &factorySlots() { return factoryTable; }
const std::array<Colour, VirtualMouseLayout::dpiLevelMax> &levelIndicatorColours() { return indicatorColours; }

QByteArray profileBlock(int slot, const Slot &content)
{
    using namespace VirtualMouseLayout;
    QByteArray b(profileBlockSize, '\0');
    put(b, 0, profileReportId);
    put(b, blockNumberByte, slot);
    put(b, profileIntervalByte, content.reportIntervalMs);
    put(b, profileLiftByte, (content.liftHeight & 0x1F) | 0x20);
    put(b, profileDpiByte, content.levelCount * 16 + content.activeLevel);
    for (int n = 0; n < content.levelCount && n < dpiLevelMax; ++n) {
        const int at = profileDpiLevelsByte + 5 * n;
        put(b, at, content.levels[std::size_t(n)].yCode);
        put(b, at + 1, content.levels[std::size_t(n)].xCode);
        put(b, at + 2, indicatorColours[std::size_t(n)].r);
        put(b, at + 3, indicatorColours[std::size_t(n)].g);
        put(b, at + 4, indicatorColours[std::size_t(n)].b);
    }
    for (int z = 0; z < ledZoneCount; ++z) {
        const int at = profileZonesByte + 4 * z;
        const Colour &c = content.zones[std::size_t(z)];
        put(b, at, content.battleMode ? 3 : 1);
        put(b, at + 1, c.r);
        put(b, at + 2, c.g);
        put(b, at + 3, c.b);
    }
    for (int i = 0; i < buttonCount; ++i) {
        const int at = profileButtonsByte + 5 * buttonSlotOf(i);
        const ButtonEntry &e = content.buttons[std::size_t(i)];
        put(b, at, e.code);
        for (int p = 0; p < 4; ++p)
            put(b, at + 1 + p, e.params[std::size_t(p)]);
    }
    // The three button slots no button uses: 14 disabled, 15 and 16 the mouse's profile buttons.
    put(b, profileButtonsByte + 5 * 14, VirtualMouseFunctionCodes::disabled);
    put(b, profileButtonsByte + 5 * 15, VirtualMouseFunctionCodes::profileNext);
    put(b, profileButtonsByte + 5 * 16, VirtualMouseFunctionCodes::profilePrevious);
    put(b, blockChecksumByte, checksum(b, profileChecksumFirst, profileChecksumLast));
    return b;
}

QByteArray nameBlock(int slot, const char *name)
{
    using namespace VirtualMouseLayout;
    QByteArray b(nameBlockSize, '\0');
    const int length = std::min(int(std::strlen(name)), nameTextMax);
    put(b, 0, nameReportId);
    put(b, blockNumberByte, slot);
    put(b, nameLengthByte, length);
    for (int i = 0; i < length; ++i)
        b[nameTextByte + i] = name[i];
    put(b, blockChecksumByte, checksum(b, nameChecksumFirst, nameChecksumLast));
    return b;
}

VirtualMouseMemoryImage image()
{
    VirtualMouseMemoryImage img;
    img.activeSlot = 0;
    img.memory[VirtualMouseLayout::activeSlotAddress] = VirtualMouseLayout::activeSlotBase;
    for (int s = 0; s < VirtualMouseLayout::slotCount; ++s) {
        img.slotImages[std::size_t(s)].profile = profileBlock(s, factoryTable[std::size_t(s)]);
        img.slotImages[std::size_t(s)].name = nameBlock(s, factoryTable[std::size_t(s)].name);
    }
    return img;
}

} // namespace VirtualMouseFactoryImage
