// The one way the protocol's fixed waits are taken: OstrixAction::pace goes to the installed
// pacer, a real sleeper by default; tests install a recorder and assert the waits without sleeping.
#pragma once

#include <functional>

class QObject;

class OstrixPacer {
public:
    OstrixPacer() = default;
    virtual ~OstrixPacer() = default;
    OstrixPacer(const OstrixPacer &) = delete;
    OstrixPacer &operator=(const OstrixPacer &) = delete;

    virtual void wait(int ms) = 0;
    // The same wait, then next; the real sleeper lets the event loop run meanwhile. Here: in place.
    virtual void waitThen(int ms, QObject *context, std::function<void()> next)
    {
        (void)context;
        wait(ms);
        next();
    }
    // A wait that must pass before the next transfer but need not hold the caller; payOwed,
    // before every transfer, takes what is left of it. Here: taken in place.
    virtual void owe(int ms) { wait(ms); }
    virtual void payOwed() {}
};

namespace OstrixAction {
// Takes one fixed wait of the protocol through the installed pacer.
void pace(int ms);
// The same wait, then next (with context still alive); at once for no wait.
void paceThen(int ms, QObject *context, std::function<void()> next);
// A wait owed to the next transfer (OstrixPacer::owe), and its payment before a transfer.
void owePace(int ms);
void payOwedPace();
// Installs the pacer every wait goes through (nullptr: the real sleeper again); returns the one
// it replaces, nullptr when that was the real sleeper. The caller keeps ownership.
OstrixPacer *setPacer(OstrixPacer *pacer);
} // namespace OstrixAction
