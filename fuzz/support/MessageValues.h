// Numbers for the agent's messages as senders write them: the codes it handles and values near
// the limits it checks come up often, in every type a number can arrive as.
#pragma once

#include "FuzzSupport.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <limits>

namespace OstrixFuzz {

// The message codes the agent acts on, and a few beside them.
inline QString messageObject(FuzzReader &in)
{
    static constexpr std::array<int, 8> codes{101, 110, 111, 121, 122, 0, 100, 112};
    switch (in.pick(8)) {
    case 0: return QString::number(in.pick(130));
    case 1: return QStringLiteral(" %1 ").arg(codes[static_cast<std::size_t>(in.pick(5))]);
    case 2: return QString::fromUtf8(in.piece()).remove(QChar(u'\0'));
    default: return QString::number(codes[static_cast<std::size_t>(in.pick(static_cast<int>(codes.size())))]);
    }
}

// Mostly the items, slots, levels and codes the checks bound (0–10, 255, 256, -1), sometimes
// the ends of the 32-bit range or anything.
inline qint64 meaningfulNumber(FuzzReader &in)
{
    static constexpr std::array<qint64, 8> edges{-1, 255, 256, std::numeric_limits<int>::max(),
                                                 std::numeric_limits<int>::min(), 0x80000000LL, -0x80000001LL, 1LL << 40};
    switch (in.pick(4)) {
    case 0: return edges[static_cast<std::size_t>(in.pick(static_cast<int>(edges.size())))];
    case 1: return static_cast<std::int32_t>(in.u32());
    default: return in.pick(11);
    }
}

// The number in one of the types a session-bus message carries (i, u, x, t, n, q, y, b, d, s),
// or, with allTypes, in any type a notification built in the process may hold.
inline QVariant numberValue(FuzzReader &in, bool allTypes)
{
    const qint64 n = meaningfulNumber(in);
    switch (in.pick(allTypes ? 17 : 11)) {
    case 0: return static_cast<int>(n);
    case 1: return static_cast<uint>(n);
    case 2: return static_cast<qlonglong>(n);
    case 3: return static_cast<qulonglong>(n);
    case 4: return QVariant::fromValue(static_cast<short>(n));
    case 5: return QVariant::fromValue(static_cast<ushort>(n));
    case 6: return QVariant::fromValue(static_cast<uchar>(n));
    case 7: return n != 0;
    case 8: return static_cast<double>(n) + (in.flag() ? 0.0 : 0.5);
    case 9: return in.flag() ? QString::number(n) : QStringLiteral(" %1.0").arg(n);
    case 10: return in.flag() ? QStringLiteral("true") : QStringLiteral("False");
    case 11: return static_cast<float>(n);
    case 12: return QVariant::fromValue(static_cast<long>(n));
    case 13: return QVariant::fromValue(static_cast<ulong>(n));
    case 14: return QVariant::fromValue(static_cast<signed char>(n));
    case 15: return QVariant::fromValue(static_cast<char>(n));
    default: return QByteArray::number(n);
    }
}

} // namespace OstrixFuzz
