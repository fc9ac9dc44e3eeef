// One kind of place driver instances come from (hidraw nodes marked by the udev rule, virtual
// mice in the runtime folder, a test's fake). A provider only lists what is there now; the
// registry keeps the instances.
#pragma once

#include "ZqDriverReportSource.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

struct ZqDriverCandidate {
    QString key;            // the instance's identity while it exists; new for a new device
    QVariantMap properties; // at least "idVendor" and "idProduct" as numbers
    std::function<std::unique_ptr<ZqDriverReportSource>()> makeSource;
};

class ZqDriverProvider {
public:
    virtual ~ZqDriverProvider() = default;
    // The instances of driver class `className` present now.
    virtual QList<ZqDriverCandidate> scan(const QString &className) = 0;
};
