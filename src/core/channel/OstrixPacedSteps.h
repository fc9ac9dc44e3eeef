// A transfer sequence as steps, each doing its transfers and naming the fixed wait that must
// follow it. runNow takes the waits in place (the callers that need the answer at once);
// start takes them as timers of the event loop, so a window can be built during a read.
// Either way the transfers and the waits between them are the same, through the installed pacer.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class OstrixPacedSteps {
public:
    // Does its transfers; returns the wait (ms) that must pass before the next transfer.
    using Step = std::function<int()>;

    // Appends a step; from inside a running step, the added steps run right after it, in the
    // order added (a read that learns from an answer what else to read).
    void add(Step step);
    // A step that sends nothing (it files the answers away): once only such steps are left,
    // start hands them the answers without waiting, the wait being owed to the next transfer.
    void addLocal(Step step);
    // Work that needs no transfer and may run whenever the program would otherwise wait: start
    // runs it in the next wait that follows a transfer (its timer is set first, so a short piece
    // of work costs nothing), at the latest before done; runNow runs it in place.
    void addIdle(std::function<void()> work);

    void runNow();
    // Runs the first step now and each next one once its wait has passed; done runs right after
    // the last step. A wait no transfer of the steps follows is owed to the next transfer
    // (OstrixAction::owePace). Nothing more runs once context is gone. The pending wait keeps
    // the steps alive.
    static void start(const std::shared_ptr<OstrixPacedSteps> &steps, QObject *context, std::function<void()> done);

    bool finished() const { return m_next >= m_steps.size(); }

private:
    struct Entry {
        Step step;
        bool sends = true;
    };

    void insert(Entry entry);
    // Runs the next step; the wait it asks for, or -1 when none was left.
    int runOne();
    bool onlyLocalLeft() const;
    static void continueAfter(const std::shared_ptr<OstrixPacedSteps> &steps, int waitMs);
    void runIdle();

    std::vector<Entry> m_steps;
    std::vector<std::function<void()>> m_idle;
    std::size_t m_next = 0;
    std::size_t m_insertAt = 0; // where steps added by the running step go
    bool m_running = false;
    QPointer<QObject> m_context;
    std::function<void()> m_done;
};
