// Name block encoder and decoder.
#include "NameBlockCodec.h"

#include "OstrixActionChannel.h"

#include <algorithm>

namespace NameBlockCodec {

using namespace FirmwareLayout;

std::optional<NameBlock> encode(int slot, const QString &name)
{
    // Control characters too: a name that moves a terminal's cursor or spans lines is no name
    // for a slot, and a NUL would cut it short in the mouse.
    for (const QChar c : name)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;

    const auto length = static_cast<int>(std::min<qsizetype>(name.size(), kNameTextMax));
    NameBlock block{};
    block[0] = kNameReportId;
    block[kBlockNumberByte] = static_cast<std::uint8_t>(slot);
    block[kNameLengthByte] = static_cast<std::uint8_t>(length);
    for (int i = 0; i < length; ++i)
        block[static_cast<std::size_t>(kNameTextByte + i)] = static_cast<std::uint8_t>(name[i].unicode());
    block[kBlockChecksumByte] = GetChecksum(block.data() + kNameChecksumFirst, kNameChecksumCount);
    return block;
}

QString decode(const NameBlock &block)
{
    QString name;
    for (int i = 0; i < kNameTextMax; ++i) {
        const std::uint8_t byte = block[static_cast<std::size_t>(kNameTextByte + i)];
        if (byte == 0)
            break;
        if (byte >= 0x80)
            return QString();
        name.append(QChar(byte));
    }
    return name.isNull() ? QStringLiteral("") : name;
}

} // namespace NameBlockCodec
