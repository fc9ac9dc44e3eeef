// ostrix-usb-devices: prints the devices the suite's requester sees and which one it selects.
// Usage: ostrix-usb-devices [--wait MS]   (wait up to MS milliseconds for the mouse to appear)
#include "OstrixBuildConfig.h"
#include "ZqDeviceListReport.h"
#include "ZqDeviceRequester.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int waitMs = 0;
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty()) {
        bool ok = false;
        if (args.size() == 2 && args[0] == QLatin1String("--wait"))
            waitMs = args[1].toInt(&ok);
        if (!ok || waitMs < 0) {
            std::fprintf(stderr, "Usage: ostrix-usb-devices [--wait MS]\n");
            return 2;
        }
    }
    ZqDeviceRequester *requester = ZqDeviceRequester::shareDeviceReq();
    if (!requester->listenDevWithVid(OstrixBuild::usbVendorId, OstrixBuild::usbProductId))
        std::fprintf(stderr, "Some USB buses could not be watched; their devices are missing below.\n");

    // Arrivals come through the event loop; leave it as soon as the mouse is selected.
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &app, [&] {
        if (requester->isDevOn() || clock.elapsed() >= waitMs)
            app.quit();
    });
    check.start(10);
    if (!requester->isDevOn() && waitMs > 0)
        app.exec();

    std::fputs(qPrintable(ZqDeviceListReport::deviceListText(*requester)), stdout);
    return 0;
}
