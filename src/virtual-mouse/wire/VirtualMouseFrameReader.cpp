// Reassembles length-prefixed frames from a socket's stream.
#include "VirtualMouseFrameReader.h"

#include "VirtualMouseWire.h"

// Buffers stream bytes and cuts whole payloads out of them. One append may complete several frames
// or none, so takePayload is to be repeated until it gives nullopt. An oversized length ends
// reading for good.
void VirtualMouseFrameReader::append(const QByteArray &bytes)
{
    if (!m_broken)
        m_buffer.append(bytes);
}

std::optional<QByteArray> VirtualMouseFrameReader::takePayload()
{
    if (m_broken || m_buffer.size() < 4)
        return std::nullopt;
    const auto *b = reinterpret_cast<const unsigned char *>(m_buffer.constData());
    const std::uint32_t length = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8
                                 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    // Tested before waiting for the payload, so an oversized frame is not buffered to its end.
    if (length > VirtualMouseWire::maxPayloadLength) {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    }
    const qsizetype total = 4 + qsizetype(length);
    if (m_buffer.size() < total)
        return std::nullopt;
    QByteArray payload = m_buffer.mid(4, qsizetype(length));
    m_buffer.remove(0, total);
    return payload;
}
