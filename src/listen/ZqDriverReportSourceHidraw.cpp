// hidraw hands each reader one whole report per read(); numbered reports start with their ID.
#include "ZqDriverReportSourceHidraw.h"

#include <QSocketNotifier>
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

ZqDriverReportSourceHidraw::~ZqDriverReportSourceHidraw()
{
    close();
}

int ZqDriverReportSourceHidraw::open()
{
    if (m_fd >= 0)
        return 0;
    m_fd = ::open(m_devnode.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return errno;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ZqDriverReportSourceHidraw::readReports);
    return 0;
}

void ZqDriverReportSourceHidraw::readReports()
{
    QByteArray buffer(maxReportLength, '\0');
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got > 0) {
            emit reportRead(buffer.left(static_cast<qsizetype>(got)));
            if (m_fd < 0)
                return; // a client closed us while handling the report
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        // 0 or a real error (ENODEV when unplugged): the node is gone.
        close();
        emit ended();
        return;
    }
}

void ZqDriverReportSourceHidraw::close()
{
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
