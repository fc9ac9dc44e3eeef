// hidraw hands each reader one whole report per read(); numbered reports start with their ID.
#include "ZqDriverReportSourceHidraw.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int maxReportLength = 4096; // hidraw's own upper bound for one report
}

ZqDriverReportSourceHidraw::ZqDriverReportSourceHidraw(QString devnode, QObject *parent)
    : ZqDriverReportSource(parent), m_devnode(std::move(devnode))
{
}

int ZqDriverReportSourceHidraw::open()
{
    if (descriptor() >= 0)
        return 0;
    const int fd = ::open(m_devnode.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    adoptDescriptor(fd);
    watchDescriptor([this] { readReports(); });
    return 0;
}

void ZqDriverReportSourceHidraw::readReports()
{
    QByteArray buffer(maxReportLength, '\0');
    for (;;) {
        const ssize_t got = ::read(descriptor(), buffer.data(), static_cast<size_t>(buffer.size()));
        if (got > 0) {
            emit reportRead(buffer.left(static_cast<qsizetype>(got)));
            if (descriptor() < 0)
                return; // a client closed us while handling the report
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        // 0 or a real error (ENODEV when unplugged): the node is gone.
        closeDescriptor();
        emit ended();
        return;
    }
}
