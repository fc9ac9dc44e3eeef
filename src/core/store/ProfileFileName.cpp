// Escape scheme: offending bytes become "%HH" (upper-case hex). A name is kept as it is only when
// it holds no offending byte and no "%" that reads as an escape or marker ("%" then two of
// 0-9 A-F, or "%~"); once a name is escaped, every "%" in it is escaped too. Names too long for
// a file name, empty names and names that are not clean UTF-16 become a cut escaped prefix, the
// marker "%~" and a hash. Kept names never hold "%HH" or "%~", escaped ones always hold "%HH" and
// never "%~", shortened ones always "%~": the three kinds cannot meet.
#include "ProfileFileName.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace ProfileFileName {

namespace {

constexpr int kExtensionBytes = 4; // ".pro"
constexpr int kHashHexDigits = 32; // 128 bits
constexpr char kShortenedMarker[] = "%~";
constexpr int kMaxStemBytes = kMaxFileNameBytes - kExtensionBytes;
constexpr int kMaxPrefixBytes = kMaxStemBytes - 2 - kHashHexDigits;

bool isUpperHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isControlByte(unsigned char b)
{
    return b < 0x20 || b == 0x7F;
}

// True when the byte at i may not stay as it is in an escaped name.
bool needsEscapeInEscapedName(const QByteArray &utf8, qsizetype i)
{
    const auto b = static_cast<unsigned char>(utf8[i]);
    return isControlByte(b) || b == '/' || b == '%' || (i == 0 && b == '.');
}

// True when the byte at i keeps a name from being used as it is.
bool blocksPlainName(const QByteArray &utf8, qsizetype i)
{
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b == '%') {
        const bool escapeFollows = i + 2 < utf8.size() && isUpperHexDigit(utf8[i + 1])
            && isUpperHexDigit(utf8[i + 2]);
        const bool markerFollows = i + 1 < utf8.size() && utf8[i + 1] == '~';
        return escapeFollows || markerFollows;
    }
    return needsEscapeInEscapedName(utf8, i);
}

// UTF-8 that turns back into the same name; nothing for text with unpaired surrogates.
std::optional<QByteArray> faithfulUtf8(const QString &name)
{
    QByteArray utf8 = name.toUtf8();
    if (QString::fromUtf8(utf8) != name)
        return std::nullopt;
    return utf8;
}

QByteArray escaped(const QByteArray &utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (needsEscapeInEscapedName(utf8, i)) {
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0x0F]);
        } else {
            out.append(static_cast<char>(b));
        }
    }
    return out;
}

// The longest start of an escaped name of at most maxBytes that splits neither an escape nor
// a UTF-8 character.
QByteArray cutEscaped(const QByteArray &text, qsizetype maxBytes)
{
    qsizetype end = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype step = 1;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '%')
            step = 3;
        else if (b >= 0xF0)
            step = 4;
        else if (b >= 0xE0)
            step = 3;
        else if (b >= 0xC0)
            step = 2;
        if (i + step > maxBytes)
            break;
        i += step;
        end = i;
    }
    return text.left(end);
}

QString shortened(const QString &name, const std::optional<QByteArray> &utf8)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray prefix;
    if (utf8) {
        hash.addData(QByteArrayView("u8:"));
        hash.addData(*utf8);
        prefix = cutEscaped(escaped(*utf8), kMaxPrefixBytes);
    } else {
        // Text that UTF-8 cannot carry is hashed as UTF-16, so it never meets a clean name.
        hash.addData(QByteArrayView("u16:"));
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(name.utf16()),
                                    name.size() * qsizetype(sizeof(char16_t))));
        prefix = cutEscaped(escaped(name.toUtf8()), kMaxPrefixBytes);
    }
    const QByteArray digest = hash.result().toHex().left(kHashHexDigits);
    return QString::fromUtf8(prefix + kShortenedMarker + digest + '.' + kExtension);
}

} // namespace

bool isSafeName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const auto utf8 = faithfulUtf8(name);
    if (!utf8 || utf8->size() > kMaxStemBytes)
        return false;
    for (qsizetype i = 0; i < utf8->size(); ++i) {
        if (blocksPlainName(*utf8, i))
            return false;
    }
    return true;
}

QString fileNameForProfileName(const QString &name)
{
    if (isSafeName(name))
        return name + QLatin1Char('.') + QLatin1String(kExtension);
    const auto utf8 = faithfulUtf8(name);
    if (utf8 && !utf8->isEmpty()) {
        const QByteArray stem = escaped(*utf8);
        if (stem.size() <= kMaxStemBytes)
            return QString::fromUtf8(stem + '.' + kExtension);
    }
    return shortened(name, utf8);
}

std::optional<QString> profileNameForFileName(const QString &fileName)
{
    const QString suffix = QLatin1Char('.') + QLatin1String(kExtension);
    if (!fileName.endsWith(suffix))
        return std::nullopt;
    const QByteArray stem = fileName.left(fileName.size() - suffix.size()).toUtf8();
    if (stem.contains(kShortenedMarker))
        return std::nullopt;

    QByteArray bytes;
    bytes.reserve(stem.size());
    for (qsizetype i = 0; i < stem.size(); ++i) {
        if (stem[i] == '%' && i + 2 < stem.size() && isUpperHexDigit(stem[i + 1])
            && isUpperHexDigit(stem[i + 2])) {
            bytes.append(static_cast<char>(QByteArray::fromHex(stem.mid(i + 1, 2)).at(0)));
            i += 2;
        } else {
            bytes.append(stem[i]);
        }
    }
    const QString name = QString::fromUtf8(bytes);
    // Only file names this mapping makes are answered, so the answer is exact.
    if (fileNameForProfileName(name) != fileName)
        return std::nullopt;
    return name;
}

} // namespace ProfileFileName
