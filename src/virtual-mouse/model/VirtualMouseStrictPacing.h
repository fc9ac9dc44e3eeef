// The real firmware has no ready signal and drops what arrives too soon after a SET_REPORT.
// This rule decides "too soon" from times the caller supplies, so tests need no clock or sleep.
// The window runs from the moment the previous accepted SET_REPORT was answered: a host that
// waits its 30 ms after the answer comes back is never refused.
#pragma once

#include <optional>

class VirtualMouseStrictPacing {
public:
    static constexpr double windowMs = 30.0;
    // Timers may wake a little early (Qt's coarse timers by up to 5 %, 1.5 ms of 30); a host
    // that asked for 30 ms is not punished for that.
    static constexpr double earlyWakeAllowanceMs = 1.5;

    // True when a transfer arriving at `arrivalMs` may be taken.
    bool admits(double arrivalMs) const;
    // How long after the last SET answer a transfer at `arrivalMs` came, when there was one.
    std::optional<double> sinceLastSet(double arrivalMs) const;
    // An accepted SET_REPORT was answered at `answeredMs`.
    void setAnswered(double answeredMs) { m_lastSetAnsweredMs = answeredMs; }

private:
    std::optional<double> m_lastSetAnsweredMs;
};
