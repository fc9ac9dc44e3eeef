// ostrix-hidraw-probe HIDRAW_SYSPATH: run by the udev rule for each hidraw node of the mouse.
// Prints the property that marks the node for the report forwarder when the node's interface
// delivers the vendor reports, nothing otherwise; the forwarder applies the same test.
#include "ZqHidReportDescriptor.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: ostrix-hidraw-probe HIDRAW_SYSPATH\n");
        return 2;
    }
    const QByteArray descriptor = ZqHidReportDescriptor::readFromNode(QString(), QString::fromLocal8Bit(argv[1]));
    if (ZqHidReportDescriptor::deliversVendorReports(descriptor))
        std::printf("OSTRIX_DRIVER=com_brafo_driver_OstrixDriver\n");
    return 0;
}
