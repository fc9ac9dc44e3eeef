// The file a stored profile lives in, derived from its name alone. Names that are safe file
// names keep "<name>.pro"; every other name is mapped so that no two names share a file and no
// name reaches outside the profile folder. Reading the name back is the profile file's job.
#pragma once

#include <QString>

#include <optional>

namespace ProfileFileName {

// Longest file name produced, in bytes. Kept well under the usual 255-byte limit because the
// atomic writer puts a temporary file "<name>.~XXXXXX" beside the target.
inline constexpr int kMaxFileNameBytes = 200;

inline constexpr char kExtension[] = "pro";

// The file name (no folder) for a profile name. Never empty, never "." or "..", never starting
// with ".", never holding "/" or a control byte, at most kMaxFileNameBytes bytes. Different
// names give different file names (shortened names rely on a 128-bit hash).
QString fileNameForProfileName(const QString &name);

// The profile name a file name was made from, when the mapping can be undone (not for names
// that had to be shortened); nothing for file names this mapping never produces.
std::optional<QString> profileNameForFileName(const QString &fileName);

// True when the name is kept as it is ("<name>.pro").
bool isSafeName(const QString &name);

} // namespace ProfileFileName
