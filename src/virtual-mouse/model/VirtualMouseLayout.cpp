// The block checksum shared by the firmware model and the factory image.
#include "VirtualMouseLayout.h"

namespace VirtualMouseLayout {

std::uint8_t checksum(const QByteArray &bytes, int first, int last)
{
    unsigned sum = 0;
    for (int i = first; i <= last && i < bytes.size(); ++i)
        sum += std::uint8_t(bytes[i]);
    return std::uint8_t((0x100 - (sum & 0xFF)) & 0xFF);
}

} // namespace VirtualMouseLayout
