// File names of stored profiles: safe names unchanged, every other name inside the folder,
// and no two names ever sharing a file.
#include "ProfileFileName.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>

using ProfileFileName::fileNameForProfileName;
using ProfileFileName::profileNameForFileName;

namespace {

// What every produced file name must be, whatever the name.
void expectHarmless(const QString &name)
{
    // Shared by the tests below, which pass names with separators, control characters, broken
    // UTF-16 and excess length.
    const QString file = fileNameForProfileName(name);
    const QByteArray bytes = file.toUtf8();
    SCOPED_TRACE(name.toUtf8().toStdString());
    EXPECT_TRUE(file.endsWith(QStringLiteral(".pro")));
    EXPECT_FALSE(file.startsWith(QLatin1Char('.')));
    EXPECT_FALSE(file.contains(QLatin1Char('/')));
    // The limit counts UTF-8 bytes, not characters, so a name of accented letters reaches it
    // sooner.
    EXPECT_LE(bytes.size(), ProfileFileName::kMaxFileNameBytes);
    for (char c : bytes)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << file.toStdString();
    // A lone surrogate would turn into a replacement character here and fail the comparison, so
    // such a name must not be copied into the file name unchanged.
    EXPECT_EQ(QString::fromUtf8(bytes), file); // the file system gets exactly these bytes
}

} // namespace

TEST(ProfileFileName, SafeNamesKeepTheirNameAndExtension)
{
    // A percent sign alone does not force escaping: 50%, x%zz and the lowercase a%2fb keep their
    // text. A dot matters only at the start, so a.b and the trailing dot stay as well.
    for (const char *name : {"Profile1", "NewPF_1", "My game", "50%", "a%2fb", "x%zz", "Ütf-8 ñame",
                             "a.b", "trailing.", "-dash", "a:b", "back\\slash"}) {
        const QString qname = QString::fromUtf8(name);
        EXPECT_EQ(fileNameForProfileName(qname), qname + QStringLiteral(".pro")) << name;
        EXPECT_EQ(profileNameForFileName(qname + QStringLiteral(".pro")), qname) << name;
    }
}

TEST(ProfileFileName, OffendingNamesAreEscapedReversibly)
{
    struct Case {
        QString name;
        QString file;
    };
    // Only the first dot of a name is escaped, which turns .. into %2E. and then the extension. A
    // name that already contains %2F has its percent sign escaped to %252F; otherwise a%2Fb and
    // a/b would both become a%2Fb.pro.
    const Case cases[] = {
        {QStringLiteral("a/b"), QStringLiteral("a%2Fb.pro")},
        {QStringLiteral("."), QStringLiteral("%2E.pro")},
        {QStringLiteral(".."), QStringLiteral("%2E..pro")},
        {QStringLiteral(".x"), QStringLiteral("%2Ex.pro")},
        {QStringLiteral("a%2Fb"), QStringLiteral("a%252Fb.pro")},
        {QStringLiteral("a%2Fb/"), QStringLiteral("a%252Fb%2F.pro")},
        {QStringLiteral("%~"), QStringLiteral("%25~.pro")},
        {QStringLiteral("tab\there"), QStringLiteral("tab%09here.pro")},
        {QString::fromUtf8("nul\0in", 6), QStringLiteral("nul%00in.pro")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("%2E.%2F..%2Fetc%2Fpasswd.pro")},
    };
    for (const Case &c : cases) {
        // Checked in both directions, since the name has to be recoverable from the file name
        // alone.
        EXPECT_EQ(fileNameForProfileName(c.name), c.file) << c.name.toStdString();
        EXPECT_EQ(profileNameForFileName(c.file), c.name) << c.file.toStdString();
        expectHarmless(c.name);
    }
}

TEST(ProfileFileName, EmptyLongAndBrokenNamesGetAShortenedFileOfTheirOwn)
{
    const QString longA(300, QLatin1Char('a'));
    // Differs from longA only in its 300th character, so a file name made from the beginning alone
    // would be shared by the two.
    const QString longB = QString(299, QLatin1Char('a')) + QLatin1Char('b');
    // Only 150 characters but 300 bytes, which shows that length is judged on the encoded form.
    const QString longUtf8 = QString(150, QChar(0x00E9)); // 300 bytes of UTF-8
    // This name and the next give the same UTF-8 bytes. They are still different names, so the
    // difference must be taken from the text before conversion.
    const QString loneSurrogate = QStringLiteral("x") + QChar(0xD800);
    const QString replaced = QStringLiteral("x") + QChar(0xFFFD); // what UTF-8 makes of it
    const QString names[] = {QString(), QStringLiteral(""), longA, longB, longUtf8,
                             loneSurrogate, replaced, longA + QStringLiteral("/")};
    std::map<QString, QString> seen;
    for (const QString &name : names) {
        expectHarmless(name);
        const QString file = fileNameForProfileName(name);
        EXPECT_EQ(file, fileNameForProfileName(name)) << "stable";
        // null and "" are the same name to the store
        if (!name.isNull()) {
            auto [it, added] = seen.emplace(file, name);
            EXPECT_TRUE(added) << "shared file " << file.toStdString();
        }
    }
    // The shortened name keeps at least the first 100 characters, so the file can still be
    // recognised.
    EXPECT_TRUE(fileNameForProfileName(longA).startsWith(QString(100, QLatin1Char('a'))));
    EXPECT_EQ(fileNameForProfileName(QString()), fileNameForProfileName(QStringLiteral("")));
    // Shortening loses text, so there is no name to give back; nullopt keeps a caller from taking
    // the shortened form for the real name.
    EXPECT_EQ(profileNameForFileName(fileNameForProfileName(longA)), std::nullopt);
}

// Every name over an alphabet of the characters that matter, up to four characters long: no
// two share a file, and every escaped one reads back.
TEST(ProfileFileName, NoTwoNamesShareAFile)
{
    // Ten characters, chosen so that literal sequences such as %2F arise next to a real slash, and
    // dots, NUL and DEL turn up in each position.
    const QString alphabet = QStringLiteral("/%.~2Fa") + QChar(0) + QChar(0x00E9) + QChar(0x7F);
    std::map<QString, QString> owner;
    // Starts with the empty prefix; each round appends every character to every prefix, giving 10,
    // 100, 1000 and then 10000 names.
    std::vector<QString> level{QString()};
    for (int length = 1; length <= 4; ++length) {
        std::vector<QString> next;
        for (const QString &prefix : level)
            for (QChar c : alphabet)
                next.push_back(prefix + c);
        for (const QString &name : next) {
            const QString file = fileNameForProfileName(name);
            auto [it, added] = owner.emplace(file, name);
            ASSERT_TRUE(added) << name.toStdString() << " and " << it->second.toStdString()
                               << " share " << file.toStdString();
            ASSERT_EQ(profileNameForFileName(file), name) << file.toStdString();
            ASSERT_FALSE(file.startsWith(QLatin1Char('.')));
            ASSERT_FALSE(file.contains(QLatin1Char('/')));
        }
        // Keeps only the names of the current length as prefixes, so no name is generated twice
        // and a failed insertion always means two different names.
        level = std::move(next);
    }
    // 11110 names must have given 11110 files, which also confirms that no round was cut short.
    EXPECT_EQ(owner.size(), size_t(10 + 100 + 1000 + 10000));
}

TEST(ProfileFileName, ForeignFileNamesAreNotTakenForOurs)
{
    for (const char *file : {"a%2fb.pro", "a/b.pro", "%2e.pro", "x.PRO", "x", "%ZZ.pro", "%2.pro"}) {
        const auto name = profileNameForFileName(QString::fromUtf8(file));
        // Either answer is allowed for these files, but a name that is returned must lead back to
        // exactly the same file name. Otherwise a later save would write a second file beside it.
        if (name) {
            EXPECT_EQ(fileNameForProfileName(*name), QString::fromUtf8(file)) << file;
        }
    }
    // The valid %2F does not rescue the lowercase %2f beside it: the file name is refused as a
    // whole instead of being half decoded.
    EXPECT_EQ(profileNameForFileName(QStringLiteral("a%2Fb%2fc.pro")), std::nullopt);
}
