// A pacer for tests of reads that go on while the program does other work: each wait with a
// continuation is taken on the test's clock and its continuation posted to the event loop, so
// the caller returns before the read ends, as with the real timers. An owed wait moves the
// clock only when the next transfer pays it. Installed while it exists.
#pragma once

#include "OstrixPacer.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace FirmwareTest {

class DeferredPacer : public OstrixPacer {
public:
    // clock: what a wait of ms does to the test's time (MouseOnBus: now += ms).
    explicit DeferredPacer(std::function<void(int ms)> clock) : m_clock(std::move(clock))
    {
        m_previous = OstrixAction::setPacer(this);
    }
    ~DeferredPacer() override { OstrixAction::setPacer(m_previous); }

    void wait(int ms) override
    {
        waits.push_back(ms);
        m_clock(ms);
    }
    void waitThen(int ms, QObject *context, std::function<void()> next) override
    {
        ++deferred;
        wait(ms);
        QTimer::singleShot(0, context, std::move(next));
    }
    void owe(int ms) override { owed += ms; }
    void payOwed() override
    {
        if (owed > 0)
            wait(std::exchange(owed, 0));
    }

    std::vector<int> waits;
    int deferred = 0; // waits taken as continuations
    int owed = 0;     // owed and not paid yet

private:
    std::function<void(int ms)> m_clock;
    OstrixPacer *m_previous = nullptr;
};

} // namespace FirmwareTest
