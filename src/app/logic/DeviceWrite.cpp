// Failed transfers are counted by the channel; a write is good when the count did not move.
#include "DeviceWrite.h"

#include "OstrixActionChannel.h"

namespace {
bool running = false;
} // namespace

namespace DeviceWrite {

bool run(const DeviceWriteRunner &runner, const std::function<void()> &write)
{
    if (running || !write)
        return false;
    running = true;
    const std::uint64_t before = OstrixAction::failedTransferCount();
    if (runner)
        runner(write);
    else
        write();
    running = false;
    return OstrixAction::failedTransferCount() == before;
}

bool isRunning() { return running; }

QString failureText(const QString &what)
{
    return QStringLiteral("The mouse did not take %1: a transfer failed or was refused. Nothing is lost: "
                          "check that the mouse is connected and try again.")
        .arg(what);
}

} // namespace DeviceWrite
