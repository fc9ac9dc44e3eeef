// Everything the virtual mouse keeps across a power cycle: the memory bytes, the running slot and
// per slot the name, profile and macro blocks as last written. Plain data; the firmware model
// gives it meaning, VirtualMouseStateJson stores it.
#pragma once

#include "VirtualMouseLayout.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

struct VirtualMouseSlotImage {
    std::optional<QByteArray> name;    // 70-byte name block, absent when never written
    std::optional<QByteArray> profile; // 154-byte profile block, absent when never written
    std::map<int, QByteArray> macros;  // button slot 0-18 -> 2053-byte macro block

    bool operator==(const VirtualMouseSlotImage &) const = default;
};

struct VirtualMouseMemoryImage {
    int activeSlot = 0;                               // the running slot, 0-9
    std::map<std::uint16_t, std::uint8_t> memory;     // every stored memory byte
    std::array<VirtualMouseSlotImage, VirtualMouseLayout::slotCount> slotImages;

    bool operator==(const VirtualMouseMemoryImage &) const = default;
};
