// Whether a file is a profile file at all: the 5264-byte record, alone or with the store's name
// trailer behind it, with its two flags 0 or 1. A file of any other form (a note, an image, a
// cut-off copy) is refused before any byte of it is taken as a profile.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace ProfileFileKind {

// Why the bytes are no profile file; nothing when they are one.
std::optional<QString> whyNotAProfileFile(QByteArrayView bytes);

struct FileCheck {
    bool isProfileFile = false;
    QString reason; // when not: why, in words ("is 6 bytes long; ...")
};
// The same for a file on disk (read at most a little more than the largest profile file).
FileCheck checkFile(const QString &path);

} // namespace ProfileFileKind
