/*
 * Decides from size, trailer and flag bytes whether data has the form of a profile file, and words
 * the reason when it does not. checkFile screens the path and reads a bounded amount, then hands
 * the bytes to whyNotAProfileFile, which stops at the first mismatch.
 */
#include "ProfileFileKind.h"

#include "ProfileFileCodec.h"
#include "StoredProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace ProfileFileKind {

namespace {
// The magic is followed by a four-byte name length; the name itself comes after this head.
constexpr qsizetype kTrailerHead = StoredProfileFile::kTrailerMagicSize + 4;
constexpr qsizetype kLargest = ProfileFileLayout::kFileSize + kTrailerHead + StoredProfileFile::kMaxTrailerNameBytes;
} // namespace

std::optional<QString> whyNotAProfileFile(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    const qsizetype record = ProfileFileLayout::kFileSize;
    // Later steps rely on this: slicing at the record's end and indexing the flags need a full
    // record.
    if (size < record)
        return QStringLiteral("is %1 bytes long; a profile file has %2").arg(size).arg(record);
    if (size > record) {
        const QByteArrayView trailer = bytes.sliced(record);
        const bool hasHead = trailer.size() >= kTrailerHead
            && trailer.first(StoredProfileFile::kTrailerMagicSize) == QByteArrayView(StoredProfileFile::kTrailerMagic);
        if (!hasHead)
            return QStringLiteral("is %1 bytes long; a profile file has %2").arg(size).arg(record);
        const quint32 length = qFromLittleEndian<quint32>(trailer.data() + StoredProfileFile::kTrailerMagicSize);
        // The length must account for every remaining byte, so a head followed by 5 bytes must
        // store 5; a stored 0 with nothing after it passes.
        if (qsizetype(length) != trailer.size() - kTrailerHead || length > quint32(StoredProfileFile::kMaxTrailerNameBytes))
            return QStringLiteral("has a name trailer whose length does not match the file");
    }
    for (const auto &[offset, field] : {std::pair{ProfileFileLayout::kIsDefaultOffset, "isDefault"},
                                        std::pair{ProfileFileLayout::kIsActiveAppOffset, "isActiveApp"}}) {
        // The unsigned cast makes a byte such as 0xFF report as 255, not -1.
        const auto flag = static_cast<unsigned char>(bytes[offset]);
        if (flag > 1)
            return QStringLiteral("holds %1 in its %2 flag, which is 0 or 1 in a profile file").arg(flag).arg(QLatin1String(field));
    }
    return std::nullopt;
}

FileCheck checkFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {false, QStringLiteral("no such file")};
    if (!info.isFile())
        return {false, QStringLiteral("is not a file")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("cannot be read (%1)").arg(file.errorString())};
    // The one extra byte reveals an oversized file without loading all of it.
    const QByteArray bytes = file.read(kLargest + 1);
    if (bytes.size() > kLargest)
        return {false, QStringLiteral("is larger than any profile file")};
    if (const auto why = whyNotAProfileFile(bytes))
        return {false, *why};
    return {true, QString()};
}

} // namespace ProfileFileKind
