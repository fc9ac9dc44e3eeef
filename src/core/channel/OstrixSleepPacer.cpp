// clock_nanosleep with an absolute CLOCK_MONOTONIC deadline: the kernel wakes us at the deadline
// (plus its timer slack, tens of microseconds), and a signal just resumes the same deadline.
#include "OstrixSleepPacer.h"

#include <cerrno>
#include <ctime>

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
