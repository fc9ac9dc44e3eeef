// Driver instances over hidraw: every hidraw node whose udev property OSTRIX_DRIVER names the
// class (set by the Ostrix udev rule) and whose interface delivers the vendor reports, with the
// vendor, product and sysfs path of its USB device.
#pragma once

#include "ZqDriverProvider.h"

class ZqDriverProviderHidraw : public ZqDriverProvider {
public:
    QList<ZqDriverCandidate> scan(const QString &className) override;
};
