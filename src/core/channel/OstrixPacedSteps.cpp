// The steps in order; a wait between two transfers goes through the pacer, never skipped.
#include "OstrixPacedSteps.h"

#include "OstrixPacer.h"

#include <algorithm>
#include <utility>

void OstrixPacedSteps::insert(Entry entry)
{
    if (m_running) {
        m_steps.insert(m_steps.begin() + static_cast<std::ptrdiff_t>(m_insertAt), std::move(entry));
        ++m_insertAt;
    } else {
        m_steps.push_back(std::move(entry));
    }
}

void OstrixPacedSteps::add(Step step) { insert({std::move(step), true}); }

void OstrixPacedSteps::addLocal(Step step) { insert({std::move(step), false}); }

void OstrixPacedSteps::addIdle(std::function<void()> work) { m_idle.push_back(std::move(work)); }

void OstrixPacedSteps::runIdle()
{
    // Taken out first: a piece of work may add more.
    std::vector<std::function<void()>> work = std::exchange(m_idle, {});
    for (const std::function<void()> &piece : work) {
        if (piece)
            piece();
    }
}

int OstrixPacedSteps::runOne()
{
    if (finished())
        return -1;
    // Moved out: a step that adds steps grows the vector under it.
    Step step = std::move(m_steps[m_next].step);
    ++m_next;
    m_insertAt = m_next;
    m_running = true;
    const int waitMs = step ? step() : 0;
    m_running = false;
    return waitMs;
}

bool OstrixPacedSteps::onlyLocalLeft() const
{
    return std::none_of(m_steps.begin() + static_cast<std::ptrdiff_t>(m_next), m_steps.end(),
                        [](const Entry &entry) { return entry.sends; });
}

void OstrixPacedSteps::runNow()
{
    // The wait after the last step too: whatever is sent next must not come sooner.
    for (int waitMs = runOne(); waitMs >= 0; waitMs = runOne()) {
        if (waitMs > 0)
            runIdle();
        OstrixAction::pace(waitMs);
    }
    runIdle();
}

void OstrixPacedSteps::start(const std::shared_ptr<OstrixPacedSteps> &steps, QObject *context, std::function<void()> done)
{
    steps->m_context = context;
    steps->m_done = std::move(done);
    continueAfter(steps, steps->runOne());
}

void OstrixPacedSteps::continueAfter(const std::shared_ptr<OstrixPacedSteps> &steps, int waitMs)
{
    if (!steps->m_context)
        return;
    if (waitMs >= 0 && steps->onlyLocalLeft()) {
        // The wait protects the next transfer, not the answers: they are handed over now. A
        // local step that adds transfers gets the usual waits after them.
        OstrixAction::owePace(waitMs);
        if (!steps->finished()) {
            continueAfter(steps, steps->runOne());
            return;
        }
        waitMs = -1;
    }
    if (waitMs < 0) {
        steps->runIdle();
        if (std::function<void()> done = std::exchange(steps->m_done, {}))
            done();
        return;
    }
    OstrixAction::paceThen(waitMs, steps->m_context, [steps] { continueAfter(steps, steps->runOne()); });
    // The wait's timer is set: the idle work fills the wait instead of adding to it.
    if (waitMs > 0 && steps->m_context)
        steps->runIdle();
}
