// Input reports of one ostrix-virtual-mouse instance: a SUBSCRIBE connection to its device
// socket, after which the socket carries only input-report frames. The connection closing is
// the virtual mouse being unplugged.
#pragma once

#include "VirtualMouseFrameReader.h"
#include "ZqDriverReportSource.h"

class QSocketNotifier;

class ZqDriverReportSourceVirtual : public ZqDriverReportSource {
    Q_OBJECT
public:
    explicit ZqDriverReportSourceVirtual(QString socketPath, QObject *parent = nullptr);
    ~ZqDriverReportSourceVirtual() override;

    int open() override;
    QString describe() const override { return m_path; }

private:
    void readFrames();
    void handlePayload(const QByteArray &payload);
    void finish();
    void close();

    QString m_path;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    VirtualMouseFrameReader m_reader;
    bool m_subscribed = false;
};
