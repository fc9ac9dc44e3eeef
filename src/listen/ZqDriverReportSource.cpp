// The report source's meta object and the file descriptor every real source reads from.
#include "ZqDriverReportSource.h"

#include <QSocketNotifier>

#include <unistd.h>

// Owns one file descriptor and the notifier that watches it; a subclass adopts, watches and closes
// the descriptor, and destruction closes whatever is left.
ZqDriverReportSource::~ZqDriverReportSource()
{
    closeDescriptor();
}

void ZqDriverReportSource::adoptDescriptor(int fd)
{
    closeDescriptor();
    m_fd = fd;
}

void ZqDriverReportSource::watchDescriptor(std::function<void()> onReadable)
{
    if (m_fd < 0 || m_notifier != nullptr)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [onReadable = std::move(onReadable)] { onReadable(); });
}

void ZqDriverReportSource::closeDescriptor()
{
    if (m_notifier != nullptr) {
        // The notifier is disabled before the descriptor is closed, and deleted later because this
        // can run inside its own activated signal.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
