// The program's runner of writes to the mouse: a busy cursor while the write blocks the event
// loop, and the clicks and keys that arrive meanwhile dropped once it is over, so a button
// pressed again during a write never starts the same write a second time.
#pragma once

#include <functional>

namespace BusyDeviceWrite {

void run(const std::function<void()> &write);

// True while a write runs (its clicks and keys are being dropped).
bool isBusy();

} // namespace BusyDeviceWrite
