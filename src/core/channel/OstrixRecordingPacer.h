// A pacer for tests: records each wait instead of sleeping, and is installed for as long as it
// exists (the previous pacer comes back when it is destroyed).
#pragma once

#include "OstrixPacer.h"

#include <functional>
#include <vector>

class OstrixRecordingPacer : public OstrixPacer {
public:
    OstrixRecordingPacer();
    ~OstrixRecordingPacer() override;

    void wait(int ms) override;
    // An owed wait is recorded as taken in place, and counted apart as well.
    void owe(int ms) override;

    const std::vector<int> &waits() const { return m_waits; }
    int total() const;
    // The part of total() that was owed to a next transfer rather than waited for.
    int owedTotal() const { return m_owed; }
    void clear()
    {
        m_waits.clear();
        m_owed = 0;
    }
    // Called at every wait, e.g. to put the wait into a test's timeline of transfers.
    std::function<void(int ms)> onWait;

private:
    std::vector<int> m_waits;
    int m_owed = 0;
    OstrixPacer *m_previous = nullptr;
};
