// Small helpers for the codec tests: a slice of a block as a byte list, and byte lists written
// the way the protocol writes them (hex).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace FirmwareTest {

using Bytes = std::vector<std::uint8_t>;

template <std::size_t N>
Bytes slice(const std::array<std::uint8_t, N> &block, std::size_t first, std::size_t count)
{
    return Bytes(block.begin() + static_cast<std::ptrdiff_t>(first),
                 block.begin() + static_cast<std::ptrdiff_t>(first + count));
}

// Sum of the bytes first..last inclusive, modulo 256.
template <std::size_t N>
std::uint8_t sumOf(const std::array<std::uint8_t, N> &block, std::size_t first, std::size_t last)
{
    return static_cast<std::uint8_t>(std::accumulate(block.begin() + static_cast<std::ptrdiff_t>(first),
                                                     block.begin() + static_cast<std::ptrdiff_t>(last + 1), 0u));
}

} // namespace FirmwareTest
