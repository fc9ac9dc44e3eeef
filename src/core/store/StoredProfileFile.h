// Profile files as the store reads and writes them: the 5264-byte profile file, followed only
// when the name does not fit its 255-byte field (or holds a NUL) by a trailer with the whole
// name. Every reader of profile files ignores bytes past the record, so the file stays a
// valid profile file for them; the store reads the trailer back so such names survive exactly.
#pragma once

#include "ProfileValue.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace StoredProfileFile {

// Trailer: the 8 bytes "OSTRIXNM", the name's UTF-8 length as u32 little-endian, the bytes.
inline constexpr char kTrailerMagic[] = "OSTRIXNM";
inline constexpr int kTrailerMagicSize = 8;
inline constexpr int kMaxTrailerNameBytes = 64 * 1024;

// A profile read from the file (ProfileValue::initWithPath), with its whole name taken from the
// trailer when there is a trailer that agrees with the name field. Null as initWithPath.
std::unique_ptr<ProfileValue> read(const QString &path);

// Why an existing regular file cannot be read (no permission, an I/O error); nothing when it
// can. Such a file must not be taken for an empty profile.
std::optional<QString> unreadableReason(const QString &path);

// Refreshes the profile's configPro as ProfileValue::saveToPath does and returns the bytes of
// its file: the record, and the trailer when the name field cannot hold the name.
QByteArray image(ProfileValue &profile);

// The trailer for a name; empty when the name field holds the whole name.
QByteArray trailerFor(const QString &name);

} // namespace StoredProfileFile
