// Recording pacer; see the header.
#include "OstrixRecordingPacer.h"

#include <numeric>

// Collects waits in a list instead of sleeping. Nested instances must end in reverse order, since
// each reinstalls the pacer it found.
OstrixRecordingPacer::OstrixRecordingPacer() : m_previous(OstrixAction::setPacer(this)) {}

OstrixRecordingPacer::~OstrixRecordingPacer() { OstrixAction::setPacer(m_previous); }

void OstrixRecordingPacer::wait(int ms)
{
    m_waits.push_back(ms);
    if (onWait)
        onWait(ms);
}

void OstrixRecordingPacer::owe(int ms)
{
    m_owed += ms;
    wait(ms);
}

int OstrixRecordingPacer::total() const { return std::accumulate(m_waits.begin(), m_waits.end(), 0); }
