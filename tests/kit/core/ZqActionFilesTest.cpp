// First-run copy of a shipped resource, folder creation and the bounded whole-file read.
#include "TempHome.h"
#include "ZqActionFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so comparing two
// results of this helper proves nothing unless one of them is also checked against known bytes.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The QFile is closed and flushed by its destructor on return, so the bytes are on disk before
    // the caller's next step. A failed ASSERT leaves this helper only, not the test that called
    // it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ZqActionFiles, MissingResourceFileIsInstalledWritableIntoANewFolder)
{
    OstrixTest::TempHome home;
    // The test does not create this nested folder itself, so the call has to make it before it can
    // write the file.
    const QString folder = home.dataHome() + QStringLiteral("/com.brafo.OstrixOption/sub");
    const QString target = folder + QStringLiteral("/KitDefault.txt");

    ASSERT_TRUE(ZqAction::checkAddCopyFileFromResourceWithPath(folder, QStringLiteral("KitDefault.txt")));
    EXPECT_EQ(contentsOf(target), contentsOf(QStringLiteral(":/ostrix/KitDefault.txt")));
    // The literal is needed beside the comparison above: if both the copy and the resource failed
    // to open, two empty arrays would still compare equal.
    EXPECT_EQ(contentsOf(target), QByteArray("shipped default\nsecond line\n"));

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // Files in the Qt resource system are read-only, and a copy that kept their permissions could
    // not be edited by its owner. The mask 0777 drops the file type bits that st_mode also
    // carries.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("KitDefault.txt")});
}

TEST(ZqActionFiles, ExistingFileIsNeverReplaced)
{
    OstrixTest::TempHome home;
    const QString folder = home.dataHome();
    const QString target = folder + QStringLiteral("/KitDefault.txt");
    writeFile(target, "edited by the user");

    // True means that the file is in place, not that a copy was made: here nothing is written and
    // the result is still true.
    EXPECT_TRUE(ZqAction::checkAddCopyFileFromResourceWithPath(folder, QStringLiteral("KitDefault.txt")));
    EXPECT_EQ(contentsOf(target), QByteArray("edited by the user"));

    // Deleting the copy brings the shipped one back.
    ASSERT_TRUE(QFile::remove(target));
    EXPECT_TRUE(ZqAction::checkAddCopyFileFromResourceWithPath(folder, QStringLiteral("KitDefault.txt")));
    EXPECT_EQ(contentsOf(target), QByteArray("shipped default\nsecond line\n"));
}

TEST(ZqActionFiles, ResourceCopyRefusals)
{
    OstrixTest::TempHome home;
    const QString folder = home.dataHome();

    EXPECT_FALSE(ZqAction::checkAddCopyFileFromResourceWithPath(folder, QStringLiteral("NotShipped.xml")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/NotShipped.xml")));

    // The first name ends in a file that is shipped, so its refusal has to come from the step out
    // of the folder. The null name stands for a caller that has no file name at all.
    for (const QString &name : {QStringLiteral("../KitDefault.txt"), QStringLiteral(".."), QString()})
        EXPECT_FALSE(ZqAction::checkAddCopyFileFromResourceWithPath(folder, name)) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.root() + QStringLiteral("/KitDefault.txt")));

    // A folder in the file's place is reported, not treated as the file.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/KitDefault.txt")));
    EXPECT_FALSE(ZqAction::checkAddCopyFileFromResourceWithPath(folder, QStringLiteral("KitDefault.txt")));
}

TEST(ZqActionFiles, FolderCreation)
{
    OstrixTest::TempHome home;
    const QString nested = home.root() + QStringLiteral("/a/b/c");
    EXPECT_TRUE(ZqAction::creatDirectoryPro(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_TRUE(ZqAction::creatDirectoryPro(nested)); // already there

    const QString file = home.root() + QStringLiteral("/plain");
    writeFile(file, "x");
    EXPECT_FALSE(ZqAction::creatDirectoryPro(file));
    // A plain file cannot have entries below it, so creation fails here, just as it does when the
    // file itself has the requested name.
    EXPECT_FALSE(ZqAction::creatDirectoryPro(file + QStringLiteral("/below")));
    EXPECT_FALSE(ZqAction::creatDirectoryPro(QString()));
}

TEST(ZqActionFiles, BoundedReadTakesOnlyRegularFilesWithinTheLimit)
{
    OstrixTest::TempHome home;
    const QString path = home.root() + QStringLiteral("/ten");
    writeFile(path, "0123456789");

    // The limit is inclusive: ten bytes pass with a limit of 10. With 9 the read is refused as a
    // whole instead of returning the first nine bytes.
    EXPECT_EQ(ZqAction::readFileContents(path, 10), QByteArray("0123456789"));
    EXPECT_FALSE(ZqAction::readFileContents(path, 9).has_value());
    EXPECT_FALSE(ZqAction::readFileContents(home.root()).has_value());
    EXPECT_FALSE(ZqAction::readFileContents(home.root() + QStringLiteral("/none")).has_value());
    // This device never reaches an end of file and reports a size of 0, so a check of the reported
    // size alone would let it through.
    EXPECT_FALSE(ZqAction::readFileContents(QStringLiteral("/dev/zero")).has_value());

    // A FIFO would block the reader forever.
    const QString fifo = home.root() + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ZqAction::readFileContents(fifo).has_value());

    const QString empty = home.root() + QStringLiteral("/empty");
    writeFile(empty, "");
    // An empty file is a success: the optional holds an empty array. A refusal holds no value and
    // would not compare equal to QByteArray().
    EXPECT_EQ(ZqAction::readFileContents(empty), QByteArray());
}

} // namespace
