// Files as ostrixctl takes and gives them: "-" is standard input or output wherever a file is
// named, profile files are checked to be profile files before a byte of them is used, and
// written files are replaced atomically.
#pragma once

#include "ProfileValue.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace CtlFiles {

inline bool isStream(const QString &path) { return path == QLatin1String("-"); }
// How a path is named in messages: standard input or output for "-".
QString nameOf(const QString &path, bool output = false);

// The bytes of the file (or of standard input), at most maxBytes; nothing and a reason in
// `error` when it is missing, no regular file, unreadable or larger.
std::optional<QByteArray> read(const QString &path, qint64 maxBytes, QString *error);
// Writes the bytes to the file atomically, or to standard output.
bool write(const QString &path, const QByteArray &bytes, QString *error);

// A profile file (or standard input) read as the store reads it, long names included. Null
// with a reason when the file is missing or is no profile file at all.
std::unique_ptr<ProfileValue> readProfile(const QString &path, QString *error);

} // namespace CtlFiles
