#include "Utf8Field.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace Utf8Field {

QString decode(const std::array<char, kStringFieldSize> &field)
{
    const auto end = std::find(field.begin(), field.end(), '\0');
    const QByteArray bytes(field.data(), end - field.begin());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    if (text.isNull())
        text = QLatin1String(""); // an empty field is an empty name, not an absent one
    return text;
}

QByteArray cutAtCharacterBoundary(const QByteArray &utf8, qsizetype maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    qsizetype cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so the cut lands before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.left(cut);
}

void encode(std::array<char, kStringFieldSize> &field, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    bytes = cutAtCharacterBoundary(bytes, kStringFieldSize - 1);
    std::memcpy(field.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
    field[static_cast<size_t>(bytes.size())] = '\0';
}

} // namespace Utf8Field
