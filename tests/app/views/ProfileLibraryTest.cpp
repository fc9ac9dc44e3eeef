// The profile library of the main window against an in-process virtual mouse and a store in a
// temporary home: New, Copy, Delete, Import, Export, rename, the list and the link, with the
// profile folder, the preferences and the mouse's name block checked after each step. File
// panels and the program chooser are answered by the test.
#include "MainViewController.h"
#include "MouseOnBus.h"
#include "NameBlockCodec.h"
#include "OstrixActionChannel.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "ProfileLibraryController.h"
#include "ProfileValue.h"
#include "QtGtestPrinters.h"
#include "RecordingSurface.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a ProfileLibraryController and the MainViewController it works on against an in-process
// mouse and a temporary home. SetUp fills two environments with lambdas: what the controllers show
// lands in lists, and what they ask is answered from members that a test sets before the call. A
// test presses a button or types a name, then compares the recording surface, the store, the files
// on disk, the preferences and the mouse. The globals selProfile and isNeedSave are shared with
// the code under test, so a test that checks one for a change sets it to a known value first.
class ProfileLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        // bound() and mouseName(0) look at slot 0, and the index is kept outside the fixture, so
        // it is set afresh for each test.
        OstrixAction::setProfileIndexToDevice(0);
        MainViewEnvironment e;
        // The page gets a raw pointer while the fixture owns the store. Until the page has called
        // this, store is null, and a second call would destroy the first store.
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        // The suffix records the kind of dialog: "WarningNoItem!" came with choose false, while a
        // "?" would mean choose was true. The answer is true either way.
        e.showPopView = [this](const QString &key, bool choose) {
            dialogs << key + (choose ? "?" : "!");
            return true;
        };
        e.quit = [this] { ++quits; };
        page = std::make_unique<MainViewController>(e);
        page->setSurface(&surface);
        page->initData();
        page->refreshData();

        ProfileLibraryEnvironment l;
        // Both controllers share this lambda, so dialogs holds their entries in one list, in the
        // order shown.
        l.showPopView = e.showPopView;
        l.showInfoMessage = [this](const QString &text) { infos << text; };
        // The folder handed to the panel is kept for checking. An empty importAnswer, the initial
        // value, stands for Cancel.
        l.chooseImportFile = [this](const QString &folder) {
            panelFolders << folder;
            return importAnswer;
        };
        l.chooseExportFile = [this](const QString &proposed) {
            proposals << proposed;
            return exportAnswer;
        };
        l.chooseProgram = [this] { return programAnswer; };
        l.documentsFolder = [this] { return documents(); };
        // The library gets a raw pointer to the page, so the page has to be complete by now and
        // has to outlive the library.
        library = std::make_unique<ProfileLibraryController>(l, page.get());
        library->setSurface(&surface);
    }
    void TearDown() override
    {
        // The reverse of the order of construction: the library points to the page. The store, the
        // surface and the temporary home are members and last until after TearDown, so the page's
        // raw pointers hold while it is destroyed.
        library.reset();
        page.reset();
        mouse.reset();
    }

    QString documents() const { return home.root() + "/Documents"; }
    // Sorted by name, so expected lists are written in that order, as in NewPF_1.pro before
    // Work.pro.
    QStringList folderFiles() const { return QDir(store->sysProPath()).entryList(QDir::Files, QDir::Name); }
    QString preference(const QString &key) const
    {
        // A missing key reads as an empty string, so comparing with "" checks that nothing was
        // written. Numbers and switches come back as text, such as "-1" or "true".
        return QSettings(home.configHome() + "/com.brafo.OstrixOption.conf", QSettings::IniFormat).value(key).toString();
    }
    QString mouseName(int slot) const
    {
        const QByteArray block = mouse->nameBlock(slot);
        NameBlockCodec::NameBlock raw{};
        // Copies at most raw.size() bytes. A shorter block leaves the rest of raw at the zeros it
        // was initialised with.
        std::copy_n(block.constData(), std::min<qsizetype>(block.size(), raw.size()), raw.begin());
        return NameBlockCodec::decode(raw);
    }
    // The id of the stored profile that the slot is bound to, or -1 when it is bound to none.
    qint64 bound(int slot = 0) const { return store->fwProfileID[size_t(slot)]; }
    void apply() { page->buttonAction(MainViewController::kApplyBtn); }
    // The page stored under `name` and bound to slot 0.
    void storePageAs(const QString &name)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which is why the message
        // carries the name.
        surface.profileName.clear();
        ASSERT_TRUE(library->reNamePro(name)) << name.toStdString();
    }
    void addStored(const QString &name)
    {
        // Adding and writing the folder are separate calls, so a test that needs many profiles can
        // add them in a loop and save once.
        store->addProfileByName(name, nullptr);
        store->saveToSys();
    }

    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    RecordingSurface surface;
    std::unique_ptr<MainViewController> page;
    std::unique_ptr<ProfileLibraryController> library;
    QStringList dialogs, infos, panelFolders, proposals;
    QString importAnswer, exportAnswer, programAnswer;
    int quits = 0;
};

TEST_F(ProfileLibrary, NewTwiceWithoutApplyOffersTheSameNameAndApplyStoresIt)
{
    storePageAs("Work");
    // The page starts out bound, otherwise the -1 expected after New would prove nothing.
    ASSERT_NE(bound(), -1);
    // The second round expects NewPF_1 again: a proposed name that was never stored does not use
    // up its number.
    for (int round = 0; round < 2; ++round) {
        library->buttonAction(MainViewController::kProfileNewBtn);
        EXPECT_EQ(surface.profileName, "NewPF_1") << round;
        EXPECT_EQ(store->currFWProfileName(), "NewPF_1");
        EXPECT_EQ(surface.currProfileTitle, "");
        EXPECT_EQ(bound(), -1) << "New unbinds the page";
        EXPECT_TRUE(isNeedSave);
        EXPECT_TRUE(surface.applyEnabled);
    }
    EXPECT_EQ(folderFiles(), QStringList({"Work.pro"})) << "nothing is stored before Apply";
    apply();
    EXPECT_EQ(folderFiles(), QStringList({"NewPF_1.pro", "Work.pro"}));
    EXPECT_EQ(store->getProValueByProid(bound())->name, "NewPF_1");
    // This key counts from one, so slot 0 is Profile_1. The LinkApp keys in the link test count
    // from zero.
    EXPECT_EQ(preference("Profile_1"), QString::number(bound()));
    library->buttonAction(MainViewController::kProfileNewBtn);
    EXPECT_EQ(surface.profileName, "NewPF_2") << "the first one is stored now";
}

TEST_F(ProfileLibrary, RenameRules)
{
    storePageAs("Mine");
    addStored("Other");
    // The cases run in order on one profile, and each accepted name is the current one for the
    // next case. "Other" is refused because it is stored, while "other" passes, so names are
    // compared with case. The profile# names are refused in any spelling for the numbers 1, 3, 7
    // and 10, but 0 and 11 pass. "Mine" is free again because the profile was renamed away from
    // it.
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {
        {"profile#1", false}, {"PROFILE#3", false}, {"Profile#10", false}, {"pRoFiLe#7", false},
        {"profile#11", true}, {"profile#0", true}, {"Other", false}, {"other", true},
        {"Mine", true}, {"", false}, {"   ", false}, {"Caf\u00e9", false},
        {"x2345678901234567890123456789012345678901234567890123456789012345", true}, // 65, the mouse's most
        {"x23456789012345678901234567890123456789012345678901234567890123456", false},
        {"Renamed", true},
    };
    for (const auto &c : cases) {
        const QString before = store->currFWProfileName();
        // A marker that is no case's name: if a refused name left the field alone, the marker
        // would still be there instead of the old name.
        surface.profileName = QStringLiteral("<typed>");
        infos.clear();
        const bool taken = library->onProfileTextChange(QString::fromUtf8(c.name));
        EXPECT_EQ(taken, c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(store->currFWProfileName(), c.name);
            EXPECT_EQ(surface.currProfileTitle, c.name);
            EXPECT_EQ(mouseName(0), c.name) << "written into the slot at once";
            EXPECT_TRUE(folderFiles().contains(QString::fromUtf8(c.name) + ".pro")) << c.name;
        } else {
            EXPECT_EQ(surface.profileName, before) << c.name << ": the field goes back";
            EXPECT_EQ(store->currFWProfileName(), before);
        }
    }
    // Six names were accepted after "Mine", yet only the last has a file, so each rename also
    // removed the file of the name before it.
    EXPECT_EQ(folderFiles(), QStringList({"Other.pro", "Renamed.pro"})) << "one file per profile, renamed in place";
    EXPECT_FALSE(isNeedSave) << "a rename is stored at once";
}

TEST_F(ProfileLibrary, CopyAndExportNeedABoundProfile)
{
    // With no profile bound, Copy and Export each give one notice, and Delete gives none, hence
    // two entries for three buttons.
    library->buttonAction(MainViewController::kProfileSaveBtn);
    library->buttonAction(MainViewController::kProfileExportBtn);
    library->buttonAction(MainViewController::kProfileDelBtn);
    EXPECT_EQ(dialogs, QStringList({"WarningNoItem!", "WarningNoItem!"})) << "Delete says nothing";
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_TRUE(folderFiles().isEmpty());

    storePageAs("Base");
    // Takes the first number, so the copy of "Base" has to move on to "Base_2".
    addStored("Base_1");
    library->buttonAction(MainViewController::kProfileSaveBtn);
    EXPECT_EQ(surface.profileName, "Base_2");
    // Like New, a copy stays unbound and unsaved until Apply.
    EXPECT_EQ(bound(), -1);
    EXPECT_TRUE(isNeedSave);
}

TEST_F(ProfileLibrary, FiftyStoredProfilesStopNewAndCopy)
{
    // This stores the first profile, so the loop starts at 1 and adds kMaxProfiles - 1 more, which
    // reaches the limit exactly.
    storePageAs("Bound");
    for (int i = 1; i < ProfileLibraryController::kMaxProfiles; ++i)
        store->addProfileByName(QStringLiteral("P%1").arg(i), nullptr);
    store->saveToSys();
    const qint64 before = bound();
    for (const int tag : {MainViewController::kProfileNewBtn, MainViewController::kProfileSaveBtn})
        library->buttonAction(tag);
    // One message for each of the two buttons.
    EXPECT_EQ(infos, QStringList(2, "The maximum number of profiles has been reached"));
    EXPECT_EQ(bound(), before);
    EXPECT_EQ(store->currFWProfileName(), "Bound");
}

TEST_F(ProfileLibrary, ExportThenImportGivesANumberedCopyWithANewId)
{
    storePageAs("Travel");
    const qint64 id = bound();
    // Unsaved edits of the page are not exported.
    selProfile.poRate = 99;
    // Chosen without an extension, so the file has to appear as travel-copy.pro.
    exportAnswer = documents() + "/travel-copy";
    QDir().mkpath(documents());
    library->buttonAction(MainViewController::kProfileExportBtn);
    EXPECT_EQ(proposals, QStringList({documents() + "/Travel.pro"}));
    ASSERT_TRUE(QFile::exists(documents() + "/travel-copy.pro"));
    const auto exported = ProfileValue::initWithPath(documents() + "/travel-copy.pro");
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->name, "Travel");
    // Export takes the stored profile, not the page on screen, so the 99 set in selProfile must
    // not turn up in the file.
    EXPECT_NE(exported->profileData.poRate, 99u);

    importAnswer = documents() + "/travel-copy.pro";
    library->buttonAction(MainViewController::kProfileImportBtn);
    EXPECT_EQ(panelFolders, QStringList({documents()}));
    // The number is added to the name kept inside the file, "Travel", which is taken. The file's
    // own name, travel-copy, plays no part.
    const ProfileValuePtr copy = store->getProfileByName("Travel_1");
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->profileId, id);
    EXPECT_EQ(folderFiles(), QStringList({"Travel.pro", "Travel_1.pro"}));
    EXPECT_EQ(bound(), id) << "an import binds nothing";
}

TEST_F(ProfileLibrary, ExportAddsTheExtensionOnlyWhenMissing)
{
    // Only the last extension counts, and its case does not matter: a.PRO stays as it is, while
    // my.pro.txt gets a further .pro. An empty path stays empty, so Cancel does not turn into a
    // file called ".pro".
    const struct {
        const char *chosen, *written;
    } cases[] = {
        {"/d/a", "/d/a.pro"}, {"/d/a.pro", "/d/a.pro"}, {"/d/a.PRO", "/d/a.PRO"},
        {"/d/a.prof", "/d/a.prof.pro"}, {"/d/my.pro.txt", "/d/my.pro.txt.pro"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProfileLibraryController::exportPathFor(c.chosen), c.written) << c.chosen;
}

TEST_F(ProfileLibrary, ExportIntoAFolderThatCannotBeWrittenSaysSo)
{
    storePageAs("Locked");
    // A folder that does not exist makes the write fail for root too, which missing write
    // permission would not.
    exportAnswer = home.root() + "/no/such/folder/x.pro";
    library->buttonAction(MainViewController::kProfileExportBtn);
    // Stops here on an empty list, because front() below needs an element.
    ASSERT_EQ(infos.size(), 1);
    EXPECT_TRUE(infos.front().contains("could not be exported")) << infos.front().toStdString();
}

TEST_F(ProfileLibrary, ImportOfADamagedFileAndCancelStillRewriteTheFolder)
{
    storePageAs("Keep");
    // The file goes behind the store's back; the save after the panel writes it again.
    ASSERT_TRUE(QFile::remove(store->sysProPath() + "/Keep.pro"));
    importAnswer.clear(); // Cancel
    library->buttonAction(MainViewController::kProfileImportBtn);
    EXPECT_EQ(folderFiles(), QStringList({"Keep.pro"})) << "the folder is rewritten after Cancel too";
    EXPECT_TRUE(infos.isEmpty());

    QDir().mkpath(documents());
    QFile bad(documents() + "/bad.pro");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a profile");
    // Closing flushes the text to disk before the import opens the file by name.
    bad.close();
    importAnswer = bad.fileName();
    library->buttonAction(MainViewController::kProfileImportBtn);
    EXPECT_EQ(infos, QStringList({"The profile file is damaged and cannot be imported"}));
    EXPECT_EQ(folderFiles(), QStringList({"Keep.pro"}));
}

TEST_F(ProfileLibrary, DeleteKeepsThePageAndApplyStoresItAgain)
{
    storePageAs("Gone");
    // A copy by value, since selProfile is a global that Delete could change.
    const Ostrix_PROFILE shown = selProfile;
    library->buttonAction(MainViewController::kProfileDelBtn);
    EXPECT_TRUE(folderFiles().isEmpty());
    EXPECT_EQ(bound(), -1);
    EXPECT_EQ(preference("Profile_1"), "-1") << "the preferences forget the binding";
    EXPECT_EQ(surface.currProfileTitle, "");
    // The name outlives the binding, and that is the name under which Apply stores the page again.
    EXPECT_EQ(store->currFWProfileName(), "Gone");
    EXPECT_EQ(std::memcmp(&selProfile, &shown, sizeof shown), 0) << "the page stays on screen";
    EXPECT_EQ(mouseName(0), "Gone") << "and in the mouse";
    apply();
    EXPECT_EQ(folderFiles(), QStringList({"Gone.pro"}));
    ASSERT_NE(bound(), -1);
    EXPECT_EQ(preference("Profile_1"), QString::number(bound()));
}

TEST_F(ProfileLibrary, ChoosingFromTheListBindsAndLoadsThePage)
{
    storePageAs("Here");
    // Set before saveToSys, so the rate belongs to the stored profile and differs from the page
    // only until the profile is chosen.
    store->addProfileByName("There", nullptr)->profileData.poRate = 3;
    store->saveToSys();
    const ProfileValuePtr there = store->getProfileByName("There");
    // Cleared so that the flag checked below can only come from the choice in the list.
    isNeedSave = false;
    library->onMenulistSelected(there->profileId, "There");
    EXPECT_EQ(bound(), there->profileId);
    EXPECT_EQ(selProfile.poRate, 3u);
    EXPECT_EQ(surface.currProfileTitle, "There");
    EXPECT_EQ(surface.profileName, "There");
    EXPECT_TRUE(isNeedSave);
    EXPECT_NE(mouseName(0), "There") << "nothing reaches the mouse before Apply";
    apply();
    EXPECT_EQ(mouseName(0), "There");
    EXPECT_EQ(preference("Profile_1"), QString::number(there->profileId));
}

TEST_F(ProfileLibrary, LinkSwitchAndProgramReachThePreferencesAtApply)
{
    storePageAs("Game");
    programAnswer.clear(); // Cancel changes nothing
    // Cleared because the check after Cancel is that the flag stays down.
    isNeedSave = false;
    library->buttonAction(MainViewController::kLinkProBtn);
    EXPECT_FALSE(isNeedSave);

    programAnswer = "/usr/share/applications/game.desktop";
    library->buttonAction(MainViewController::kLinkProBtn);
    EXPECT_TRUE(isNeedSave);
    library->buttonAction(MainViewController::kLinkProChk, true);
    EXPECT_EQ(preference("LinkApp/Profile_0"), "") << "not before Apply";
    apply();
    EXPECT_EQ(preference("LinkApp/Profile_0"), programAnswer);
    EXPECT_EQ(preference("LinkApp/IsActive_Profile_0"), "true");
    const ProfileValuePtr game = store->getProfileByName("Game");
    EXPECT_TRUE(game->isActiveApp);
    EXPECT_EQ(game->activeAppPath, programAnswer);
    // Read back from the file, which shows that Apply stores the link in the profile as well as in
    // the preferences.
    const auto onDisk = ProfileValue::initWithPath(store->sysProPath() + "/Game.pro");
    EXPECT_EQ(onDisk->activeAppPath, programAnswer);

    library->buttonAction(MainViewController::kLinkProChk, false);
    apply();
    // Switching off writes "false" and does not remove the key, which would read as "".
    EXPECT_EQ(preference("LinkApp/IsActive_Profile_0"), "false");
}

TEST_F(ProfileLibrary, NothingHappensWhileASubWindowIsOpen)
{
    storePageAs("Still");
    page->subWindowOpened();
    isNeedSave = false;
    // Each tag is sent with the switch argument on, and the checks below look for a trace in the
    // flag, the folder, the dialogs and the panels.
    for (const int tag : {119, 120, 121, 122, 123, 126, 127})
        library->buttonAction(tag, true);
    // "Other" is free and would be accepted otherwise, so the refusal comes from the open
    // sub-window alone.
    EXPECT_FALSE(library->onProfileTextChange("Other"));
    EXPECT_FALSE(isNeedSave);
    EXPECT_EQ(folderFiles(), QStringList({"Still.pro"}));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(proposals.isEmpty() && panelFolders.isEmpty());
}

} // namespace
