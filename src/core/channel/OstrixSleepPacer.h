// The real pacer: sleeps the whole wait and no more, against a monotonic deadline so an
// interrupted sleep neither ends early nor starts the wait over. Waits with a continuation are
// timers, so the thread goes on with other work meanwhile.
#pragma once

#include "OstrixPacer.h"

#include <functional>

class OstrixSleepPacer : public OstrixPacer {
public:
    void wait(int ms) override;
    // A precise timer of the context's thread when that thread runs an event loop.
    void waitThen(int ms, QObject *context, std::function<void()> next) override;
    // The deadline is kept; payOwed sleeps until it, when it has not passed yet.
    void owe(int ms) override;
    void payOwed() override;

private:
    long long m_owedUntilNs = 0; // CLOCK_MONOTONIC
};
