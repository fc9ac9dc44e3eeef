// Input reports read from one hidraw node, woken by the node's file descriptor (no polling).
// The node failing with ENODEV, or any read error but EINTR/EAGAIN, is the device going away.
#pragma once

#include "ZqDriverReportSource.h"

class ZqDriverReportSourceHidraw : public ZqDriverReportSource {
    Q_OBJECT
public:
    explicit ZqDriverReportSourceHidraw(QString devnode, QObject *parent = nullptr);

    int open() override;
    QString describe() const override { return m_devnode; }

private:
    void readReports();

    QString m_devnode;
};
