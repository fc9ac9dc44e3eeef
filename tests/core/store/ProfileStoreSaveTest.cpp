// Saving the store: any name survives a save and a reload exactly and stays inside the profile
// folder, and a save that stops at any point (a failing disk, a killed process) leaves every
// profile that was stored before it readable.
#include "ProfileFileName.h"
#include "StoreTestSupport.h"

#include <QFile>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace StoreTest;

namespace {

const QString kLongAscii = QString(300, QLatin1Char('L'));
const QString kLongUtf8 = QString(150, QChar(0x00E9)) + QStringLiteral("/end");

QStringList awkwardNames()
{
    return {QStringLiteral("a/b"),
            QStringLiteral("a%2Fb"),
            QStringLiteral(".."),
            QStringLiteral("."),
            QStringLiteral(".x"),
            QStringLiteral("../../escape"),
            QStringLiteral(""),
            kLongAscii,
            QString(299, QLatin1Char('L')) + QLatin1Char('M'),
            kLongUtf8,
            QString::fromUtf8("nul\0inside", 10),
            QStringLiteral("Plain"),
            QStringLiteral("plain")};
}

// What a reload must find: each profile's number with the name and record it had.
struct Snapshot {
    std::map<qint64, std::pair<QString, Ostrix_PROFILE>> byId;
};

Snapshot snapshotOf(const ProfieController &store)
{
    Snapshot s;
    for (const ProfileValuePtr &p : store.profileArr())
        s.byId[p->profileId] = {p->name, p->profileData};
    return s;
}

// A reload after an interrupted save: every profile stored before is there, as it was before or
// as the save meant to write it.
void expectNothingLost(const ProfieController &reloaded, const Snapshot &before, const Snapshot &intended,
                       const std::set<qint64> &deleted)
{
    for (const auto &[id, old] : before.byId) {
        if (deleted.count(id) != 0)
            continue;
        const auto meant = intended.byId.at(id);
        bool found = false;
        for (const ProfileValuePtr &p : reloaded.profileArr()) {
            const std::pair<QString, Ostrix_PROFILE> got{p->name, p->profileData};
            if (got == old || got == meant)
                found = true;
        }
        EXPECT_TRUE(found) << "profile " << id << " (" << old.first.left(20).toStdString() << ") lost";
    }
}

} // namespace

class ProfileStoreSaveTest : public StoreFixture {
protected:
    // Five stored profiles on disk, then changes in memory that every kind of file operation
    // serves: a changed record, a rename, a deletion, a new profile, a long name.
    void prepareChangedStore()
    {
        auto store = makeStore();
        const QString names[] = {QStringLiteral("Keep"), QStringLiteral("Change"), QStringLiteral("Rename"),
                                 QStringLiteral("Delete"), kLongAscii};
        for (std::uint32_t i = 0; i < 5; ++i)
            store->addProfileByName(names[i], nullptr)->profileData = recordWithMark(i + 1);
        ASSERT_TRUE(store->saveToSys());

        changed = makeStore();
        ASSERT_EQ(changed->getProfileCount(), 5);
        before = snapshotOf(*changed);
        changed->getProfileByName(QStringLiteral("Change"))->profileData = recordWithMark(20);
        changed->getProfileByName(QStringLiteral("Rename"))->name = QStringLiteral("Renamed/now");
        changed->getProfileByName(kLongAscii)->profileData = recordWithMark(50);
        auto gone = changed->getProfileByName(QStringLiteral("Delete"));
        deleted = {gone->profileId};
        changed->delProfile(gone.get());
        changed->addProfileByName(QStringLiteral(".new"), nullptr)->profileData = recordWithMark(60);
        intended = snapshotOf(*changed);
        // A leftover of an earlier interrupted atomic write.
        QFile junk(profileFolder() + QStringLiteral("/Keep.pro.~Ab12Cd"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<ProfieController> changed;
    Snapshot before;
    Snapshot intended;
    std::set<qint64> deleted;
};

TEST_F(ProfileStoreSaveTest, AwkwardNamesSurviveASaveAndAReloadExactly)
{
    auto store = makeStore();
    std::uint32_t mark = 1;
    for (const QString &name : awkwardNames())
        store->addProfileByName(name, nullptr)->profileData = recordWithMark(mark++);
    ASSERT_TRUE(store->saveToSys());
    EXPECT_EQ(filesIn(profileFolder()).size(), size_t(awkwardNames().size()));

    auto reloaded = makeStore();
    ASSERT_EQ(reloaded->getProfileCount(), awkwardNames().size());
    mark = 1;
    for (const QString &name : awkwardNames()) {
        auto p = reloaded->getProfileByName(name);
        ASSERT_NE(p, nullptr) << name.left(40).toStdString();
        EXPECT_EQ(p->name, name);
        EXPECT_EQ(p->profileData, recordWithMark(mark++));
    }

    // Nothing was written anywhere but the profile folder and the preferences.
    const QString root = home->root();
    for (const QString &file : allFilesUnder(root))
        EXPECT_TRUE(file.startsWith(QDir(root).relativeFilePath(profileFolder()) + QLatin1Char('/'))
                    || file.startsWith(QStringLiteral("config/")))
            << file.toStdString();

    // A second save of the reloaded store changes nothing.
    ASSERT_TRUE(reloaded->saveToSys());
    EXPECT_EQ(namesOf(*makeStore()), namesOf(*store));
}

TEST_F(ProfileStoreSaveTest, FilesForLongNamesStayValidProfileFilesForOtherReaders)
{
    auto store = makeStore();
    store->addProfileByName(kLongUtf8, nullptr);
    ASSERT_TRUE(store->saveToSys());
    const QString path = profileFolder() + QLatin1Char('/') + ProfileFileName::fileNameForProfileName(kLongUtf8);
    // A reader that knows only the record gets the name cut at a character boundary.
    auto plain = ProfileValue::initWithPath(path);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(kLongUtf8.startsWith(plain->name));
    EXPECT_EQ(plain->name.size(), 127);

    // Rewritten by such a reader, the stale trailer is gone with the old file.
    plain->name = QStringLiteral("Short");
    ASSERT_TRUE(plain->saveToPath(path));
    EXPECT_EQ(namesOf(*makeStore()), (std::set<QString>{"Short"}));
}

TEST_F(ProfileStoreSaveTest, ACompletedSaveLeavesExactlyTheStoredProfiles)
{
    prepareChangedStore();
    ASSERT_TRUE(changed->saveToSys());
    std::set<QString> expected;
    for (const auto &[id, profile] : intended.byId)
        expected.insert(ProfileFileName::fileNameForProfileName(profile.first));
    EXPECT_EQ(filesIn(profileFolder()), expected);
    auto reloaded = makeStore();
    const Snapshot after = snapshotOf(*reloaded);
    EXPECT_EQ(after.byId, intended.byId);
}

// The disk stops taking changes after `k` operations, for every k: what a crash at that point
// leaves behind. Then a save that works puts everything right.
TEST_F(ProfileStoreSaveTest, ASaveThatStopsAtAnyPointLosesNoProfile)
{
    for (int k = 0;; ++k) {
        SCOPED_TRACE(k);
        TearDown();
        SetUp();
        prepareChangedStore();
        int operations = 0;
        changed->setFileWriter([&](const QString &path, const QByteArray &bytes, QString *error) {
            if (operations++ >= k) {
                *error = QStringLiteral("No space left on device");
                return false;
            }
            return ZqAction::writeAtomically(path, bytes, error);
        });
        changed->setFileRemover([&](const QString &path) {
            return operations++ >= k ? false : QFile::remove(path);
        });
        const bool complete = changed->saveToSys();
        expectNothingLost(*makeStore(), before, intended, deleted);

        changed->setFileWriter([](const QString &path, const QByteArray &bytes, QString *error) {
            return ZqAction::writeAtomically(path, bytes, error);
        });
        changed->setFileRemover([](const QString &path) { return QFile::remove(path); });
        ASSERT_TRUE(changed->saveToSys());
        EXPECT_EQ(snapshotOf(*makeStore()).byId, intended.byId);
        if (complete)
            break; // k passed the last operation
        ASSERT_LT(k, 50);
    }
}

TEST_F(ProfileStoreSaveTest, AFailedWriteKeepsThatProfilesPreviousFileAndSaysSo)
{
    prepareChangedStore();
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { messages << message; });
    changed->setFileWriter([](const QString &path, const QByteArray &bytes, QString *error) {
        if (path.contains(QStringLiteral("Renamed"))) {
            *error = QStringLiteral("Input/output error");
            return false;
        }
        return ZqAction::writeAtomically(path, bytes, error);
    });
    EXPECT_FALSE(changed->saveToSys());
    qInstallMessageHandler(previous);

    // The renamed profile's old file stays; the other changes went through.
    EXPECT_TRUE(filesIn(profileFolder()).count(QStringLiteral("Rename.pro")));
    auto reloaded = makeStore();
    auto old = reloaded->getProfileByName(QStringLiteral("Rename"));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->profileData, recordWithMark(3));
    EXPECT_EQ(reloaded->getProfileByName(QStringLiteral("Change"))->profileData, recordWithMark(20));
    EXPECT_EQ(reloaded->getProfileByName(QStringLiteral("Delete")), nullptr);
    EXPECT_NE(reloaded->getProfileByName(QStringLiteral(".new")), nullptr);
    EXPECT_FALSE(filesIn(profileFolder()).count(QStringLiteral("Keep.pro.~Ab12Cd")));

    const QString log = messages.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("Renamed/now"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Input/output error"))) << log.toStdString();
}

// A real process killed before each file operation of its save, and once after the last.
TEST_F(ProfileStoreSaveTest, AProcessKilledDuringASaveLosesNoProfile)
{
    for (int k = 0;; ++k) {
        SCOPED_TRACE(k);
        TearDown();
        SetUp();
        prepareChangedStore();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int operations = 0;
            auto killAt = [&]() {
                if (operations++ == k)
                    ::kill(::getpid(), SIGKILL);
            };
            changed->setFileWriter([&](const QString &path, const QByteArray &bytes, QString *error) {
                killAt();
                return ZqAction::writeAtomically(path, bytes, error);
            });
            changed->setFileRemover([&](const QString &path) {
                killAt();
                return QFile::remove(path);
            });
            changed->saveToSys();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        expectNothingLost(*makeStore(), before, intended, deleted);
        if (WIFEXITED(status)) {
            EXPECT_EQ(snapshotOf(*makeStore()).byId, intended.byId);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_LT(k, 50);
    }
}

TEST_F(ProfileStoreSaveTest, ALinkPlantedInTheFolderDoesNotCarryAWriteOutside)
{
    auto store = makeStore();
    const QString outside = home->root() + QStringLiteral("/victim");
    {
        QFile victim(outside);
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("keep me");
    }
    ASSERT_TRUE(QFile::link(outside, profileFolder() + QStringLiteral("/Linked.pro")));
    store->addProfileByName(QStringLiteral("Linked"), nullptr);
    ASSERT_TRUE(store->saveToSys());
    QFile victim(outside);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("keep me"));
    // The link is the user's: it stays, and the profile goes to the next free name.
    EXPECT_TRUE(QFileInfo(profileFolder() + QStringLiteral("/Linked.pro")).isSymLink());
    EXPECT_EQ(namesOf(*makeStore()), (std::set<QString>{"Linked_1"}));
}
