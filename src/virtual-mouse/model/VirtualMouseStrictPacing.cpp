// The strict-timing rule of the virtual mouse.
#include "VirtualMouseStrictPacing.h"

// Refuses a transfer that arrives less than 28.5 ms (30 less 1.5) after the last noted answer;
// with none noted, it admits any.
bool VirtualMouseStrictPacing::admits(double arrivalMs) const
{
    const auto since = sinceLastSet(arrivalMs);
    return !since || *since >= windowMs - earlyWakeAllowanceMs;
}

std::optional<double> VirtualMouseStrictPacing::sinceLastSet(double arrivalMs) const
{
    if (!m_lastSetAnsweredMs)
        return std::nullopt;
    return arrivalMs - *m_lastSetAnsweredMs;
}
