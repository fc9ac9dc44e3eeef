// Turning what a caller names into an application path: the checks a path from outside the agent must pass before it is compared with links.
#pragma once

#include <QString>
#include <optional>

namespace ActiveApplicationPath {

// The path a caller reported, accepted only when it is absolute, of sane length, free of
// control characters and names an existing file; the result is its resolved form. nullopt with
// `why` (a sentence) otherwise.
std::optional<QString> validatedReportedPath(const QString &path, QString *why = nullptr);

// The executable of process `pid`, accepted only when the process belongs to user `uid` (the
// owner of its folder under `procRoot`); then checked as a reported path. nullopt with `why`
// for a process that is gone, of another user (then `otherUser` is set), or without a readable
// executable.
std::optional<QString> executableOfProcess(qint64 pid, uint uid, QString *why = nullptr, bool *otherUser = nullptr,
                                           const QString &procRoot = QStringLiteral("/proc"));

} // namespace ActiveApplicationPath
