// Whole-file writes that either replace the target completely or leave it as it was: the bytes
// go to a temporary file in the same folder, are flushed to disk, then renamed over the target.
#pragma once

#include <QByteArray>
#include <QString>

namespace ZqAction {

// Returns true when the target holds exactly `bytes`. On failure the old file (if any) is
// untouched, no temporary file is left behind, and `error` (when given) says why.
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace ZqAction
