// The memory image a new virtual mouse leaves the factory with, kept as one readable table
// (VirtualMouseFactoryImage.cpp) in the record's own terms, so the default profile files can be
// generated from the same source. Holds no macros: factory buttons never play one.
#pragma once

#include "VirtualMouseMemoryImage.h"

#include <array>
#include <cstdint>

namespace VirtualMouseFactoryImage {

struct DpiLevel {
    std::uint8_t xCode = 0; // DPI / 50
    std::uint8_t yCode = 0;
};

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct ButtonEntry {
    std::uint8_t code = 0; // function code, see VirtualMouseFunctionCodes.h
    std::array<std::uint8_t, 4> params{};
};

struct Slot {
    const char *name = "";
    int reportIntervalMs = 1; // 1 = 1000 Hz
    int liftHeight = 0;       // 0-31
    int levelCount = 1;       // 1-5
    int activeLevel = 0;
    std::array<DpiLevel, VirtualMouseLayout::dpiLevelMax> levels{};
    bool battleMode = false;
    std::array<Colour, VirtualMouseLayout::ledZoneCount> zones{};
    std::array<ButtonEntry, VirtualMouseLayout::buttonCount> buttons{}; // by button index
};

// The ten slots, slot 0 first.
const std::array<Slot, VirtualMouseLayout::slotCount> &factorySlots();
// Indicator colours of DPI levels 1-5, written beside each level's codes.
const std::array<Colour, VirtualMouseLayout::dpiLevelMax> &levelIndicatorColours();

// The blocks as the host would write them for a slot (checksums included).
QByteArray profileBlock(int slot, const Slot &content);
QByteArray nameBlock(int slot, const char *name);

// All ten slots written, slot 0 running, the active-slot register set.
VirtualMouseMemoryImage image();

} // namespace VirtualMouseFactoryImage
