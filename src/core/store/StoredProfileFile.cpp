// The trailer is only trusted when the name field holds exactly its start: a program that
// rewrote the record without the trailer, or with another name, wins over a stale trailer.
#include "StoredProfileFile.h"

#include "ProfileFileCodec.h"
#include "Utf8Field.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

namespace StoredProfileFile {

namespace {

// What the 256-byte name field gives back for this name.
QString fieldTextOf(const QString &name)
{
    // The round trip through the real field lets the codec itself decide what fits, so trailerFor
    // and read apply the same rule.
    std::array<char, kStringFieldSize> field{};
    Utf8Field::encode(field, name);
    return Utf8Field::decode(field);
}

std::optional<QString> readTrailerName(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= ProfileFileLayout::kFileSize)
        return std::nullopt;
    if (!file.seek(ProfileFileLayout::kFileSize))
        return std::nullopt;
    const QByteArray head = file.read(kTrailerMagicSize + 4);
    if (head.size() != kTrailerMagicSize + 4
        || QByteArrayView(head).first(kTrailerMagicSize) != QByteArrayView(kTrailerMagic))
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(head.constData() + kTrailerMagicSize);
    // Checked before the read below, so a damaged length cannot ask for up to 4 GB.
    if (length > quint32(kMaxTrailerNameBytes))
        return std::nullopt;
    const QByteArray bytes = file.read(qint64(length));
    if (bytes.size() != qsizetype(length))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decoder.decode(bytes);
    // decode() does its conversion when assigned to a QString, so the error state means something
    // only after that.
    if (decoder.hasError())
        return std::nullopt;
    return name;
}

} // namespace

QByteArray trailerFor(const QString &name)
{
    // A name of 300 ASCII letters comes back cut and so gets a trailer of 8 + 4 + 300 = 312 bytes.
    if (fieldTextOf(name) == name)
        return QByteArray();
    const QByteArray utf8 = name.toUtf8().left(kMaxTrailerNameBytes);
    QByteArray trailer(kTrailerMagic, kTrailerMagicSize);
    char length[4];
    qToLittleEndian<quint32>(quint32(utf8.size()), length);
    trailer.append(length, 4);
    trailer.append(utf8);
    return trailer;
}

std::optional<QString> unreadableReason(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Opening can succeed where reading fails, so one byte is tried; an empty file gives 0, which
    // is no error.
    char probe = 0;
    if (file.read(&probe, 1) < 0)
        return file.errorString();
    return std::nullopt;
}

std::unique_ptr<ProfileValue> read(const QString &path)
{
    auto profile = ProfileValue::initWithPath(path);
    if (!profile || profile->name.isNull())
        return profile;
    // The field form of the whole name is compared, since for a long name the record yields only
    // the shortened text.
    if (const auto whole = readTrailerName(path); whole && fieldTextOf(*whole) == profile->name)
        profile->name = *whole;
    return profile;
}

QByteArray image(ProfileValue &profile)
{
    // readTrailerName seeks to kFileSize, so the trailer must follow the record with nothing
    // between them.
    return profile.fileImage() + trailerFor(profile.name);
}

} // namespace StoredProfileFile
