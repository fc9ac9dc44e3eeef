// Input reports of one ostrix-virtual-mouse instance: a SUBSCRIBE connection to its device
// socket, after which the socket carries only input-report frames. The connection closing is
// the virtual mouse being unplugged.
#pragma once

#include "VirtualMouseFrameReader.h"
#include "ZqDriverReportSource.h"

class ZqDriverReportSourceVirtual : public ZqDriverReportSource {
    Q_OBJECT
public:
    explicit ZqDriverReportSourceVirtual(QString socketPath, QObject *parent = nullptr);

    int open() override;
    QString describe() const override { return m_path; }

private:
    void readFrames();
    void handlePayload(const QByteArray &payload);
    void finish();

    QString m_path;
    VirtualMouseFrameReader m_reader;
    bool m_subscribed = false;
};
