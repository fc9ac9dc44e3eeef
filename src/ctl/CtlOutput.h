// How ostrixctl talks to its caller: results on standard output, messages on standard error,
// and the exit statuses a script can rely on.
#pragma once

#include <QString>
#include <optional>

namespace Ctl {

enum Status { kOk = 0, kFailed = 1, kUsage = 2 };

void out(const QString &text);   // standard output, as given
void err(const QString &text);   // standard error, "ostrixctl: " + text + newline
Status usageError(const QString &text, const QString &command);

// A slot number 0-9, or nothing.
std::optional<int> parseSlot(const QString &text);

} // namespace Ctl
