// Plain Unix stream socket with poll() deadlines: exact errno values and no event loop needed
// while the caller blocks.
#include "ZqVirtualDeviceLink.h"

#include "VirtualMouseFrameReader.h"
#include "VirtualMouseWire.h"

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Waits for `events` on fd until the deadline; 0, ETIMEDOUT or errno.
int waitFor(int fd, short events, const QElapsedTimer &clock, int timeoutMs)
{
    // The remaining time is worked out anew on each turn, so signals cannot stretch the deadline:
    // with 1000 ms allowed and 400 gone, the next poll gets 600.
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        // Must be caught before poll(), which takes a negative timeout as "wait forever".
        if (left <= 0)
            return ETIMEDOUT;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        // Also reached on a hang-up or socket error; the caller's next send or recv then reports
        // which.
        if (ready > 0)
            return 0;
        if (ready == 0)
            return ETIMEDOUT;
        if (errno != EINTR)
            return errno;
    }
}

} // namespace

ZqVirtualDeviceLink::ZqVirtualDeviceLink(QString socketPath) : m_path(std::move(socketPath)) {}

ZqVirtualDeviceLink::~ZqVirtualDeviceLink() { close(); }

int ZqVirtualDeviceLink::ensureConnected()
{
    if (isAlive())
        return 0;
    close();
    const QByteArray path = m_path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, since the zeroed structure must keep one byte to end the path.
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return ENAMETOOLONG;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        // Saved first, because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error;
    }
    m_fd = fd;
    return 0;
}

bool ZqVirtualDeviceLink::isAlive() const
{
    if (m_fd < 0)
        return false;
    // A zero timeout only looks and never blocks; no event at all is the healthy state of an idle
    // connection.
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return true;
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return false;
    // Readable between requests means end of stream or bytes nobody asked for: either way the
    // connection cannot be trusted for the next reply.
    return false;
}

// One deadline, started after connecting, covers sending and receiving together. Every failure
// past that point closes the socket, so the next call starts on a fresh stream.
int ZqVirtualDeviceLink::exchange(const QByteArray &payload, QByteArray *reply, int timeoutMs)
{
    const int connected = ensureConnected();
    if (connected != 0)
        return connected;
    QElapsedTimer clock;
    clock.start();

    const QByteArray frame = VirtualMouseWire::frame(payload);
    qsizetype sent = 0;
    while (sent < frame.size()) {
        // MSG_NOSIGNAL turns a vanished peer into EPIPE instead of a SIGPIPE that would end the
        // process. MSG_DONTWAIT keeps a full buffer from blocking past the deadline.
        const ssize_t n = ::send(m_fd, frame.constData() + sent, static_cast<std::size_t>(frame.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            const int error = errno;
            close();
            return error;
        }
        // Reached when the buffer is full or a signal interrupted the send; the loop then goes on
        // from the bytes already sent.
        if (const int error = waitFor(m_fd, POLLOUT, clock, timeoutMs); error != 0) {
            close();
            return error;
        }
    }

    VirtualMouseFrameReader reader;
    char chunk[4096];
    // A reply may come in several pieces, so the reader is asked for a whole payload before each
    // wait for more bytes.
    for (;;) {
        if (const std::optional<QByteArray> answer = reader.takePayload()) {
            *reply = *answer;
            return 0;
        }
        if (reader.broken()) {
            close();
            return EPROTO;
        }
        const int ready = waitFor(m_fd, POLLIN, clock, timeoutMs);
        if (ready != 0) {
            close();
            return ready;
        }
        const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        // Zero bytes mean the peer closed its end before a full reply came.
        if (n == 0) {
            close();
            return EPIPE;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            const int error = errno;
            close();
            return error;
        }
        reader.append(QByteArray(chunk, n));
    }
}

void ZqVirtualDeviceLink::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close() harmless and isAlive() false.
    m_fd = -1;
}
