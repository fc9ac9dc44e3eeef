// Text cut to the 255 bytes a string field holds never ends inside a character.
#include "Utf8Field.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

// Encodes each text into a field filled with '#', decodes it again and compares the result with
// the longest prefix of whole characters that fits.
TEST(Utf8Field, LongTextIsCutAtACharacterBoundary)
{
    struct Case {
        const char *what;
        QString text;
        // Counts whole characters only: 127 two-byte characters make 254 bytes, since a 128th
        // would need 256, and 63 four-byte ones make 252.
        qsizetype expectedBytes;
    };
    const Case cases[] = {
        {"ascii", QString(300, 'a'), 255},
        {"two-byte", QString(200, QChar(0x00E9)), 254},
        {"three-byte", QString(100, QChar(0x20AC)), 255},
        {"four-byte", QString::fromUtf8(QByteArray(4, '\0').replace(0, 4, "\xF0\x9F\x8E\xAE").repeated(80)), 252},
        {"mixed at the edge", QString(254, 'a') + QChar(0x20AC), 254},
        {"exactly 255", QString(255, 'b'), 255},
    };
    for (const Case &c : cases) {
        std::array<char, kStringFieldSize> field{};
        // With '#' in every byte, the '\0' checked at the end must have been written by encode,
        // not left over from the zero initialisation.
        field.fill('#');
        Utf8Field::encode(field, c.text);
        const QString back = Utf8Field::decode(field);
        ASSERT_FALSE(back.isNull()) << c.what << ": the cut left invalid UTF-8";
        EXPECT_EQ(back.toUtf8().size(), c.expectedBytes) << c.what;
        EXPECT_TRUE(c.text.startsWith(back)) << c.what;
        EXPECT_EQ(field[static_cast<size_t>(c.expectedBytes)], '\0') << c.what;
    }
}

TEST(Utf8Field, EmbeddedNulEndsTheText)
{
    std::array<char, kStringFieldSize> field{};
    Utf8Field::encode(field, QString("ab") + QChar(0) + "cd");
    EXPECT_EQ(Utf8Field::decode(field), "ab");
}
