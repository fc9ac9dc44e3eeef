// What the store does with the rest of the profile folder: files it cannot read, files that are
// no profiles of its own, folders and links are left byte for byte; no page is lost to a taken
// name; profile numbers stay in the range every reader accepts.
#include "ProfileIdRange.h"
#include "StoreTestSupport.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <map>

using namespace StoreTest;

namespace {

// A file that cannot be opened gives a marker text instead of a test failure, so a lost or locked
// file shows up as a difference wherever the result is compared.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Replaces whatever the file held. A failed ASSERT leaves only this helper, so the calling test
// still runs on. The data reaches the disk when `file` is destroyed at the end of the function.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Every entry under the folder (links not followed) with its bytes; folders as "<folder>".
std::map<QString, QByteArray> treeOf(const QString &folder)
{
    std::map<QString, QByteArray> tree;
    // Without Hidden, ".hidden" would be missing from the listing; System adds links whose target
    // is gone.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Relative keys such as "Folder.pro/inner/data.pro" let a test name entries without the
        // temporary path.
        const QString key = QDir(folder).relativeFilePath(path);
        // The link check has to come first: isDir() and reading both follow a link, so a link
        // replaced by a copy of its target would look unchanged.
        if (info.isSymLink())
            tree[key] = "<link to " + info.symLinkTarget().toUtf8() + ">";
        else if (info.isDir())
            tree[key] = "<folder>";
        else
            tree[key] = bytesOf(path);
    }
    return tree;
}

// Runs `body` in a child process that, even as root, is held to the files' modes (no
// CAP_DAC_OVERRIDE / CAP_DAC_READ_SEARCH); its exit code, 0 meaning every check passed.
int runHeldToFileModes(const std::function<int()> &body)
{
    // The child works on a copy of this process's memory, so what `body` changes in captured
    // variables is lost; only files and the exit code reach the parent. It leaves through _exit,
    // which skips static destructors and exit handlers, so the child neither continues the test
    // run nor cleans up the home that the parent still needs.
    const pid_t child = fork();
    if (child == 0) {
        // Version 3 of the capability interface splits the sets over two 32-bit words, hence the
        // array of two. Pid 0 means the calling thread.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (syscall(SYS_capget, &header, data) == 0) {
            // The word is cap / 32 and the bit cap % 32: CAP_DAC_OVERRIDE is 1, so bit 1 of
            // data[0] is cleared. Dropping a capability from the effective set is enough for the
            // kernel to apply the file modes.
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                data[cap / 32].effective &= ~(1u << (cap % 32));
            // 90 lies outside the codes the body returns here, so a failed setup can be told from
            // a failed check.
            if (syscall(SYS_capset, &header, data) != 0)
                ::_exit(90);
        }
        ::_exit(body());
    }
    int status = 0;
    // The order matters: waitpid with a negative pid would wait for some other child, and
    // WEXITSTATUS means something only after a normal exit. A child ended by a signal gives -1, so
    // a crash in `body` does not pass as 0.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Qt takes a plain function pointer as message handler, so the lambda cannot capture the object
// and reaches its list through this pointer.
QStringList *capturedMessages = nullptr;

// Collects Qt messages for as long as the object lives. Only one may exist at a time, because all
// instances would share the one pointer above.
class CapturedLog {
public:
    CapturedLog()
    {
        // The pointer is set before the handler goes in, and the destructor undoes both in reverse
        // order; otherwise a message in between would be written through a null pointer.
        capturedMessages = &messages;
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { *capturedMessages << message; });
    }
    ~CapturedLog()
    {
        qInstallMessageHandler(m_previous);
        capturedMessages = nullptr;
    }
    // Counts the messages that contain the text, not how often it occurs; upper and lower case
    // differ.
    int count(const QString &text) const { return int(messages.filter(text).size()); }
    QStringList messages;

private:
    QtMessageHandler m_previous;
};

} // namespace

class ProfileStoreFolderTest : public StoreFixture {};

// Two profiles are saved, one file loses all its permission bits, and a child process then loads,
// reloads, saves and clears the store. The parent afterwards judges only what is left on disk.
TEST_F(ProfileStoreFolderTest, AnUnreadableProfileFileIsNotLoadedReportedOnceAndNeverTouched)
{
    {
        auto store = makeStore();
        store->addProfileByName(QStringLiteral("Locked"), nullptr)->profileData = recordWithMark(4);
        store->addProfileByName(QStringLiteral("Open"), nullptr)->profileData = recordWithMark(5);
        ASSERT_TRUE(store->saveToSys());
    }
    const QString locked = profileFolder() + QStringLiteral("/Locked.pro");
    // Taken while the file can still be read; it is the reference for the comparison after the
    // child has run.
    const QByteArray lockedBytes = bytesOf(locked);
    // An empty permission set is mode 0000, so even the owner cannot open the file.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));

    const int result = runHeldToFileModes([&] {
        // Installed before the store is built, so a report made during the first load is counted
        // too. With the two refreshes below, one message in total is allowed.
        CapturedLog log;
        auto store = makeStore();
        if (store->getProfileCount() != 1 || !store->getProfileByName(QStringLiteral("Open")))
            return 1; // loaded as an (empty) profile
        store->refreshProfile();
        store->refreshProfile();
        if (log.count(QStringLiteral("Locked.pro")) != 1)
            return 2; // not reported, or reported at every reload
        // A new page under the same name neither replaces the file nor loses itself.
        store->addProfileByName(QStringLiteral("Locked"), nullptr)->profileData = recordWithMark(6);
        // With "Open" deleted, the new page is the only profile left in memory, so the save and
        // the clearing that follow act on it alone.
        store->delProfile(store->getProfileByName(QStringLiteral("Open")).get());
        if (!store->saveToSys() || !store->clearAllProfile())
            return 3;
        return 0;
    });
    // A value of 1 to 3 names the check in the child that failed, 90 the capability setup, and -1
    // a child that did not exit normally.
    EXPECT_EQ(result, 0);

    // stat needs no read permission on the file itself, so the mode can be checked before it is
    // changed back. A file written anew in its place would normally show other bits than 0.
    struct stat mode {};
    ASSERT_EQ(::stat(QFile::encodeName(locked).constData(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 07777, 0u);
    // Needed before reading: without root rights bytesOf would return its marker instead of the
    // content.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(bytesOf(locked), lockedBytes);
    // The page went to "Locked_1"; clearAllProfile removed only it.
    EXPECT_EQ(filesIn(profileFolder()), (std::set<QString>{"Locked.pro"}));

    // Readable again, it is a profile as before.
    auto store = makeStore();
    ASSERT_NE(store->getProfileByName(QStringLiteral("Locked")), nullptr);
    EXPECT_EQ(store->getProfileByName(QStringLiteral("Locked"))->profileData, recordWithMark(4));
}

// The folder is filled with entries that resemble profiles in different ways, then goes through a
// deletion, two name clashes, two saves and a clearing. Each foreign entry is compared with a
// snapshot taken beforehand.
TEST_F(ProfileStoreFolderTest, FilesThatAreNotTheStoresOwnSurviveEverySave)
{
    auto first = makeStore();
    first->addProfileByName(QStringLiteral("Keep"), nullptr)->profileData = recordWithMark(1);
    first->addProfileByName(QStringLiteral("Drop"), nullptr)->profileData = recordWithMark(2);
    first->addProfileByName(QStringLiteral("Twin"), nullptr)->profileData = recordWithMark(3);
    ASSERT_TRUE(first->saveToSys());

    const QString folder = profileFolder();
    writeBytes(folder + "/README.txt", "notes\n");
    writeBytes(folder + "/.hidden", "dot file");
    // Valid profile content under another ending: the content alone must not make the file the
    // store's.
    writeBytes(folder + "/Keep.pro.bak", bytesOf(folder + "/Keep.pro"));
    writeBytes(folder + "/backup~", "x");
    // A second file with a taken profile name (listed after the first): skipped at the load,
    // so it is not the store's.
    writeBytes(folder + "/Twin~copy.pro", bytesOf(folder + "/Twin.pro"));
    // A folder named like a profile file, with something inside.
    ASSERT_TRUE(QDir().mkpath(folder + "/Folder.pro/inner"));
    writeBytes(folder + "/Folder.pro/inner/data.pro", bytesOf(folder + "/Keep.pro"));
    // A link to a file outside, named like a profile file.
    const QByteArray outsideBytes = bytesOf(folder + "/Keep.pro");
    writeBytes(home->root() + "/outside.pro", outsideBytes);
    ASSERT_TRUE(QFile::link(home->root() + "/outside.pro", folder + "/Linked.pro"));

    // The snapshot leaves out the three files the store wrote itself, since those may be rewritten
    // or removed.
    std::map<QString, QByteArray> foreign = treeOf(folder);
    for (const char *own : {"Keep.pro", "Drop.pro", "Twin.pro"})
        foreign.erase(QString::fromLatin1(own));

    auto store = makeStore();
    EXPECT_EQ(namesOf(*store), (std::set<QString>{"Keep", "Drop", "Twin"}));
    store->delProfile(store->getProfileByName(QStringLiteral("Drop")).get());
    // Named like the folder and like the link: neither is replaced, the profiles are renamed.
    store->addProfileByName(QStringLiteral("Folder"), nullptr)->profileData = recordWithMark(7);
    store->addProfileByName(QStringLiteral("Linked"), nullptr)->profileData = recordWithMark(8);
    // Saved twice because the second save starts from a folder that already holds the renamed
    // files, and it too must leave the foreign entries alone.
    ASSERT_TRUE(store->saveToSys());
    ASSERT_TRUE(store->saveToSys());

    std::map<QString, QByteArray> after = treeOf(folder);
    for (const auto &[path, bytes] : foreign) {
        // The ASSERT guards the next line, where at() would throw for a missing path.
        ASSERT_TRUE(after.count(path)) << path.toStdString() << " was removed";
        EXPECT_EQ(after.at(path), bytes) << path.toStdString() << " was changed";
    }
    EXPECT_FALSE(after.count("Drop.pro")) << "the dropped profile's own file stays";
    // Checked separately, since treeOf records only where a link points: a write through
    // "Linked.pro" would leave its entry unchanged.
    EXPECT_EQ(bytesOf(home->root() + "/outside.pro"), outsideBytes);

    auto reloaded = makeStore();
    EXPECT_EQ(namesOf(*reloaded), (std::set<QString>{"Keep", "Twin", "Folder_1", "Linked_1"}));
    EXPECT_EQ(reloaded->getProfileByName(QStringLiteral("Folder_1"))->profileData, recordWithMark(7));

    // Emptying the store's part of the folder leaves the rest too.
    ASSERT_TRUE(reloaded->clearAllProfile());
    after = treeOf(folder);
    for (const char *own : {"Keep.pro", "Twin.pro", "Folder_1.pro", "Linked_1.pro"})
        EXPECT_FALSE(after.count(QString::fromLatin1(own))) << own;
    // A missing entry is compared as "<gone>", so one loss is reported and the loop still checks
    // the others.
    for (const auto &[path, bytes] : foreign)
        EXPECT_EQ(after.count(path) ? after.at(path) : QByteArray("<gone>"), bytes) << path.toStdString();
}

TEST_F(ProfileStoreFolderTest, ALinkedProfileFolderIsUsedAndItsOtherFilesSurvive)
{
    // The profile folder is a link to a folder elsewhere that holds other things too.
    const QString elsewhere = home->root() + "/synced";
    ASSERT_TRUE(QDir().mkpath(elsewhere + "/photos"));
    writeBytes(elsewhere + "/photos/cat.jpg", "jpeg");
    writeBytes(elsewhere + "/notes.txt", "mine");
    // A readable profile file not written by this store still counts as a profile, so deleting it
    // below must remove the file.
    writeProfileFile(elsewhere + "/Outside.pro", 5, QStringLiteral("Outside"), 3);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profileFolder()).absolutePath()));
    // QFile::link does not replace an existing entry, so the path must be free; its parent was
    // created just before.
    QDir(profileFolder()).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere, profileFolder()));

    auto store = makeStore();
    EXPECT_EQ(namesOf(*store), (std::set<QString>{"Outside"}));
    store->delProfile(store->getProfileByName(QStringLiteral("Outside")).get());
    store->addProfileByName(QStringLiteral("New"), nullptr);
    ASSERT_TRUE(store->saveToSys());

    EXPECT_TRUE(QFileInfo(profileFolder()).isSymLink()) << "the link was replaced";
    EXPECT_EQ(bytesOf(elsewhere + "/photos/cat.jpg"), "jpeg");
    EXPECT_EQ(bytesOf(elsewhere + "/notes.txt"), "mine");
    // filesIn lists no folders, which is why "photos" does not appear and is checked through its
    // file instead.
    EXPECT_EQ(filesIn(elsewhere), (std::set<QString>{"notes.txt", "New.pro"}));
    EXPECT_EQ(namesOf(*makeStore()), (std::set<QString>{"New"}));
}

TEST_F(ProfileStoreFolderTest, APageStoredUnderATakenNameIsKeptUnderTheNextFreeName)
{
    auto store = makeStore();
    auto taken = store->addProfileByName(QStringLiteral("Taken"), nullptr);
    taken->profileData = recordWithMark(1);
    auto other = store->addProfileByName(QStringLiteral("Other"), nullptr);
    other->profileData = recordWithMark(2);
    // Occupies the first suffix as well, so the search for a free name has to go past "_1".
    store->addProfileByName(QStringLiteral("Taken_1"), nullptr)->profileData = recordWithMark(3);
    ASSERT_TRUE(store->saveToSys());

    // An unbound slot stored under a name another profile has.
    store->setCurrFWProfileIndex(2);
    store->setCurrFWProfileName(QStringLiteral("Taken"));
    selProfile = recordWithMark(9);
    store->saveCurrFWProfileToList();
    // "Taken" and "Taken_1" are in use, so the page gets "Taken_2". The current name must follow,
    // or it would point at another profile.
    EXPECT_EQ(store->currFWProfileName(), QStringLiteral("Taken_2"));
    const qint64 page = store->fwProfileID[2];

    // A bound slot renamed to a taken name.
    store->setCurrFWProfileIndex(3);
    // The id comes first, then the slot: slot 3 now holds "Other", so the save below renames a
    // stored profile instead of adding one.
    store->setFwProfileId(other->profileId, 3);
    store->setSelectById(other->profileId);
    store->setCurrFWProfileName(QStringLiteral("Taken"));
    selProfile = recordWithMark(10);
    store->saveCurrFWProfileToList();

    // No saveToSys stands between the slot saves and this reload, so the pages must already be on
    // disk.
    auto reloaded = makeStore();
    // Three saved profiles plus the page of slot 2. "Other" keeps its number and becomes
    // "Taken_3", as "_1" and "_2" are now in use.
    ASSERT_EQ(reloaded->getProfileCount(), 4);
    EXPECT_EQ(reloaded->getProfileByName(QStringLiteral("Taken"))->profileData, recordWithMark(1));
    EXPECT_EQ(reloaded->getProfileByName(QStringLiteral("Taken_1"))->profileData, recordWithMark(3));
    ASSERT_NE(reloaded->getProValueByProid(page), nullptr);
    EXPECT_EQ(reloaded->getProValueByProid(page)->name, QStringLiteral("Taken_2"));
    EXPECT_EQ(reloaded->getProValueByProid(page)->profileData, recordWithMark(9));
    EXPECT_EQ(reloaded->fwProfileID[2], page);
    ASSERT_NE(reloaded->getProValueByProid(other->profileId), nullptr);
    EXPECT_EQ(reloaded->getProValueByProid(other->profileId)->name, QStringLiteral("Taken_3"));
    EXPECT_EQ(reloaded->getProValueByProid(other->profileId)->profileData, recordWithMark(10));
}

// The store accepts the same name twice in memory; the files must be told apart when written. The
// profile added first keeps "Dup", the second becomes "Dup_1", for an export as for a normal save.
TEST_F(ProfileStoreFolderTest, TwoProfilesOfOneNameAreBothWrittenByEverySave)
{
    auto store = makeStore();
    store->addProfileByName(QStringLiteral("Dup"), nullptr)->profileData = recordWithMark(1);
    store->addProfileByName(QStringLiteral("Dup"), nullptr)->profileData = recordWithMark(2);
    const QString exportFolder = home->root() + "/export";
    ASSERT_TRUE(QDir().mkpath(exportFolder));
    ASSERT_TRUE(store->saveToPath(exportFolder));
    ASSERT_TRUE(store->saveToSys());
    EXPECT_EQ(filesIn(exportFolder), (std::set<QString>{"Dup.pro", "Dup_1.pro"}));
    EXPECT_EQ(filesIn(profileFolder()), filesIn(exportFolder));
    auto reloaded = makeStore();
    EXPECT_EQ(reloaded->getProfileByName(QStringLiteral("Dup"))->profileData, recordWithMark(1));
    EXPECT_EQ(reloaded->getProfileByName(QStringLiteral("Dup_1"))->profileData, recordWithMark(2));
}

TEST_F(ProfileStoreFolderTest, ProfileNumbersStayInTheRangeEveryReaderAccepts)
{
    constexpr qint64 kTop = ProfileIdRange::kMax;
    struct Case {
        qint64 inFile;
        bool kept;
    };
    // Both ends of the accepted range, the first value above it, and the 64-bit extremes, where
    // careless arithmetic would overflow. The files are P1 to P6 in this order, so P5 holds kTop.
    const Case cases[] = {{-1, false},
                          {std::numeric_limits<qint64>::max(), false},
                          {std::numeric_limits<qint64>::min(), false},
                          {kTop + 1, false},
                          {kTop, true},
                          {0, true}};
    ASSERT_TRUE(QDir().mkpath(profileFolder()));
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        writeProfileFile(profileFolder() + QStringLiteral("/P%1.pro").arg(n), c.inFile, QStringLiteral("P%1").arg(n));
    }

    // A slot map with numbers no profile can have.
    OstrixPreferences preferences;
    // Set before the store is built, so that it meets these numbers when it starts.
    preferences.setSlotProfileId(1, -1);
    preferences.setSlotProfileId(2, std::numeric_limits<qint64>::max());
    preferences.setSlotProfileId(3, -7);

    auto store = makeStore();
    // A bad number does not cost the profile: all six load, and the four out of range get new
    // numbers.
    ASSERT_EQ(store->getProfileCount(), 6);
    std::set<qint64> ids;
    n = 0;
    for (const Case &c : cases) {
        auto p = store->getProfileByName(QStringLiteral("P%1").arg(++n));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(ProfileIdRange::contains(p->profileId)) << p->profileId;
        if (c.kept) {
            EXPECT_EQ(p->profileId, c.inFile);
        }
        ids.insert(p->profileId);
    }
    // Replacement numbers must also avoid 0 and kTop, which P6 and P5 keep.
    EXPECT_EQ(ids.size(), 6u) << "numbers collide";
    for (qint64 bound : store->fwProfileID)
        EXPECT_EQ(bound, ProfileIdRange::kNone);
    // The setter follows the same rule as loading: a number out of range leaves the slot unbound.
    store->setFwProfileId(std::numeric_limits<qint64>::min(), 4);
    EXPECT_EQ(store->fwProfileID[4], ProfileIdRange::kNone);

    // With the top of the range in use, new numbers and colliding imports still fit.
    const qint64 next = store->getNewProfileId();
    // Highest number plus one would be kTop + 1 here, so a free number has to be found lower down.
    EXPECT_TRUE(ProfileIdRange::contains(next) && !store->getProValueByProid(next)) << next;
    const QString import = home->root() + "/import.pro";
    // Collides with P5 on purpose: the import must be added under another number within the range.
    writeProfileFile(import, kTop, QStringLiteral("Imported"));
    ASSERT_EQ(store->addByPath(import, true), ProfieController::kAdded);
    const qint64 imported = store->getProfileByName(QStringLiteral("Imported"))->profileId;
    EXPECT_TRUE(ProfileIdRange::contains(imported) && imported != kTop) << imported;
}
