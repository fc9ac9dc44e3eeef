// Fake virtual mouse: poll() over the listening socket, its connections and a stop pipe.
#include "FakeVirtualMouse.h"

#include "VirtualMouseFrameReader.h"
#include "VirtualMouseWire.h"

#include <QDir>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Serves one device socket from a background thread. plug() binds the socket and starts serve(),
// which collects frames per connection and sends back what answer() builds. unplug() and rebind()
// steer that thread with one byte through a pipe, so only the thread touches the connections. The
// list of received requests is shared under a mutex; serviceNumber is a plain field the thread
// reads, so change it only while unplugged.
FakeVirtualMouse::FakeVirtualMouse(QString folder, QString id, std::uint32_t number)
    : serviceNumber(number), m_folder(std::move(folder)), m_id(std::move(id))
{
}

// Destroying a joinable std::thread terminates the program, so the thread has to be stopped here
// if a test did not do it.
FakeVirtualMouse::~FakeVirtualMouse() { unplug(); }

QString FakeVirtualMouse::socketPath() const { return VirtualMouseWire::deviceSocketPath(m_folder, m_id); }

bool FakeVirtualMouse::plug()
{
    QDir().mkpath(m_folder);
    const QByteArray path = socketPath().toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(fd, 8) != 0)
        return false;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    m_stopWrite = pipeFds[1];
    // The listening socket and the pipe's read end now belong to the thread, which closes them
    // when serve() ends; the write end stays for unplug().
    m_thread = std::thread([this, fd, stopRead = pipeFds[0]] { serve(fd, stopRead); });
    return true;
}

void FakeVirtualMouse::unplug()
{
    if (!m_thread.joinable())
        return;
    ::unlink(socketPath().toLocal8Bit().constData());
    // The path is already gone, so new clients find no socket. This byte ends serve(), and join()
    // returns once every connection is closed.
    const char stop = 1;
    (void)!::write(m_stopWrite, &stop, 1);
    m_thread.join();
    ::close(m_stopWrite);
    m_stopWrite = -1;
}

void FakeVirtualMouse::rebind()
{
    if (!m_thread.joinable())
        return;
    // Raised before the connections close, so a client that reconnects because of the closing gets
    // the new value from DESCRIBE: 2 after the first rebind().
    ++nodeGeneration;
    const char closeAll = 2;
    (void)!::write(m_stopWrite, &closeAll, 1);
}

std::vector<FakeVirtualMouse::Received> FakeVirtualMouse::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void FakeVirtualMouse::serve(int listenFd, int stopFd)
{
    std::map<int, VirtualMouseFrameReader> connections;
    for (;;) {
        // Rebuilt each round: the pipe at 0, the listener at 1, connections from 2 on.
        std::vector<pollfd> fds{{stopFd, POLLIN, 0}, {listenFd, POLLIN, 0}};
        for (const auto &entry : connections)
            fds.push_back({entry.first, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents != 0) {
            char what = 1;
            if (::read(stopFd, &what, 1) == 1 && what == 2) {
                for (const auto &entry : connections)
                    ::close(entry.first);
                connections.clear();
                // fds still names the descriptors just closed, so the round must not go on to the
                // loop below.
                continue;
            }
            break;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            // Creates an empty reader for the client, which is polled from the next round on.
            if (client >= 0)
                connections[client];
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            const int fd = fds[i].fd;
            char chunk[4096];
            const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
            if (n <= 0) {
                ::close(fd);
                connections.erase(fd);
                continue;
            }
            VirtualMouseFrameReader &reader = connections[fd];
            reader.append(QByteArray(chunk, n));
            // One chunk may complete several frames, so payloads are taken until none is left.
            while (const std::optional<QByteArray> payload = reader.takePayload()) {
                // Built even when silent, so the request is still recorded.
                const QByteArray reply = answer(*payload);
                if (!silent)
                    (void)!::send(fd, reply.constData(), std::size_t(reply.size()), MSG_NOSIGNAL);
            }
        }
    }
    for (const auto &entry : connections)
        ::close(entry.first);
    ::close(listenFd);
    ::close(stopFd);
}

QByteArray FakeVirtualMouse::answer(const QByteArray &payload)
{
    using namespace VirtualMouseWire;
    const std::optional<Request> request = decodeRequest(payload);
    // An undecodable payload is answered with 22 (EINVAL) and not recorded.
    if (!request)
        return frame(encodeStatusReply(22));
    Received r;
    r.op = std::uint8_t(request->op);
    r.wValue = request->control.wValue;
    r.wIndex = request->control.wIndex;
    r.data = request->control.data;
    r.resetKind = std::uint8_t(request->resetKind);
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(r);
    }
    switch (request->op) {
    case Op::Describe:
        return frame(encodeDescribeReply({0x1209, 0x0001, serviceNumber, QString::fromUtf8(productName), nodeGeneration}));
    case Op::Control: {
        ControlReply reply;
        reply.status = failStatus;
        // A GET gets wValue's low byte followed by 0x5A: wValue 0x0305 with wLength 154 gives 5
        // and then 153 times 0x5A. With a failStatus the data stays empty.
        if (reply.status == 0 && !request->control.isSet()) {
            reply.data = QByteArray(request->control.wLength, '\x5A');
            if (!reply.data.isEmpty())
                reply.data[0] = char(request->control.wValue & 0xFF);
        }
        return frame(encodeControlReply(reply));
    }
    case Op::Reset:
    case Op::Subscribe:
        return frame(encodeStatusReply(0));
    }
    return {};
}
