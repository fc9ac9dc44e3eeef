// How a window writes to the mouse: through a runner the program supplies (a busy cursor, the
// user's input held back until the write is over), with the failed transfers counted around it.
// Windows tell the user when the count moved; the writers keep no error state of their own.
#pragma once

#include <QString>

#include <functional>

using DeviceWriteRunner = std::function<void(const std::function<void()> &write)>;

namespace DeviceWrite {

// Runs write through runner (directly when there is none); true when no transfer failed or was
// refused meanwhile. A write started while another runs is not run at all and gives false, so
// nothing reaches the mouse twice from one burst of clicks.
bool run(const DeviceWriteRunner &runner, const std::function<void()> &write);

// True while a write runs.
bool isRunning();

// The sentence shown when a write of `what` ("profile 3", "the sensitivity settings") failed.
QString failureText(const QString &what);

} // namespace DeviceWrite
