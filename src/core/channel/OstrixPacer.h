// The one way the protocol's fixed waits are taken: OstrixAction::pace goes to the installed
// pacer, a real sleeper by default; tests install a recorder and assert the waits without sleeping.
#pragma once

class OstrixPacer {
public:
    OstrixPacer() = default;
    virtual ~OstrixPacer() = default;
    OstrixPacer(const OstrixPacer &) = delete;
    OstrixPacer &operator=(const OstrixPacer &) = delete;

    virtual void wait(int ms) = 0;
};

namespace OstrixAction {
// Takes one fixed wait of the protocol through the installed pacer.
void pace(int ms);
// Installs the pacer every wait goes through (nullptr: the real sleeper again); returns the one
// it replaces, nullptr when that was the real sleeper. The caller keeps ownership.
OstrixPacer *setPacer(OstrixPacer *pacer);
} // namespace OstrixAction
