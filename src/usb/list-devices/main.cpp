// ostrix-usb-devices: prints the devices the suite's requester sees and which one it selects.
#include "OstrixBuildConfig.h"
#include "ZqDeviceListReport.h"
#include "ZqDeviceRequester.h"
#include "ZqCommandLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {

// Prints the requester's device list once and exits, after an optional wait for the mouse. The
// arguments are checked first, then the shared requester starts listening, and the event loop runs
// only if a wait was asked for and no mouse is selected yet. The report is printed whether or not
// the mouse turned up, and the exit status is 0 in both cases.
const char *const kProgram = "ostrix-usb-devices";
const char *const kHelp =
    "Usage: ostrix-usb-devices [OPTIONS]\n"
    "\n"
    "Prints the devices the suite sees (hidraw nodes and virtual mice) and which one it selects\n"
    "as the Ostrix mouse.\n"
    "\n"
    "Options:\n"
    "  --wait MS     wait up to MS milliseconds for the mouse to appear\n"
    "  --verbose     debug lines on standard error (as OSTRIX_DEBUG=1)\n"
    "  -h, --help    this text\n"
    "  --version     the version of the suite\n"
    "\n"
    "Exit status: 0 listed, 2 bad usage.\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QString::fromLatin1(kProgram);
    QStringList args = app.arguments().mid(1);
    if (const auto done = ZqCommandLine::takeCommonOptions(&args, program, QString::fromLatin1(kHelp)))
        return *done;
    int waitMs = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a != QLatin1String("--wait"))
            return a.startsWith(QLatin1Char('-')) ? ZqCommandLine::unknownOption(program, a)
                                                  : ZqCommandLine::usageError(program, QStringLiteral("takes no arguments, got \"%1\"").arg(a));
        // Stays false when --wait is the last word, so a missing value is reported like a
        // malformed one. If the option is repeated, the last value counts.
        bool ok = false;
        waitMs = i + 1 < args.size() ? args.at(++i).toInt(&ok) : 0;
        if (!ok || waitMs < 0)
            return ZqCommandLine::usageError(program, QStringLiteral("--wait needs a number of milliseconds, 0 or more"));
    }
    ZqDeviceRequester *requester = ZqDeviceRequester::shareDeviceReq();
    // Not fatal: the buses that could be watched are still listed.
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
    // The selection is polled every 10 ms, so a wait can run over slightly: with --wait 25 the
    // loop ends at the third tick, after about 30 ms.
    check.start(10);
    if (!requester->isDevOn() && waitMs > 0)
        app.exec();

    std::fputs(qPrintable(ZqDeviceListReport::deviceListText(*requester)), stdout);
    return 0;
}
