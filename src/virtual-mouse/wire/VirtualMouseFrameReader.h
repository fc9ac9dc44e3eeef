// Splits a byte stream from either virtual-mouse socket into payloads (u32 little-endian length,
// then the payload). Knows nothing of what the payloads mean.
#pragma once

#include <QByteArray>
#include <optional>

class VirtualMouseFrameReader {
public:
    // Adds bytes as they arrive from the socket.
    void append(const QByteArray &bytes);
    // The next complete payload, or nullopt when more bytes are needed or the stream is broken.
    std::optional<QByteArray> takePayload();
    // True once a frame announced more than VirtualMouseWire::maxPayloadLength: the stream
    // cannot be resynchronised and the connection should be closed.
    bool broken() const { return m_broken; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};
