// What the system says about running processes, read from /proc when asked; nothing is watched.
#pragma once

#include <QString>

namespace ZqAction {

// The executable of process `pid` (/proc/PID/exe resolved, without the kernel's " (deleted)"
// mark), or null when the process is gone or not ours to read.
QString executableOfProcess(qint64 pid);

} // namespace ZqAction
