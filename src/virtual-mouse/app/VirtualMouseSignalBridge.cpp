// Self-pipe: the handler only writes the signal number; the notifier reads it on the loop.
#include "VirtualMouseSignalBridge.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Carries a signal out of its handler and into the Qt event loop. onSignal() writes the number as
// one byte into a socket pair, and a notifier on the other end reads it and emits
// terminationRequested(). The descriptors are global because a signal handler gets no object to
// work on.
int pipeFds[2] = {-1, -1};

void onSignal(int number)
{
    const auto byte = static_cast<unsigned char>(number);
    // write() is async-signal-safe; emitting a Qt signal here would not be.
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
}
} // namespace

VirtualMouseSignalBridge::VirtualMouseSignalBridge(QObject *parent) : QObject(parent)
{
    // On failure the notifier stays null, ok() returns false and the signals keep their previous
    // handling.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (::read(pipeFds[0], &byte, 1) == 1)
            emit terminationRequested(byte);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

VirtualMouseSignalBridge::~VirtualMouseSignalBridge()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    if (pipeFds[0] >= 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        pipeFds[0] = pipeFds[1] = -1;
    }
}
