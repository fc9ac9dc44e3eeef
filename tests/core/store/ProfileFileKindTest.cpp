// What counts as a profile file before any byte of it is taken as a profile: the record alone,
// or the record with the store's name trailer, flags 0 or 1.
#include "ProfileFileKind.h"
#include "ProfileValue.h"
#include "StoredProfileFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Builds the magic, a four-byte little-endian length and the name. The length is passed separately
// so that a case can state one that does not fit the name.
QByteArray trailer(const QByteArray &name, quint32 length)
{
    char bytes[4];
    qToLittleEndian<quint32>(length, bytes);
    return QByteArray(StoredProfileFile::kTrailerMagic, StoredProfileFile::kTrailerMagicSize) + QByteArray(bytes, 4) + name;
}

TEST(ProfileFileKind, TheRecordAloneOrWithTheStoresTrailer)
{
    ProfileValue longName;
    // 300 bytes do not fit the 255 a string field holds, so the stored image has to carry the full
    // name in a trailer.
    longName.name = QString(300, QLatin1Char('n'));
    const QByteArray record(5264, '\0');
    QByteArray flagged = record;
    // Byte 8 holds isDefault and byte 5000 holds isActiveApp. Only 0 and 1 are accepted, so the
    // bad records below put 2 and 255 there.
    flagged[8] = 1;
    flagged[5000] = 1;
    QByteArray badDefault = record;
    badDefault[8] = 2;
    QByteArray badLink = record;
    badLink[5000] = char(0xFF);

    const struct {
        const char *what;
        QByteArray bytes;
        // A fragment of the expected message, enough to tell which rule refused the bytes. The
        // cut-off head, for example, has 5264 + 8 + 1 = 5273 bytes and is refused for its size,
        // not for a mismatched length.
        const char *reason; // nullptr: a profile file
    } cases[] = {
        {"the record", record, nullptr},
        {"both flags set", flagged, nullptr},
        {"as the store writes a long name", StoredProfileFile::image(longName), nullptr},
        {"nothing", {}, "is 0 bytes long"},
        {"a word", "Ostrix", "is 6 bytes long; a profile file has 5264"},
        {"one byte short", record.left(5263), "is 5263 bytes long"},
        {"a byte more", record + "x", "is 5265 bytes long"},
        {"something else behind it", record + QByteArray(64, 'x'), "is 5328 bytes long"},
        {"a trailer longer than the file", record + trailer("abc", 4), "does not match"},
        {"a trailer shorter than the file", record + trailer("abcd", 3), "does not match"},
        {"a trailer head cut off", record + QByteArray(StoredProfileFile::kTrailerMagic, 8) + "\x03", "is 5273 bytes long"},
        {"isDefault 2", badDefault, "isDefault"},
        {"isActiveApp 255", badLink, "isActiveApp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> why = ProfileFileKind::whyNotAProfileFile(c.bytes);
        EXPECT_EQ(why.has_value(), c.reason != nullptr);
        // A wrong verdict has already been reported above; this guard keeps the text check from
        // using a reason that is absent on one side.
        if (why && c.reason) {
            EXPECT_TRUE(why->contains(QLatin1String(c.reason))) << why->toStdString();
        }
    }
}

} // namespace
