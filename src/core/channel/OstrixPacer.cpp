// The installed pacer. One per process, like the requester: the protocol runs on one thread.
#include "OstrixPacer.h"

#include "OstrixSleepPacer.h"

namespace {
OstrixPacer *installedPacer = nullptr;

OstrixPacer &realPacer()
{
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

OstrixPacer *OstrixAction::setPacer(OstrixPacer *pacer)
{
    OstrixPacer *previous = installedPacer;
    installedPacer = pacer;
    return previous;
}
