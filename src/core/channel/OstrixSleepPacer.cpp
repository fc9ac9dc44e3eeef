// clock_nanosleep with an absolute CLOCK_MONOTONIC deadline: the kernel wakes us at the deadline
// (plus its timer slack, tens of microseconds), and a signal just resumes the same deadline.
#include "OstrixSleepPacer.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

void OstrixSleepPacer::owe(int ms)
{
    if (ms > 0)
        m_owedUntilNs = std::max(m_owedUntilNs, monotonicNs() + static_cast<long long>(ms) * 1000000LL);
}

void OstrixSleepPacer::payOwed()
{
    if (m_owedUntilNs == 0 || monotonicNs() >= m_owedUntilNs) {
        m_owedUntilNs = 0;
        return;
    }
    const timespec deadline{static_cast<time_t>(m_owedUntilNs / 1000000000LL), static_cast<long>(m_owedUntilNs % 1000000000LL)};
    m_owedUntilNs = 0;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void OstrixSleepPacer::wait(int ms)
{
    if (ms <= 0)
        return;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void OstrixSleepPacer::waitThen(int ms, QObject *context, std::function<void()> next)
{
    if (context != nullptr && context->thread() == QThread::currentThread() && QAbstractEventDispatcher::instance() != nullptr) {
        // A precise timer wakes within a millisecond of the deadline, later only when the loop is busy.
        QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(next));
        return;
    }
    wait(ms);
    next();
}
