// The store's lookups, numbering, naming, imports, defaults, slot map and current profile.
#include "ProfileMenuData.h"
#include "StoreTestSupport.h"

#include <QFile>
#include <QSettings>

using namespace StoreTest;

using ProfieControllerTest = StoreFixture;

// Building a store is enough to create the folders; no save is needed. The new profile folder is
// empty, so the count is 0.
TEST_F(ProfieControllerTest, CreatesTheSupportAndProfileFoldersInXdgDataHome)
{
    auto store = makeStore();
    EXPECT_EQ(sysPath, home->dataHome() + QStringLiteral("/com.brafo.OstrixOption"));
    EXPECT_EQ(store->sysProPath(), profileFolder());
    EXPECT_TRUE(QFileInfo(profileFolder()).isDir());
    EXPECT_EQ(store->getProfileCount(), 0);
}

TEST_F(ProfieControllerTest, NewNumbersAndNames)
{
    auto store = makeStore();
    // Numbering starts at 1 in an empty store, for both the number and the name.
    EXPECT_EQ(store->getNewProfileId(), 1);
    EXPECT_EQ(store->getNewProfileName(), QStringLiteral("NewPF_1"));

    store->addProfileByName(QStringLiteral("NewPF_1"), nullptr);
    auto third = store->addProfileByName(QStringLiteral("NewPF_3"), nullptr);
    // Changes the stored profile itself through the shared pointer, so 40 becomes the highest
    // number in use and the next new one is 41.
    third->profileId = 40;
    // The lowest free suffix wins: 1 and 3 are taken, which leaves 2. Numbers behave differently
    // and continue after the highest.
    EXPECT_EQ(store->getNewProfileName(), QStringLiteral("NewPF_2"));
    EXPECT_EQ(store->getNewProfileId(), 41);
    EXPECT_EQ(store->getNewProfileNameByData(*third), QStringLiteral("NewPF_3_1"));
    // Asking for a name reserves nothing, so NewPF_2 is still free when addProfile takes it.
    EXPECT_EQ(store->addProfile()->name, QStringLiteral("NewPF_2"));
}

TEST_F(ProfieControllerTest, LookupsAndChecksCompareExactly)
{
    auto store = makeStore();
    auto upper = store->addProfileByName(QStringLiteral("Game"), nullptr);
    auto lower = store->addProfileByName(QStringLiteral("game"), nullptr);
    EXPECT_EQ(store->getProfileByName(QStringLiteral("Game")), upper);
    EXPECT_EQ(store->getProfileByName(QStringLiteral("game")), lower);
    EXPECT_EQ(store->getProfileByName(QStringLiteral("GAME")), nullptr);
    EXPECT_EQ(store->getProValueByProid(lower->profileId), lower);
    EXPECT_EQ(store->getProValueByProid(99), nullptr);

    EXPECT_FALSE(store->checkProfileName(QStringLiteral("Game"), nullptr));
    // The second argument names the profile being edited, which is left out of the comparison.
    // Without it a profile could not be saved under its unchanged name or number.
    EXPECT_TRUE(store->checkProfileName(QStringLiteral("Game"), upper.get())); // its own name
    EXPECT_TRUE(store->checkProfileName(QStringLiteral("Other"), nullptr));
    EXPECT_FALSE(store->checkProfileId(upper->profileId, lower.get()));
    EXPECT_TRUE(store->checkProfileId(upper->profileId, upper.get()));

    // Both survive the folder, as two files.
    ASSERT_TRUE(store->saveToSys());
    // Needs a case-sensitive file system; elsewhere the two names would end up in one file.
    EXPECT_EQ(filesIn(profileFolder()), (std::set<QString>{"Game.pro", "game.pro"}));
    EXPECT_EQ(namesOf(*makeStore()), (std::set<QString>{"Game", "game"}));
}

TEST_F(ProfieControllerTest, ImportResults)
{
    auto store = makeStore();
    const QString outside = home->root() + QStringLiteral("/import");
    QDir().mkpath(outside);
    // The file carries number 1, the name Shooter and a record marked 7, by which the imported
    // copies are recognised below.
    writeProfileFile(outside + QStringLiteral("/a.pro"), 1, QStringLiteral("Shooter"), 7);

    EXPECT_EQ(store->addByPath(outside + QStringLiteral("/missing.pro")), ProfieController::kNoFile);
    // A path that exists but is a folder gives the same result as a missing one.
    EXPECT_EQ(store->addByPath(outside), ProfieController::kNoFile); // a folder
    EXPECT_EQ(store->addByPath(outside + QStringLiteral("/a.pro")), ProfieController::kAdded);
    EXPECT_EQ(store->addByPath(outside + QStringLiteral("/a.pro")), ProfieController::kNameTaken);
    // The refused import has left the list as it was: still one profile.
    EXPECT_EQ(store->getProfileCount(), 1);

    // With the flag set a clash is renamed by "%@_%d" and a taken number replaced.
    EXPECT_EQ(store->addByPath(outside + QStringLiteral("/a.pro"), true), ProfieController::kAdded);
    auto copy = store->getProfileByName(QStringLiteral("Shooter_1"));
    ASSERT_NE(copy, nullptr);
    // Number 1 belongs to the first import, so the copy gets 2. Only name and number are replaced;
    // the record with mark 7 is kept.
    EXPECT_EQ(copy->profileId, 2);
    EXPECT_EQ(copy->profileData, recordWithMark(7));
    // Occupies the next suffix, so the following import has to step over _1 and _2 and ends at
    // Shooter_3.
    store->addProfileByName(QStringLiteral("Shooter_2"), nullptr);
    EXPECT_EQ(store->addByPath(outside + QStringLiteral("/a.pro"), true), ProfieController::kAdded);
    EXPECT_NE(store->getProfileByName(QStringLiteral("Shooter_3")), nullptr);
}

TEST_F(ProfieControllerTest, ReloadReadsProFilesInAnyCaseOnlyAndSkipsTakenNames)
{
    QDir().mkpath(profileFolder());
    writeProfileFile(profileFolder() + QStringLiteral("/one.pro"), 5, QStringLiteral("One"));
    writeProfileFile(profileFolder() + QStringLiteral("/two.PRO"), 2, QStringLiteral("Two"));
    writeProfileFile(profileFolder() + QStringLiteral("/three.txt"), 3, QStringLiteral("Three"));
    // Carries the name One a second time. It comes after one.pro in name order, so this file is
    // the one skipped.
    writeProfileFile(profileFolder() + QStringLiteral("/zz.pro"), 9, QStringLiteral("One"));
    writeProfileFile(profileFolder() + QStringLiteral("/dup-id.pro"), 5, QStringLiteral("Four"));
    // A folder with the right extension must not be read as a profile.
    QDir().mkpath(profileFolder() + QStringLiteral("/folder.pro"));

    auto store = makeStore();
    // Five files and a folder give three profiles: three.txt has the wrong extension, zz.pro a
    // taken name, and folder.pro is no file.
    ASSERT_EQ(store->getProfileCount(), 3);
    std::vector<qint64> ids;
    for (const auto &p : store->profileArr())
        ids.push_back(p->profileId);
    // The list is ordered by number, not by load order: Two with 2, Four with 5, One with 6.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(namesOf(*store), (std::set<QString>{"One", "Two", "Four"}));
    // "dup-id.pro" loads first (name order) and keeps 5; "one.pro" then gets a new number.
    EXPECT_EQ(store->getProfileByName(QStringLiteral("Four"))->profileId, 5);
    // Only 5 was in use when one.pro loaded, so its replacement number is 6. A clash of numbers
    // renumbers the profile, whereas a clash of names drops it.
    EXPECT_EQ(store->getProfileByName(QStringLiteral("One"))->profileId, 6);
}

TEST_F(ProfieControllerTest, DefaultProfilesAndPlaceholders)
{
    // Only slot 2 has a default.
    writeProfileFile(defaultsFolder + QStringLiteral("/Profile#3.pro"), 0, QStringLiteral("Default 3"), 30);
    auto store = makeStore();
    ASSERT_EQ(store->defaultProfileArrs()[2]->name, QStringLiteral("Default 3"));
    EXPECT_EQ(store->defaultProfileArrs()[0], nullptr);

    // Slot 0: placeholder.
    EXPECT_EQ(store->defaultProfile(), nullptr);
    store->setCurrFWProfileIndex(0);
    EXPECT_EQ(store->getDefBtnInfoByIndex(3), BTN_INFO{});
    // With no default for the current slot, a new profile starts from an empty record instead of
    // failing.
    EXPECT_EQ(store->addProfile()->profileData, Ostrix_PROFILE{});

    store->setCurrFWProfileIndex(2);
    EXPECT_EQ(store->currFWProfileIndex(), 2);
    EXPECT_EQ(store->currDefProfile(), store->defaultProfileArrs()[2]);
    EXPECT_EQ(store->getDefBtnInfoByIndex(3).FuncID, 30u);
    // A button index of 16 gives an empty BTN_INFO even though this slot has a default.
    EXPECT_EQ(store->getDefBtnInfoByIndex(16), BTN_INFO{});
    auto fresh = store->addProfile();
    EXPECT_EQ(fresh->profileData, recordWithMark(30));
    // Only the record is taken from the default; the new profile is an ordinary one and not marked
    // as default itself.
    EXPECT_FALSE(fresh->isDefault);

    // A given source wins over the default.
    auto source = store->addProfileByName(QStringLiteral("src"), nullptr);
    source->profileData = recordWithMark(4);
    // Slot 2 is still current with its default marked 30, so mark 4 shows that the record came
    // from the source.
    EXPECT_EQ(store->addProfileByName(QStringLiteral("copy"), source.get())->profileData, recordWithMark(4));

    // Tries one below the range, one above it and one far beyond. Each is ignored and slot 2 stays
    // current, so the index remains usable for the ten-entry arrays.
    for (int outside : {-1, 10, 99}) {
        store->setCurrFWProfileIndex(outside);
        EXPECT_EQ(store->currFWProfileIndex(), 2);
    }
}

TEST_F(ProfieControllerTest, SlotMapLivesInThePreferences)
{
    auto store = makeStore();
    for (qint64 id : store->fwProfileID)
        EXPECT_EQ(id, -1);
    store->setFwProfileId(7, 2);
    // Zero-based slots end at 9, so 10 is the first one outside. The save calls below take 1 to
    // 10, which makes 0 and 11 their outer neighbours.
    store->setFwProfileId(8, 10); // ignored
    store->saveFWProfileIdByIndex(3);
    store->saveFWProfileIdByIndex(0);  // ignored
    store->saveFWProfileIdByIndex(11); // ignored
    EXPECT_EQ(store->getFWProfileIdByIndex(3), 7);
    EXPECT_EQ(store->getFWProfileIdByIndex(4), -1);
    EXPECT_EQ(store->getFWProfileIdByIndex(0), -1);
    EXPECT_EQ(store->getFWProfileIdByIndex(11), -1);

    // Reads the file with plain QSettings, so the check does not rest on the store's own getter.
    const QSettings file(OstrixPreferences::defaultFilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Profile_3")).toInt(), 7);

    auto reloaded = makeStore();
    // A new store fills its map from the file: key Profile_3 goes to index 2, and index 3 without
    // a key stays at -1.
    EXPECT_EQ(reloaded->fwProfileID[2], 7);
    EXPECT_EQ(reloaded->fwProfileID[3], -1);
}

TEST_F(ProfieControllerTest, CurrentProfileFollowsSelectionAndDeletion)
{
    auto store = makeStore();
    auto a = store->addProfileByName(QStringLiteral("A"), nullptr);
    a->profileData = recordWithMark(1);
    // A typed name is pending here so that the selection below can be seen to replace it with the
    // profile's own name.
    store->setCurrFWProfileName(QStringLiteral("typed"));
    store->setSelectById(a->profileId);
    EXPECT_EQ(store->currProfile(), a);
    EXPECT_EQ(store->currFWProfileName(), QStringLiteral("A"));

    // Copies the current profile's record into selProfile, the working copy. Edits stay there
    // until saveSelProfileToData copies them back, as the change from mark 1 to mark 2 shows.
    store->refreshSelProfileFromData();
    EXPECT_EQ(selProfile, recordWithMark(1));
    selProfile = recordWithMark(2);
    store->saveSelProfileToData();
    EXPECT_EQ(a->profileData, recordWithMark(2));

    ASSERT_TRUE(store->saveToSys());
    // Taken before the deletion, because the entry shares ownership and must keep the profile
    // usable after the store has let go of it.
    auto entry = ProfileMenuData::initWithProfileValue(a);
    // Deleting the current profile also clears the selection, so currProfile does not go on
    // returning a profile that is no longer listed.
    store->delProfile(a.get());
    EXPECT_EQ(store->currProfile(), nullptr);
    EXPECT_EQ(store->getProfileCount(), 0);
    // The file stays until the next saveToSys; the list entry still holds the profile.
    EXPECT_EQ(filesIn(profileFolder()), (std::set<QString>{"A.pro"}));
    EXPECT_EQ(entry->titleStr, QStringLiteral("A"));
    EXPECT_EQ(entry->profileName, QStringLiteral("A"));
    EXPECT_EQ(entry->profileId, 1);
    EXPECT_EQ(entry->profileData->profileData, recordWithMark(2));
    // Saving makes the folder match the list, which includes removing files whose profile is gone.
    // With an empty list nothing remains.
    ASSERT_TRUE(store->saveToSys());
    EXPECT_TRUE(filesIn(profileFolder()).empty());

    // An unknown number selects nothing, and the current name is left alone.
    store->setSelectById(42);
    EXPECT_EQ(store->currProfile(), nullptr);
    EXPECT_EQ(store->currFWProfileName(), QStringLiteral("A")); // kept when nothing is selected
}

TEST_F(ProfieControllerTest, BindingAnUnboundSlotStoresThePage)
{
    auto store = makeStore();
    // Slot 4 has no binding in a new store, so the save below has to create a profile from the
    // typed name and the working copy.
    store->setCurrFWProfileIndex(4);
    store->setCurrFWProfileName(QStringLiteral("Racing"));
    selProfile = recordWithMark(9);
    store->saveCurrFWProfileToList();

    ASSERT_NE(store->currProfile(), nullptr);
    EXPECT_EQ(store->currProfile()->name, QStringLiteral("Racing"));
    EXPECT_EQ(store->fwProfileID[4], store->currProfile()->profileId);
    // Slot 4 is number 5 in the preferences. One call has added the profile, bound the slot,
    // stored the binding and written the file, with no separate saveToSys.
    EXPECT_EQ(store->getFWProfileIdByIndex(5), store->currProfile()->profileId);
    EXPECT_EQ(filesIn(profileFolder()), (std::set<QString>{"Racing.pro"}));

    // Bound: a rename replaces the file under the old name.
    store->setCurrFWProfileName(QStringLiteral("Rally"));
    selProfile = recordWithMark(10);
    store->saveCurrFWProfileToList();
    // The profile bound to the slot is updated in place, so a new name does not add a second one.
    EXPECT_EQ(store->getProfileCount(), 1);
    EXPECT_EQ(filesIn(profileFolder()), (std::set<QString>{"Rally.pro"}));
    auto reloaded = makeStore();
    ASSERT_EQ(reloaded->getProfileCount(), 1);
    EXPECT_EQ(reloaded->profileArr()[0]->profileData, recordWithMark(10));
    // The binding holds the number and not the name, so it still leads to the profile after the
    // rename and a reload.
    EXPECT_EQ(reloaded->fwProfileID[4], reloaded->profileArr()[0]->profileId);
}

TEST_F(ProfieControllerTest, ASlotBoundToAVanishedProfileIsStoredAfresh)
{
    auto store = makeStore();
    store->setCurrFWProfileIndex(1);
    // Leaves a binding that leads nowhere. Were it taken as valid, the page would have no profile
    // to be saved into and would be lost.
    store->setFwProfileId(77, 1); // no stored profile has 77
    store->setCurrFWProfileName(QStringLiteral("Page 2"));
    selProfile = recordWithMark(3);
    store->saveCurrFWProfileToList();
    auto stored = store->getProfileByName(QStringLiteral("Page 2"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->profileData, recordWithMark(3));
    // The slot must now hold the number of the profile just stored, so that the next save finds
    // it.
    EXPECT_EQ(store->fwProfileID[1], stored->profileId);
}

TEST_F(ProfieControllerTest, SaveToAnotherFolderAndSaveOfTheSelection)
{
    auto store = makeStore();
    store->addProfileByName(QStringLiteral("x/y"), nullptr);
    auto b = store->addProfileByName(QStringLiteral("B"), nullptr);
    const QString other = home->root() + QStringLiteral("/export");
    // The target folder is made beforehand; the test does not ask saveToPath to create it.
    QDir().mkpath(other);
    EXPECT_TRUE(store->saveToPath(other));
    // The slash in x/y is escaped as %2F, so the profile becomes a file in this folder rather than
    // one in a subfolder x.
    EXPECT_EQ(filesIn(other), (std::set<QString>{"x%2Fy.pro", "B.pro"}));

    EXPECT_FALSE(store->saveSelProfile()); // no current profile
    store->setSelectById(b->profileId);
    selProfile = recordWithMark(5);
    EXPECT_TRUE(store->saveSelProfile());
    // Only the selected profile is written. x/y is still in the list but has no file here, which
    // also shows that the export left the profile folder alone.
    EXPECT_EQ(filesIn(profileFolder()), (std::set<QString>{"B.pro"}));
    EXPECT_EQ(ProfileValue::initWithPath(profileFolder() + QStringLiteral("/B.pro"))->profileData,
              recordWithMark(5));
}

TEST_F(ProfieControllerTest, SingletonIsCreatedOnce)
{
    // Compares addresses only: a second call must return the same object, not an equal one.
    ProfieController *first = ProfieController::getShareProCon();
    EXPECT_EQ(ProfieController::getShareProCon(), first);
}
