// Text in the fixed 256-byte string fields of the records: UTF-8, NUL-terminated. Text that
// does not fit is cut at a character boundary, never inside a character.
#pragma once

#include "OstrixRecords.h"

#include <QByteArray>
#include <QString>

namespace Utf8Field {

// The text up to the first NUL (the whole field when there is none); a null QString when the
// bytes are not valid UTF-8.
QString decode(const std::array<char, kStringFieldSize> &field);

// Puts the text's UTF-8 bytes and a NUL at the start of the field; the bytes behind the NUL keep
// what the field held. Text is cut to 255 bytes at a character boundary, and at an embedded NUL.
void encode(std::array<char, kStringFieldSize> &field, const QString &text);

// The longest prefix of `utf8` of at most `maxBytes` bytes that ends on a character boundary.
QByteArray cutAtCharacterBoundary(const QByteArray &utf8, qsizetype maxBytes);

} // namespace Utf8Field
