// The numbers a stored profile may carry. The file holds 64 bits, but JSON readers keep only
// 53 of them exactly, and −1 means "no profile" in the slot map, so the store, the slot map and
// every reader and writer of profile JSON keep to 0 … 2^53 − 1.
#pragma once

#include <QtGlobal>

namespace ProfileIdRange {

inline constexpr qint64 kMin = 0;
inline constexpr qint64 kMax = (qint64(1) << 53) - 1;
// The slot map's "no stored profile".
inline constexpr qint64 kNone = -1;

inline constexpr bool contains(qint64 id)
{
    return id >= kMin && id <= kMax;
}

} // namespace ProfileIdRange
