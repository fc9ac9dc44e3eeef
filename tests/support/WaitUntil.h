// Waiting on another process without sleeping a fixed time: polls a condition until it holds
// or the time is up.
#pragma once

#include <functional>

namespace OstrixTest {

// True as soon as the condition holds; false after timeoutMs without it.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

} // namespace OstrixTest
