// Whether a program is running: some process of this user executes exactly that file. Reads
// /proc once per question; nothing is watched.
#pragma once

#include <QString>

namespace ZqRunningPrograms {

// True when a process of the calling user runs the file `path` (compared after resolving links).
bool isRunning(const QString &path);

} // namespace ZqRunningPrograms
