// One connection to a virtual mouse's device socket, used as a blocking request/reply channel
// (the requester's transfers are synchronous). Leaves the payloads' meaning to its caller.
#pragma once

#include <QByteArray>
#include <QString>

class ZqVirtualDeviceLink {
public:
    explicit ZqVirtualDeviceLink(QString socketPath);
    ~ZqVirtualDeviceLink();
    ZqVirtualDeviceLink(const ZqVirtualDeviceLink &) = delete;
    ZqVirtualDeviceLink &operator=(const ZqVirtualDeviceLink &) = delete;

    // Connects when not connected, or when the peer closed the connection; 0 or errno.
    int ensureConnected();
    // False when never connected, closed, or the peer hung up.
    bool isAlive() const;
    // Sends one payload and waits up to timeoutMs for one reply payload; 0 or errno (ETIMEDOUT,
    // EPIPE when the peer went away, EPROTO for a broken frame). After an error the connection
    // is closed, so a late answer cannot be taken for the next one.
    int exchange(const QByteArray &payload, QByteArray *reply, int timeoutMs);
    void close();

    QString socketPath() const { return m_path; }
    // The connection's file descriptor, or -1: readable while idle means the peer hung up.
    int descriptor() const { return m_fd; }

private:
    QString m_path;
    int m_fd = -1;
};
