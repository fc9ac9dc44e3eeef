// The installed pacer. One per process, like the requester: the protocol runs on one thread.
#include "OstrixPacer.h"

#include "OstrixSleepPacer.h"

#include <utility>

namespace {
// Forwards each positive wait to one process-wide pacer picked at call time, so a swap takes
// effect from the next call. The pointer owns nothing: an installed pacer must be replaced before
// it is destroyed.
OstrixPacer *installedPacer = nullptr;

OstrixPacer &realPacer()
{
    // Shared by later calls, so a wait owed in one call is still known when payOwedPace runs.
    static OstrixSleepPacer sleeper;
    return sleeper;
}
} // namespace

void OstrixAction::pace(int ms)
{
    if (ms <= 0)
        return;
    (installedPacer != nullptr ? *installedPacer : realPacer()).wait(ms);
}

void OstrixAction::paceThen(int ms, QObject *context, std::function<void()> next)
{
    if (ms <= 0) {
        next();
        return;
    }
    (installedPacer != nullptr ? *installedPacer : realPacer()).waitThen(ms, context, std::move(next));
}

void OstrixAction::owePace(int ms)
{
    if (ms > 0)
        (installedPacer != nullptr ? *installedPacer : realPacer()).owe(ms);
}

void OstrixAction::payOwedPace() { (installedPacer != nullptr ? *installedPacer : realPacer()).payOwed(); }

OstrixPacer *OstrixAction::setPacer(OstrixPacer *pacer)
{
    OstrixPacer *previous = installedPacer;
    installedPacer = pacer;
    return previous;
}
