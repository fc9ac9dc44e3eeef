/*
 * Tests the condition before the clock, every 2 ms, so even a zero timeout gets one try.
 */
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QThread>

namespace OstrixTest {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace OstrixTest
