// The real pacer: sleeps the whole wait and no more, against a monotonic deadline so an
// interrupted sleep neither ends early nor starts the wait over.
#pragma once

#include "OstrixPacer.h"

class OstrixSleepPacer : public OstrixPacer {
public:
    void wait(int ms) override;
};
