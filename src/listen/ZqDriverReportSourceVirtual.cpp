// The subscription is sent right after connecting; the status reply is the first payload, every
// later one an input report. A refused subscription or a broken frame ends the stream.
#include "ZqDriverReportSourceVirtual.h"

#include "VirtualMouseWire.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Connects to a virtual mouse's socket, subscribes, and turns the bytes that follow into reports.
// open() connects and sends while the socket still blocks, then makes it non-blocking and has the
// notifier run readFrames(). That feeds chunks to m_reader and passes each whole payload to
// handlePayload(), which uses m_subscribed to tell the status reply from reports. finish() closes
// the descriptor before it emits ended().
ZqDriverReportSourceVirtual::ZqDriverReportSourceVirtual(QString socketPath, QObject *parent)
    : ZqDriverReportSource(parent), m_path(std::move(socketPath))
{
}

int ZqDriverReportSourceVirtual::open()
{
    if (descriptor() >= 0)
        return 0;
    const QByteArray path = m_path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for a terminating zero, which the zeroed address supplies: with
    // Linux's 108-byte sun_path, 107 bytes fit and 108 do not.
    if (static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return ENAMETOOLONG;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    adoptDescriptor(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        // errno is saved because closing the descriptor may overwrite it.
        const int error = errno;
        closeDescriptor();
        return error;
    }
    const QByteArray request = VirtualMouseWire::frame(VirtualMouseWire::encodeSubscribeRequest());
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that could
    // end the process.
    if (::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) != request.size()) {
        const int error = errno != 0 ? errno : EPIPE;
        closeDescriptor();
        return error;
    }
    // Reads never block the loop: the notifier says when bytes are there.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    watchDescriptor([this] { readFrames(); });
    return 0;
}

void ZqDriverReportSourceVirtual::readFrames()
{
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::recv(descriptor(), chunk, sizeof chunk, 0);
        if (got > 0) {
            m_reader.append(QByteArray(chunk, static_cast<qsizetype>(got)));
            while (auto payload = m_reader.takePayload()) {
                handlePayload(*payload);
                // handlePayload() may have closed the stream, through finish() or through a client
                // of reportRead(); recv() must not then run on -1.
                if (descriptor() < 0)
                    return;
            }
            if (m_reader.broken()) {
                finish();
                return;
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        finish(); // the virtual mouse was unplugged or ended
        return;
    }
}

void ZqDriverReportSourceVirtual::handlePayload(const QByteArray &payload)
{
    if (!m_subscribed) {
        const auto status = VirtualMouseWire::decodeStatusReply(payload);
        if (!status || *status != 0) {
            finish();
            return;
        }
        m_subscribed = true;
        return;
    }
    // A payload that does not decode as an input report is dropped and the stream goes on.
    if (const auto report = VirtualMouseWire::decodeInputReport(payload))
        emit reportRead(*report);
}

void ZqDriverReportSourceVirtual::finish()
{
    closeDescriptor();
    emit ended();
}
