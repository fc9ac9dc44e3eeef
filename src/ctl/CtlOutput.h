// How ostrixctl talks to its caller: results on standard output, messages on standard error,
// and the exit statuses a script can rely on.
#pragma once

#include <QString>
#include <optional>

namespace Ctl {

enum Status { kOk = 0, kFailed = 1, kUsage = 2 };

void out(const QString &text);   // standard output, as given
void err(const QString &text);   // standard error, "ostrixctl: " + escaped(text) + newline

// Text a name or path brings into a line, made safe for a terminal and for line-based
// scripts: a backslash becomes "\\", tab, newline and carriage return "\t", "\n", "\r",
// any other control character (C0, DEL, C1) "\xHH" or "\u00HH". So no name can move the
// cursor, set a title or start a line of its own.
// Messages keep their backslashes: they are read, not parsed.
QString escaped(const QString &text, bool backslashes = true);

// The core's log lines reach standard error with their control characters escaped as well.
void installLogEscaping();
Status usageError(const QString &text, const QString &command);

// A slot number 0-9, or nothing.
std::optional<int> parseSlot(const QString &text);

} // namespace Ctl
