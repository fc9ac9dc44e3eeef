// Driver instances over hidraw: every hidraw node whose udev property OSTRIX_DRIVER names the
// class (set by the Ostrix udev rule), with the vendor and product of its USB device.
#pragma once

#include "ZqDriverProvider.h"

class ZqDriverProviderHidraw : public ZqDriverProvider {
public:
    QList<ZqDriverCandidate> scan(const QString &className) override;
};
