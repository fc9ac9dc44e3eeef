// Profile files on disk: crafted files read as they must, writes keep what they must keep, and
// a failing write leaves the previous file whole.
#include "ProfileFileCodec.h"
#include "ProfileValue.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Saves ProfileValue objects to real files, reads them back with initWithPath, and compares fields
// or raw bytes. The fixture's temporary home holds the files, while writeRaw and readRaw go around
// ProfileValue so that tests can craft damaged input and inspect the exact output. A loaded value
// also carries the image it was read from, so saving it again changes that image rather than
// building a new one; several tests depend on this.
class ProfileValueTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return home.root() + '/' + name; }

    void writeRaw(const QString &name, const QByteArray &bytes) const
    {
        // The file is closed when this object goes out of scope, so the bytes are on disk before
        // the caller reads them.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray readRaw(const QString &name) const
    {
        QFile file(path(name));
        // A file that cannot be opened gives the same empty array as an empty file, so callers
        // should compare with content they know is not empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The third sensitivity level differs between the axes, 32 against 30, so exchanged x and y
    // arrays would not compare equal.
    static Ostrix_PROFILE sampleProfile()
    {
        Ostrix_PROFILE p;
        p.btnInfo[0] = {1, 1, 3, {1, 255, 255, 255}, {}, 1};
        p.btnInfo[5].btnType = 5;
        // The copy includes the terminator and must fit the 256-byte field.
        std::strcpy(p.btnInfo[5].app_path.data(), "/usr/bin/true");
        p.dpiLevel = 4;
        p.currSelectDPI = 2;
        p.xSensArr = {8, 16, 32, 64, 0};
        p.ySensArr = {8, 16, 30, 64, 0};
        p.lightColorArr[2] = {255, 0, 128};
        p.liftHeight = 12;
        p.poRate = 3;
        return p;
    }

    OstrixTest::TempHome home;
};

TEST_F(ProfileValueTest, AbsentPathsGiveNothing)
{
    // Null path, empty path, missing file and folder all give a null pointer, unlike an empty
    // file, which gives a profile.
    EXPECT_EQ(ProfileValue::initWithPath(QString()), nullptr);
    EXPECT_EQ(ProfileValue::initWithPath(""), nullptr);
    EXPECT_EQ(ProfileValue::initWithPath(path("missing.pro")), nullptr);
    EXPECT_EQ(ProfileValue::initWithPath(home.root()), nullptr) << "a folder is no profile file";
}

TEST_F(ProfileValueTest, EmptyFileIsAnEmptyProfile)
{
    writeRaw("empty.pro", {});
    const auto p = ProfileValue::initWithPath(path("empty.pro"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->profileId, 0);
    // Empty but not null: a null name is kept for bytes that cannot be decoded.
    EXPECT_FALSE(p->name.isNull());
    EXPECT_EQ(p->name, "");
    EXPECT_EQ(p->pathName, "empty.pro");
    EXPECT_EQ(p->profileData, Ostrix_PROFILE{});
    EXPECT_FALSE(p->isDefault);
    EXPECT_FALSE(p->isActiveApp);
}

TEST_F(ProfileValueTest, LongFileReadsLikeItsFirstImage)
{
    ProfileValue original;
    original.profileId = 42;
    original.name = "Long";
    original.profileData = sampleProfile();
    ASSERT_TRUE(original.saveToPath(path("a.pro")));
    // Adds 736 bytes behind the 5264-byte image, which the reader must leave out.
    writeRaw("long.pro", readRaw("a.pro") + QByteArray(6000 - 5264, '\x7f'));

    const auto a = ProfileValue::initWithPath(path("a.pro"));
    const auto b = ProfileValue::initWithPath(path("long.pro"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Compares the stored records themselves, so the surplus must not reach any field.
    EXPECT_EQ(b->configPro, a->configPro);
    EXPECT_EQ(b->name, "Long");
}

TEST_F(ProfileValueTest, WriteThenReadKeepsEveryField)
{
    ProfileValue original;
    // Needs more than 32 bits, so an id narrowed on the way would be noticed.
    original.profileId = 0x123456789LL;
    original.name = QString::fromUtf8("Ünïcødé 配置");
    original.activeAppPath = "/usr/bin/game";
    original.isDefault = true;
    original.isActiveApp = true;
    original.profileData = sampleProfile();
    ASSERT_TRUE(original.saveToPath(path("round.pro")));
    EXPECT_EQ(readRaw("round.pro").size(), 5264);

    const auto back = ProfileValue::initWithPath(path("round.pro"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->profileId, original.profileId);
    EXPECT_EQ(back->name, original.name);
    EXPECT_EQ(back->activeAppPath, original.activeAppPath);
    EXPECT_TRUE(back->isDefault);
    EXPECT_TRUE(back->isActiveApp);
    EXPECT_EQ(back->profileData, original.profileData);
}

TEST_F(ProfileValueTest, ShorterNameKeepsTheOldBytesBehindItsTerminator)
{
    ProfileValue six;
    six.name = "abcdef";
    ASSERT_TRUE(six.saveToPath(path("p.pro")));

    auto read = ProfileValue::initWithPath(path("p.pro"));
    ASSERT_NE(read, nullptr);
    // Writing "X" replaces 'a' and puts the terminator over 'b'. The bytes "cdef" remain from the
    // loaded image, giving X, 0, c, d, e, f, 0 from offset 9.
    read->name = "X";
    ASSERT_TRUE(read->saveToPath(path("p.pro")));

    const QByteArray image = readRaw("p.pro");
    EXPECT_EQ(image.mid(9, 7), QByteArray("X\0cdef\0", 7));
    EXPECT_EQ(ProfileValue::initWithPath(path("p.pro"))->name, "X");
}

TEST_F(ProfileValueTest, EmptyApplicationPathKeepsTheStoredOne)
{
    ProfileValue linked;
    linked.name = "L";
    linked.activeAppPath = "/opt/game/run";
    linked.isActiveApp = true;
    ASSERT_TRUE(linked.saveToPath(path("l.pro")));

    auto read = ProfileValue::initWithPath(path("l.pro"));
    ASSERT_NE(read, nullptr);
    // An empty path means "leave the stored one", so it cannot be used to remove a link. The flag
    // is written regardless, and that is what turns the link off.
    read->activeAppPath = "";
    read->isActiveApp = false;
    ASSERT_TRUE(read->saveToPath(path("l.pro")));

    const auto back = ProfileValue::initWithPath(path("l.pro"));
    EXPECT_EQ(back->activeAppPath, "/opt/game/run");
    EXPECT_FALSE(back->isActiveApp);
}

TEST_F(ProfileValueTest, CraftedStringFields)
{
    // `nameAbsent` says that the field must decode to a null string, in which case `name` is not
    // compared.
    struct Case {
        const char *what;
        QByteArray nameField; // bytes at offset 9
        bool nameAbsent;
        QString name;
    };
    // Lengths are given explicitly because the first entry contains a zero byte. A field without a
    // terminator is read to its full 256 bytes. One bad sequence makes the whole text null, so
    // "ab" or "ok" in front of it is not returned as a partial name.
    const Case cases[] = {
        {"terminated", QByteArray("Game\0junk", 9), false, "Game"},
        {"no terminator in 256 bytes", QByteArray(256, 'z'), false, QString(256, 'z')},
        {"invalid UTF-8", QByteArray("ab\xff\xfe", 4), true, {}},
        {"cut multi-byte sequence", QByteArray("ok\xe2\x82", 4), true, {}},
        {"overlong encoding", QByteArray("\xc0\xaf", 2), true, {}},
        {"valid multi-byte", QByteArray("\xe2\x82\xac", 3), false, QString::fromUtf8("€")},
    };
    for (const Case &c : cases) {
        QByteArray image(5264, '\0');
        image.replace(9, c.nameField.size(), c.nameField);
        // The same bytes go into the application path, since both fields follow the same decoding
        // rules. Replacing equal lengths keeps the image at 5264 bytes.
        image.replace(5001, c.nameField.size(), c.nameField);
        writeRaw("crafted.pro", image);
        const auto p = ProfileValue::initWithPath(path("crafted.pro"));
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(p->name.isNull(), c.nameAbsent) << c.what;
        EXPECT_EQ(p->activeAppPath.isNull(), c.nameAbsent) << c.what;
        if (!c.nameAbsent) {
            EXPECT_EQ(p->name, c.name) << c.what;
            EXPECT_EQ(p->activeAppPath, c.name) << c.what;
        }
    }
}

TEST_F(ProfileValueTest, ShortFileKeepsItsBytesAndZeroesTheRest)
{
    ProfileValue full;
    full.profileId = 9;
    full.name = "Short";
    full.profileData = sampleProfile();
    ASSERT_TRUE(full.saveToPath(path("full.pro")));
    // Up to and including btnInfo[0]; everything after is missing.
    writeRaw("short.pro", readRaw("full.pro").left(268 + 288));

    const auto p = ProfileValue::initWithPath(path("short.pro"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->profileId, 9);
    EXPECT_EQ(p->name, "Short");
    EXPECT_EQ(p->profileData.btnInfo[0], sampleProfile().btnInfo[0]);
    // Button 5 is set in the sample, so its being empty here shows that the missing part was
    // zeroed.
    EXPECT_EQ(p->profileData.btnInfo[5], BTN_INFO{});
    EXPECT_EQ(p->profileData.dpiLevel, 0u);
    EXPECT_FALSE(p->isActiveApp);
}

TEST_F(ProfileValueTest, ZeroDpiLevelStaysZero)
{
    ProfileValue p;
    p.name = "NoDpi";
    ASSERT_TRUE(p.saveToPath(path("d.pro")));
    // Reading must not replace an unset level with a default.
    EXPECT_EQ(ProfileValue::initWithPath(path("d.pro"))->profileData.dpiLevel, 0u);
}

TEST_F(ProfileValueTest, NameLongerThanTheFieldIsCutAtACharacter)
{
    ProfileValue p;
    p.name = QString(200, QChar(0x00E9)); // 400 bytes of two-byte characters
    ASSERT_TRUE(p.saveToPath(path("long-name.pro")));
    const auto back = ProfileValue::initWithPath(path("long-name.pro"));
    ASSERT_NE(back, nullptr);
    // The field holds 255 bytes besides the terminator. Each character takes two, so 127 fit in
    // 254 bytes, and the last byte is left over rather than filled with half a character.
    EXPECT_EQ(back->name, QString(127, QChar(0x00E9)));
}

// A write that fails part-way (the file-size limit stops it after 1000 bytes) leaves the old
// file as it was and no temporary file beside it.
TEST_F(ProfileValueTest, FailedWriteLeavesThePreviousFileWhole)
{
    ProfileValue old;
    old.name = "Old";
    old.profileData = sampleProfile();
    ASSERT_TRUE(old.saveToPath(path("keep.pro")));
    const QByteArray before = readRaw("keep.pro");

    // The size limit cannot be raised again by an ordinary process, so it is set in a child, and
    // the parent's later tests write without it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal would end the process at the limit. Ignored, it lets the write
        // call fail with an error that saveToPath can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Less than the 5264 bytes of an image, so the write cannot complete.
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        ProfileValue replacement;
        replacement.name = "New";
        // _exit skips the destructors and exit handlers copied from the parent, so the child does
        // not run the test program's cleanup a second time. Code 3 stands for the expected failure
        // and 0 for a save that wrongly succeeded.
        _exit(replacement.saveToPath(path("keep.pro")) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failed write must report failure";
    EXPECT_EQ(readRaw("keep.pro"), before);
    EXPECT_EQ(QDir(home.root()).entryList(QDir::Files).size(), 1)
        << QDir(home.root()).entryList(QDir::Files).join(' ').toStdString();
}

} // namespace
