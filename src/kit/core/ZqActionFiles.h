// File helpers of the kit: bounded whole-file reads, folder creation and the first-run copy of
// a shipped resource into the support folder. Writing goes through ZqAtomicWrite.h.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ZqAction {

// Upper bound for files the kit reads whole (archives, XML data files).
inline constexpr qint64 kMaxReadFileSize = 16 * 1024 * 1024;

// The whole content of a regular file no larger than maxBytes; nothing for a missing file,
// a folder, a device or FIFO, an unreadable or an oversized file.
std::optional<QByteArray> readFileContents(const QString &path, qint64 maxBytes = kMaxReadFileSize);

// Creates the folder with its missing parents; true when it exists afterwards.
bool creatDirectoryPro(const QString &path);

// When folder/FileName is missing, copies the resource ":/ostrix/<FileName>" there (atomically,
// as a writable 0644 file), creating the folder if needed. An existing file, edited or not, is
// left alone. True when the file exists afterwards. FileName is a plain file name.
bool checkAddCopyFileFromResourceWithPath(const QString &folder, const QString &FileName);

} // namespace ZqAction
