// Turning what a window or a caller names into an application path: a process's executable,
// and the checks a path from outside the agent must pass before it is compared with links.
#pragma once

#include <QString>
#include <optional>

namespace ActiveApplicationPath {

// /proc/PID/exe resolved, or null when the process is gone or not ours to read.
QString executableOfProcess(qint64 pid);

// The path a caller reported, accepted only when it is absolute, of sane length, free of
// control characters and names an existing file; the result is its resolved form. nullopt with
// `why` (a sentence) otherwise.
std::optional<QString> validatedReportedPath(const QString &path, QString *why = nullptr);

} // namespace ActiveApplicationPath
