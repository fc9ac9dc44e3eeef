// The main window's logic against an in-process virtual mouse: start-up, page switching, the
// save question, Apply, OK, Reset, the LED mode, the mouse's own slot changes, presence and
// the sub-window lock. Dialogs are answered from a queue; messages to the agent are recorded.
#include "MainViewController.h"
#include "DeferredPacer.h"
#include "MouseOnBus.h"
#include "OstrixActionChannel.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "RecordingSurface.h"
#include "TempHome.h"
#include "VirtualMouseLayout.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using Step = MainViewController::Step;

// One recorded message to the agent. A message without a payload carries -1, a flag is stored as 0
// or 1, and a profile change holds the zero-based slot. The defaulted comparison lets a test match
// the whole recorded list, order included.
struct Message {
    int code;
    int value;
    bool operator==(const Message &) const = default;
};

// Fixture that runs a MainViewController without widgets. Its environment callbacks write into the
// members below, so a test triggers an action and then compares the recorded dialogs, messages and
// quits with what the virtual mouse holds. Tests that start more than once must clear those
// records themselves, because SetUp replaces just the mouse.
class MainViewLogic : public ::testing::Test {
protected:
    void SetUp() override { mouse = std::make_unique<FirmwareTest::MouseOnBus>(); }
    void TearDown() override
    {
        // The controller goes before the mouse, so it does not outlive the device it talks to.
        // Both resets also work on an empty pointer, which lets a test call TearDown itself before
        // any start.
        controller.reset();
        mouse.reset();
    }

    // Builds the callbacks the controller gets in place of dialogs, processes and the agent. They
    // capture this fixture, so the controller must not be used after it.
    MainViewEnvironment environment()
    {
        MainViewEnvironment e;
        e.openDevice = [this] { ++deviceOpens; };
        // The fixture owns the store and hands out a bare pointer. A further call replaces the
        // store and invalidates the pointer given before.
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        e.showPopView = [this](const QString &key, bool choose) {
            // The suffix records the kind of dialog: "?" when the user can choose, as in
            // "WarningNeedSave?", and "!" for a plain notice, as in "WarningBattle!".
            dialogs.push_back(key + (choose ? "?" : "!"));
            // Runs before the answer is returned, so a test can let something happen while the
            // dialog is still open, such as the mouse coming back.
            if (onDialog)
                onDialog(key);
            // An empty queue counts as OK, so tests queue an answer mainly where they need Cancel.
            if (answers.empty())
                return true;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        };
        e.quit = [this] { ++quits; };
        e.openFile = [this](const QString &path) { opened.push_back(path); return true; };
        e.openPage = [this](const QString &url) { opened.push_back(url); return true; };
        e.showInfoMessage = [this](const QString &text) { infos.push_back(text); };
        e.sendMessageToDaemon = [this](int code) { messages.push_back({code, -1}); };
        e.sendFlagToDaemon = [this](int code, bool flag) { messages.push_back({code, flag ? 1 : 0}); };
        // Recorded under code 111 so that it lines up in order with the plain messages; a switch
        // to page 4 appears as {111, 3}.
        e.sendProfileChangeToDaemon = [this](int slot) { messages.push_back({111, slot}); };
        e.sendRelaunchDaemon = [this] { messages.push_back({121, -1}); };
        // Stands in for whatever runs a page write. The duringWrite hook fires after the
        // controller has begun the write but before any byte goes out, which is where re-entrant
        // clicks are injected.
        e.runDeviceWrite = [this](const std::function<void()> &write) {
            ++writeRuns;
            if (duringWrite)
                duringWrite();
            write();
        };
        return e;
    }

    // The program's start with the mouse running `activeSlot`, up to its window being filled.
    void fill(int activeSlot)
    {
        // The slot is set on the device first and the record cleared after it, so the timeline
        // holds the controller's own transfers and not this preparation.
        OstrixAction::setProfileIndexToDevice(activeSlot);
        mouse->clear();
        controller = std::make_unique<MainViewController>(environment());
        // The surface has to be attached before initData and refreshData, since it receives what
        // they show.
        controller->setSurface(&surface);
        controller->initData();
        controller->refreshData();
    }
    // The program's start with the mouse running `activeSlot`.
    void start(int activeSlot = 0)
    {
        // Slots count from 0 while pages count from 1: start(2) makes the mouse run the slot shown
        // as page 3.
        OstrixAction::setProfileIndexToDevice(activeSlot);
        mouse->clear();
        controller = std::make_unique<MainViewController>(environment());
        controller->setSurface(&surface);
        controller->initData();
        controller->refreshData();
        // The one step that fill leaves out.
        controller->initNotify();
    }

    // Reads what the virtual mouse has stored, independent of what the controller or selProfile
    // believe, so a check on it proves that a write arrived.
    QByteArray profileBlock(int slot) const { return mouse->profileBlock(slot); }
    // First byte of a button's record. Records are 5 bytes apart, so button 5 starts 25 bytes
    // after the first one. The cast to an unsigned byte matters: a plain char could turn 0xFF into
    // -1 and miss the comparison.
    int buttonCode(int slot, int buttonIndex) const
    {
        return std::uint8_t(profileBlock(slot).at(VirtualMouseLayout::profileButtonsByte + 5 * buttonIndex));
    }
    // Effect byte of a lighting zone in the stored block. Zones are 4 bytes apart from byte 42, so
    // zone 2 is read at 42 + 8 = 50.
    int zoneEffect(int slot, int zone) const { return std::uint8_t(profileBlock(slot).at(42 + 4 * zone)); }
    int activeSlot() const { return mouse->device.firmware().activeSlot(); }
    // Counts the transfers since the last clear whose text matches exactly; a command with one
    // differing byte is not counted.
    int count(const std::string &what) const
    {
        int n = 0;
        for (const auto &t : mouse->timeline())
            n += t.what == what ? 1 : 0;
        return n;
    }
    // Delivers calls the controller has queued on the event loop. Checks made before and after it
    // tell an immediate effect from a deferred one.
    void processQueued() { QCoreApplication::processEvents(); }

    // Declared first, so it is set up before the mouse, store and controller and destroyed after
    // them.
    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    // Not reset between starts. A test that compares two starts must assign a fresh one, or old
    // values could pass for new ones.
    RecordingSurface surface;
    // Declared after the store and the surface it points to, so it is destroyed before them even
    // without TearDown.
    std::unique_ptr<MainViewController> controller;
    std::vector<QString> dialogs;
    // Taken from the front, one per dialog.
    std::deque<bool> answers;
    std::function<void(const QString &)> onDialog;
    std::vector<Message> messages;
    std::vector<QString> opened, infos;
    int quits = 0;
    int deviceOpens = 0;
    int writeRuns = 0;
    std::function<void()> duringWrite;
};

// A command that occurs once in a mode write, so its count gives the number of mode writes.
const std::string kLightingEnd = FirmwareTest::commandText({0xC4, 0x03, 0x03, 0x03, 0x03});
const std::string kNameRead = FirmwareTest::blockRead(6);
const std::string kProfileRead = FirmwareTest::blockRead(5);

// Slot 2 must appear as step 3 and "Profile 3" on the surface, while the store keeps the
// zero-based 2. The transfer counts pin down that the start reads the page once and does not write
// the register again.
TEST_F(MainViewLogic, StartUpShowsTheActiveSlotReadFromTheMouse)
{
    start(2);
    EXPECT_EQ(deviceOpens, 1);
    EXPECT_EQ(surface.profileStep, 3);
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 3);
    EXPECT_EQ(store->currFWProfileIndex(), 2);
    EXPECT_EQ(surface.profileName, "Profile 3");
    EXPECT_EQ(surface.modeStep, 1);
    EXPECT_EQ(surface.captions[0], "Left click");
    EXPECT_EQ(surface.captions[14], "Scroll up");
    EXPECT_EQ(count(FirmwareTest::commandText({0xC4, 0x0C, 0x02})), 2) << "name and profile block of slot 2";
    EXPECT_EQ(count(kProfileRead), 1);
    // The mode is written once, although two selections ran; the active slot is left alone.
    EXPECT_EQ(count(kLightingEnd), 1);
    EXPECT_EQ(activeSlot(), 2);
    EXPECT_TRUE(messages.empty()) << "the first selection reports nothing to the agent";
    EXPECT_FALSE(surface.applyEnabled);
    EXPECT_FALSE(isNeedSave);
    EXPECT_EQ(surface.menuRefreshes, 1);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(mouse->allAccepted());
}

// Read while the window is built: the same transfers at the same times as the plain start,
// but initData and refreshData return at once and the page comes from the event loop.
TEST_F(MainViewLogic, AReadWhileBuildingShowsTheSamePageOnceItArrived)
{
    // The plain start serves as the reference. Its timeline and surface are copied because both
    // are cleared before the second run.
    fill(2);
    const std::vector<FirmwareTest::TimedTransfer> plain = mouse->timeline();
    const RecordingSurface plainSurface = surface;
    controller.reset();
    surface = RecordingSurface{};

    mouse->clear();
    // Waits go through the event loop here, and each one advances the mouse's virtual clock. The
    // recorded times can therefore be compared with those of the plain start.
    FirmwareTest::DeferredPacer pacer([this](int ms) { mouse->now += ms; });
    MainViewEnvironment e = environment();
    e.readPageWhileBuilding = true;
    controller = std::make_unique<MainViewController>(e);
    controller->setSurface(&surface);
    // The spy is attached before the read begins, so the first signal cannot be missed.
    QSignalSpy shown(controller.get(), &MainViewController::pageShown);
    controller->initData();
    controller->refreshData();
    EXPECT_FALSE(controller->isPageShown());
    EXPECT_EQ(surface.profileStep, -1) << "nothing is shown before the page arrived";
    EXPECT_EQ(mouse->timeline().size(), 1u) << "only the active-slot request is out";

    // Spins the event loop until the page has arrived. The limit of 5000 ms is there to end a hung
    // read; it is not an expected duration.
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(controller->isPageShown());
    EXPECT_GT(pacer.deferred, 3) << "the waits were the event loop's";
    // Compares texts and times together, so a transfer that is missing, reordered or sent too
    // early fails here.
    EXPECT_EQ(mouse->timeline(), plain);
    EXPECT_TRUE(mouse->allAccepted());
    EXPECT_EQ(surface.profileStep, 3);
    EXPECT_EQ(surface.profileName, plainSurface.profileName);
    EXPECT_EQ(surface.captions, plainSurface.captions);
    EXPECT_EQ(surface.modeStep, plainSurface.modeStep);
    EXPECT_EQ(surface.currProfileTitle, plainSurface.currProfileTitle);
    EXPECT_EQ(surface.menuRefreshes, 1);
    EXPECT_EQ(store->currFWProfileIndex(), 2);
    EXPECT_FALSE(isNeedSave);

    controller->refreshData();
    EXPECT_EQ(shown.count(), 1) << "pageShown tells the first page only";
}

// Without a mouse every request fails: the window is still filled (as by the plain start) and
// pageShown comes, so it appears.
TEST_F(MainViewLogic, AReadWhileBuildingWithoutAMouseStillShowsThePage)
{
    // With the global request hook cleared no transfer can reach the mouse, neither in the plain
    // start nor in the one that reads while building. Both runs thus show the fallback page and
    // can be compared.
    sysDeviceReq = nullptr;
    fill(0);
    const RecordingSurface plainSurface = surface;
    controller.reset();
    surface = RecordingSurface{};

    FirmwareTest::DeferredPacer pacer([this](int ms) { mouse->now += ms; });
    MainViewEnvironment e = environment();
    e.readPageWhileBuilding = true;
    controller = std::make_unique<MainViewController>(e);
    controller->setSurface(&surface);
    QSignalSpy shown(controller.get(), &MainViewController::pageShown);
    controller->initData();
    controller->refreshData();
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_EQ(surface.profileStep, plainSurface.profileStep);
    EXPECT_EQ(surface.modeStep, plainSurface.modeStep);
    EXPECT_EQ(surface.captions, plainSurface.captions);
    EXPECT_TRUE(mouse->timeline().empty());
}

// A mode choice may be held back so that the window appears first. The rule tested is that a held
// write still belongs to the slot it was made for and has to go out before another slot becomes
// active.
TEST_F(MainViewLogic, ADeferredModeWriteGoesOutBeforeTheNextPageTransfer)
{
    OstrixAction::setProfileIndexToDevice(4);
    mouse->clear();
    controller = std::make_unique<MainViewController>(environment());
    controller->setSurface(&surface);
    // Set before initData, as the start itself selects a mode. This is why the test spells out the
    // steps instead of calling start.
    controller->setDeferLiveWrites(true);
    controller->initData();
    controller->refreshData();
    EXPECT_EQ(count(kLightingEnd), 0) << "the window comes first";
    controller->setDeferLiveWrites(false);
    controller->flushLiveWrites();
    EXPECT_EQ(count(kLightingEnd), 1);
    // The first flush used up the pending write, so a second one finds nothing to send.
    controller->flushLiveWrites();
    EXPECT_EQ(count(kLightingEnd), 1) << "written once";

    // Still pending when the page changes: it reaches slot 4 before the register moves.
    controller->setDeferLiveWrites(true);
    controller->clickStep(Step::Mode, 2);
    // Cleared between the mode click and the page click, so the front of the timeline is the first
    // transfer the page switch caused.
    mouse->clear();
    controller->clickStep(Step::Profile, 1);
    const auto timeline = mouse->timeline();
    ASSERT_FALSE(timeline.empty());
    EXPECT_EQ(timeline.front().what, FirmwareTest::commandText({0xC4, 0x0F, 0x00, 0x26, 0x03}));
    // Effect 3 is what battle mode stores. Finding it in slot 4 while slot 0 is now active shows
    // that the write went to the old page.
    EXPECT_EQ(zoneEffect(4, 0), 3);
    EXPECT_EQ(activeSlot(), 0);
}

// Reads return the data of the active slot, so reading before the register write would show the
// old page under the new number.
TEST_F(MainViewLogic, PageSwitchWritesTheRegisterThenReadsTheSlot)
{
    start(0);
    mouse->clear();
    controller->clickStep(Step::Profile, 4);
    EXPECT_EQ(activeSlot(), 3);
    EXPECT_EQ(surface.profileName, "Profile 4");
    const auto timeline = mouse->timeline();
    ASSERT_FALSE(timeline.empty());
    // Register first (memory write of 0xA3 at 0x0019 and the activation), reads after.
    size_t firstRead = 0;
    // Finds the first name read, which marks where reading begins. If there is none the index runs
    // to the end and the assertion after the loop stops the test.
    while (firstRead < timeline.size() && timeline[firstRead].what != kNameRead)
        ++firstRead;
    ASSERT_LT(firstRead, timeline.size());
    // One activation in total and none from the first read onward together prove that it came
    // before the reads.
    EXPECT_EQ(count(FirmwareTest::commandText({0xC4, 0x07, 0x03})), 1);
    for (size_t i = firstRead; i < timeline.size(); ++i)
        EXPECT_NE(timeline[i].what, FirmwareTest::commandText({0xC4, 0x07, 0x03}));
    EXPECT_EQ(messages, (std::vector<Message>{{111, 3}}));
    EXPECT_TRUE(mouse->allAccepted());
}

TEST_F(MainViewLogic, UnsavedEditsAskBeforeThePageChanges)
{
    start(0);
    // The edit goes straight into the global page record, bypassing the sub-windows, so the
    // unsaved flag has to be set by hand. This assignment is stored on the mouse as code 0xFF and
    // captioned "Disabled".
    selProfile.btnInfo[5] = BTN_INFO{255, 0xFF, 6, {}};
    isNeedSave = true;

    answers = {false};
    mouse->clear();
    controller->clickStep(Step::Profile, 2);
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningNeedSave?"}));
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 1);
    // The surface has to be told the old step again, because a clicked radio button may already
    // look selected.
    EXPECT_EQ(surface.profileStep, 1);
    EXPECT_TRUE(mouse->timeline().empty()) << "Cancel writes and reads nothing";
    EXPECT_TRUE(isNeedSave);

    answers = {true};
    controller->clickStep(Step::Profile, 2);
    EXPECT_EQ(buttonCode(0, 5), 0xFF) << "OK applied the old page first";
    EXPECT_EQ(activeSlot(), 1);
    // The order counts: 101 for the page just written comes before 111 for the new slot.
    EXPECT_EQ(messages, (std::vector<Message>{{101, -1}, {111, 1}}));
    EXPECT_FALSE(isNeedSave);
}

TEST_F(MainViewLogic, ApplyWritesTheWholeSlotAndTellsTheAgent)
{
    start(1);
    selProfile.btnInfo[5] = BTN_INFO{255, 0xFF, 6, {}};
    // Rate choice 1 stands for 500 Hz and must reach byte 4 of the block as the value 4, so the
    // choice itself is not what gets stored.
    selProfile.poRate = 1;
    isNeedSave = true;
    // The flag was changed from outside, so the controller has to be asked to bring the button in
    // line with it.
    controller->refreshApplyBtn();
    EXPECT_TRUE(surface.applyEnabled);
    mouse->clear();

    controller->buttonAction(MainViewController::kApplyBtn);
    EXPECT_EQ(buttonCode(1, 5), 0xFF);
    EXPECT_EQ(std::uint8_t(profileBlock(1).at(4)), 4) << "report interval of 500 Hz";
    // The name block is written along with the profile block, not just the part that was edited.
    EXPECT_EQ(count(FirmwareTest::blockWrite(6, 1)), 1);
    EXPECT_EQ(messages, (std::vector<Message>{{101, -1}}));
    EXPECT_FALSE(isNeedSave);
    EXPECT_FALSE(surface.applyEnabled);
    // The page is now bound to a stored profile of its name.
    ASSERT_NE(store->fwProfileID[1], -1);
    EXPECT_EQ(store->getProValueByProid(store->fwProfileID[1])->name, "Profile 2");
    EXPECT_EQ(surface.currProfileTitle, "Profile 2");
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(mouse->allAccepted());
}

// Cancel and Close drop the edits without a question or a transfer. The quit callback merely
// counts, so the same controller can go on to OK, which has to write before it quits.
TEST_F(MainViewLogic, OkWritesAndQuitsCancelAndCloseOnlyQuit)
{
    start(0);
    selProfile.btnInfo[6] = BTN_INFO{255, 0xFF, 6, {}};
    isNeedSave = true;
    for (const int tag : {MainViewController::kCancelBtn, MainViewController::kCloseBtn}) {
        mouse->clear();
        controller->buttonAction(tag);
        EXPECT_TRUE(mouse->timeline().empty());
    }
    EXPECT_EQ(quits, 2);
    EXPECT_NE(buttonCode(0, 6), 0xFF);
    controller->buttonAction(MainViewController::kOkBtn);
    EXPECT_EQ(buttonCode(0, 6), 0xFF);
    EXPECT_EQ(messages, (std::vector<Message>{{101, -1}}));
    EXPECT_EQ(quits, 3);
}

// A type 1 report carries the zero-based slot the mouse has already moved to, so value 6 leads to
// step 7. No save question is asked even with unsaved edits, since the mouse has switched
// regardless of the answer.
TEST_F(MainViewLogic, TheMouseSwitchingSlotMovesThePageWithoutTheQuestion)
{
    start(0);
    isNeedSave = true;
    controller->devReportPro({{"type", 1}, {"value", 6}});
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 1) << "the page follows on the main loop";
    processQueued();
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 7);
    EXPECT_EQ(surface.profileName, "Profile 7");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(activeSlot(), 6);
    EXPECT_EQ(messages, (std::vector<Message>{{111, 6}}));
}

TEST_F(MainViewLogic, AProfileChangeToASlotTheMouseHasNotIsIgnored)
{
    start(0);
    // The first slot past the ten, a negative one, the largest int, where adding 1 for the page
    // number would overflow, and a double far outside the range of int.
    for (const QVariant &value : {QVariant(10), QVariant(-1), QVariant(2147483647), QVariant(1e300)})
        controller->devReportPro({{"type", 1}, {"value", value}});
    processQueued();
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 1);
    EXPECT_EQ(activeSlot(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainViewLogic, AnOpenSubWindowFreezesTheMainView)
{
    start(0);
    // Raises the count of open sub-windows; while it is above zero, clicks and slot reports are
    // dropped.
    controller->subWindowOpened();
    // With unsaved edits a page click would normally raise the save question, so the empty dialog
    // list shows that the lock is checked before it.
    isNeedSave = true;
    mouse->clear();
    controller->clickStep(Step::Profile, 5);
    controller->devReportPro({{"type", 1}, {"value", 3}});
    processQueued();
    controller->clickStep(Step::Mode, 2);
    // Among these are Apply (128), OK (129) and the left-click caption (140).
    for (const int tag : {100, 128, 129, 130, 103, 140})
        controller->buttonAction(tag);
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 1);
    EXPECT_EQ(controller->selectedIndex(Step::Mode), 1);
    EXPECT_EQ(surface.profileStep, 1);
    EXPECT_TRUE(mouse->timeline().empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(messages.empty());

    // Closing it hands a key assignment back and frees the view.
    controller->setSelBtnIndex(9);
    controller->windowWillClose(BTN_INFO{255, 0xFF, 6, {}});
    EXPECT_EQ(controller->isModalSeron(), 0);
    EXPECT_EQ(selProfile.btnInfo[9].btnType, 6u);
    EXPECT_EQ(surface.captions[9], "Disabled");
    EXPECT_TRUE(surface.applyEnabled);
    // A close without a matching open must not drive the count to -1, which would upset the lock
    // for the next sub-window.
    controller->windowWillClose();
    EXPECT_EQ(controller->isModalSeron(), 0) << "never below zero";
}

TEST_F(MainViewLogic, ResetWritesTheDefaultOnPagesOneToFiveOnly)
{
    for (int slot = 0; slot < 10; ++slot) {
        SCOPED_TRACE(slot);
        // Each slot gets a new mouse, so a write from an earlier round cannot satisfy a check in
        // this one.
        TearDown();
        SetUp();
        dialogs.clear();
        messages.clear();
        start(slot);
        selProfile.btnInfo[2] = BTN_INFO{255, 0xFF, 6, {}};
        isNeedSave = true;
        // Puts a non-default button on the mouse first; otherwise a reset that did nothing would
        // look like one that worked.
        controller->buttonAction(MainViewController::kApplyBtn);
        // Raised again after Apply lowered it, so both outcomes show: reset clears it on slots 0
        // to 4 and leaves it set on 5 to 9.
        isNeedSave = true;
        messages.clear();
        mouse->clear();
        controller->buttonAction(MainViewController::kReDefBtn);
        if (slot >= 5) {
            EXPECT_TRUE(dialogs.empty());
            EXPECT_TRUE(mouse->timeline().empty());
            EXPECT_TRUE(isNeedSave);
            EXPECT_EQ(buttonCode(slot, 2), 0xFF);
            continue;
        }
        EXPECT_EQ(dialogs, (std::vector<QString>{"WarningReset?"}));
        EXPECT_EQ(buttonCode(slot, 2), 0x01) << "the default's middle click is back";
        EXPECT_EQ(surface.captions[2], "Middle click");
        EXPECT_EQ(messages, (std::vector<Message>{{101, -1}}));
        EXPECT_FALSE(isNeedSave);
        EXPECT_FALSE(surface.applyEnabled);
    }
}

TEST_F(MainViewLogic, ResetCancelledWritesNothing)
{
    start(3);
    answers = {false};
    mouse->clear();
    controller->buttonAction(MainViewController::kReDefBtn);
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningReset?"}));
    EXPECT_TRUE(mouse->timeline().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainViewLogic, BattleModeWarnsAndIsWrittenAtOnce)
{
    start(0);
    mouse->clear();
    // Step 2 corresponds to modeType 1, as steps count from 1.
    controller->clickStep(Step::Mode, 2);
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningBattle!"}));
    EXPECT_EQ(selProfile.modeType, 1u);
    // The mode is in both records, the edited page and its saved counterpart, so changing it does
    // not make the page unsaved.
    EXPECT_EQ(currSetProfile.modeType, 1u);
    for (int zone = 0; zone < 4; ++zone)
        EXPECT_EQ(zoneEffect(0, zone), 3) << zone;
    EXPECT_FALSE(isNeedSave);
    EXPECT_FALSE(surface.applyEnabled);

    controller->clickStep(Step::Mode, 1);
    EXPECT_EQ(dialogs.size(), 1u) << "normal mode asks nothing";
    // Normal mode gives zones different effects, here 2 for zone 2 and 1 for zone 0, whereas
    // battle mode sets the four zones to 3.
    EXPECT_EQ(zoneEffect(0, 2), 2);
    EXPECT_EQ(zoneEffect(0, 0), 1);
    EXPECT_TRUE(mouse->allAccepted());
}

TEST_F(MainViewLogic, NoMouseAtStart)
{
    struct Case {
        bool answer;
        bool agentReportsMouse;
        int quits;
    };
    // Going on takes both conditions: the user answers OK and the mouse has been reported back
    // while the dialog was open. The other three combinations quit once.
    for (const Case c : {Case{false, false, 1}, Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.answer << c.agentReportsMouse);
        TearDown();
        SetUp();
        mouse->bus.unplug(mouse->bus.devices().front().serviceNumber);
        quits = 0;
        dialogs.clear();
        answers = {c.answer};
        // Report type 101 announces the mouse's return, and it arrives before the dialog's answer
        // is given.
        onDialog = [&](const QString &) {
            if (c.agentReportsMouse)
                controller->devReportPro({{"type", 101}, {"value", 101}});
        };
        start(0);
        EXPECT_EQ(dialogs.front(), "WarningNoDevice?");
        EXPECT_EQ(quits, c.quits);
        // The hook holds a reference to this round's case, so it is dropped before that case goes
        // out of scope.
        onDialog = nullptr;
    }
}

TEST_F(MainViewLogic, RemovalWithASubWindowOpenAsksForARelaunch)
{
    start(0);
    controller->subWindowOpened();
    // Type 100 reports the removal. With a sub-window open there is no question: the agent is
    // asked for a relaunch with message 121 and the program quits.
    controller->devReportPro({{"type", 100}, {"value", 100}});
    EXPECT_TRUE(controller->isOutPlus());
    EXPECT_FALSE(controller->isDevOnTag());
    controller->devReportPro({{"type", 1}, {"value", 4}});
    processQueued();
    EXPECT_EQ(messages, (std::vector<Message>{{121, -1}}));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 1) << "reports during a removal are ignored";
}

TEST_F(MainViewLogic, RemovalAndReturnReadsThePageAgain)
{
    start(0);
    mouse->clear();
    // The return is reported while the question is open, and the empty answer queue then says OK,
    // which together let the program carry on.
    onDialog = [&](const QString &) { controller->devReportPro({{"type", 101}, {"value", 101}}); };
    controller->devReportPro({{"type", 100}, {"value", 100}});
    processQueued();
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningNoDevice?"}));
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(controller->isOutPlus());
    // Once at the start and once for the returned mouse.
    EXPECT_EQ(deviceOpens, 2);
    EXPECT_EQ(count(kProfileRead), 1) << "the page was read again";
    EXPECT_TRUE(messages.empty()) << "a fresh first selection";
}

TEST_F(MainViewLogic, TheLastLeftClickCannotBeReassigned)
{
    start(0);
    QSignalSpy requested(controller.get(), &MainViewController::keyAssignRequested);
    // At least one button has to stay a left click, so the request is refused with a dialog and no
    // keyAssignRequested is sent.
    controller->buttonAction(140); // left click, the only one
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningNeedLeft?"}));
    EXPECT_EQ(requested.count(), 0);
    EXPECT_EQ(controller->selBtnIndex(), 0);

    controller->buttonAction(170); // its hot spot does nothing
    controller->buttonAction(155); // bottom button 3: not a left click
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), 3);

    // With a second left click on button 7 the first may be reassigned, so the same tag now gets
    // through without another dialog.
    selProfile.btnInfo[7] = selProfile.btnInfo[0];
    controller->buttonAction(140);
    ASSERT_EQ(requested.count(), 2);
    EXPECT_EQ(requested.at(1).at(0).toInt(), 0);
    EXPECT_EQ(dialogs.size(), 1u);
    // The buttons run from 0 to 15. An index on either side of that range answers false and must
    // not be used to read the array.
    EXPECT_FALSE(controller->checkOnlyLeft(16));
    EXPECT_FALSE(controller->checkOnlyLeft(-1));
}

TEST_F(MainViewLogic, HelpRegistrationAndTheOsdItem)
{
    start(0);
    controller->setLochelpPath("/usr/share/ostrix/Help/UserInterfaceSetupGuide_en.html");
    controller->buttonAction(MainViewController::kHelpBtn);
    controller->buttonAction(MainViewController::kHomeBtn);
    EXPECT_EQ(opened, (std::vector<QString>{"/usr/share/ostrix/Help/UserInterfaceSetupGuide_en.html"}));
    // Help opened its file, but the registration page had no address yet, so that click produced a
    // message and the opened list stayed at one entry.
    ASSERT_EQ(infos.size(), 1u) << "an empty registration address is said, not opened";
    controller->setRegistrationUrl("https://example.org/register");
    controller->connectKdnSite();
    EXPECT_EQ(opened.back(), "https://example.org/register");

    EXPECT_EQ(controller->osdMenuTag(), 2);
    EXPECT_EQ(controller->osdMenuTitle(), "Disable the OSD");
    // The menu tag describes the present state, and passing it back flips that state. The agent is
    // told 0 for off and then 1 for on.
    controller->osdClick(controller->osdMenuTag());
    EXPECT_FALSE(store->isOSD());
    EXPECT_EQ(controller->osdMenuTitle(), "Enable the OSD");
    controller->osdClick(controller->osdMenuTag());
    EXPECT_TRUE(store->isOSD());
    EXPECT_EQ(messages, (std::vector<Message>{{110, 0}, {110, 1}}));
}

TEST_F(MainViewLogic, SubViewButtonsSwitchTheMousePicture)
{
    start(0);
    // The signal is counted as well as the state, since widgets follow the signal to swap the
    // pictures.
    QSignalSpy changed(controller.get(), &MainViewController::subViewChanged);
    EXPECT_EQ(controller->shownSubView(), 1);
    controller->buttonAction(MainViewController::kGoRightBtn);
    EXPECT_EQ(controller->shownSubView(), 2);
    controller->buttonAction(MainViewController::kGoLeftBtn);
    EXPECT_EQ(controller->shownSubView(), 1);
    EXPECT_EQ(changed.count(), 2);
}

// ---- The save path: what marks the page, and a write the mouse does not take ----

TEST_F(MainViewLogic, ASubWindowHandingBackEditsMarksThePageUnsaved)
{
    start(0);
    EXPECT_FALSE(surface.applyEnabled);
    // Cancel of a sub-window leaves the flag as it was.
    controller->subWindowOpened();
    // The overload without an assignment leaves the page records alone and merely re-evaluates the
    // Apply button from the unsaved flag.
    controller->windowWillClose();
    EXPECT_FALSE(surface.applyEnabled);
    // OK sets it before the window closes.
    controller->subWindowOpened();
    isNeedSave = true;
    controller->windowWillClose();
    EXPECT_TRUE(surface.applyEnabled);
    // Cancelling the question proves that the handed-back edits are guarded like direct ones: page
    // 3 is not shown.
    answers = {false};
    controller->clickStep(Step::Profile, 3);
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningNeedSave?"}));
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 1);
}

// A write can start from Apply, from OK or from a page switch answered with OK. On failure the
// three must behave alike: one message, edits and flag kept, no quit, no page change, nothing sent
// to the agent and no new binding in the library.
TEST_F(MainViewLogic, AFailedPageWriteIsSaidAndLeavesThePageUnsaved)
{
    struct Case {
        const char *name;
        int tag;          // the button pressed, or 0 for a page switch answered OK
    };
    for (const Case c : {Case{"Apply", MainViewController::kApplyBtn}, Case{"OK", MainViewController::kOkBtn},
                         Case{"page switch", 0}}) {
        SCOPED_TRACE(c.name);
        start(0);
        dialogs.clear();
        messages.clear();
        infos.clear();
        quits = 0;
        selProfile.btnInfo[5] = BTN_INFO{255, 0xFF, 6, {}};
        isNeedSave = true;
        controller->refreshApplyBtn();
        const qint64 boundBefore = store->fwProfileID[0];
        // One failing request is enough to fail the whole page write.
        mouse->device.failNext(1);
        if (c.tag != 0)
            controller->buttonAction(c.tag);
        else
            controller->clickStep(Step::Profile, 2);
        // Asserted rather than expected, because the next line reads the first entry.
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_TRUE(infos[0].contains("did not take profile 1")) << infos[0].toStdString();
        EXPECT_TRUE(isNeedSave);
        EXPECT_TRUE(surface.applyEnabled);
        EXPECT_EQ(quits, 0) << "OK does not quit with the edits unwritten";
        EXPECT_TRUE(messages.empty()) << "the agent is told nothing was written";
        EXPECT_EQ(controller->selectedIndex(Step::Profile), 1) << "the unwritten page stays shown";
        EXPECT_EQ(store->fwProfileID[0], boundBefore) << "nothing bound in the library";

        // The next Apply goes through.
        mouse->clear();
        controller->buttonAction(MainViewController::kApplyBtn);
        EXPECT_EQ(buttonCode(0, 5), 0xFF);
        EXPECT_FALSE(isNeedSave);
        EXPECT_FALSE(surface.applyEnabled);
        EXPECT_EQ(messages, (std::vector<Message>{{101, -1}}));
        EXPECT_TRUE(mouse->allAccepted());
    }
}

TEST_F(MainViewLogic, APageIsWrittenOnceWhateverArrivesDuringTheWrite)
{
    start(0);
    selProfile.btnInfo[5] = BTN_INFO{255, 0xFF, 6, {}};
    isNeedSave = true;
    // Clicks the window system hands over while the write runs.
    duringWrite = [this] {
        controller->buttonAction(MainViewController::kApplyBtn);
        controller->buttonAction(MainViewController::kOkBtn);
        controller->buttonAction(MainViewController::kReDefBtn);
        controller->clickStep(Step::Profile, 4);
    };
    mouse->clear();
    controller->buttonAction(MainViewController::kApplyBtn);
    // The inner clicks are dropped and not kept for later: one write, no quit, no reset question
    // and no page change.
    EXPECT_EQ(writeRuns, 1);
    EXPECT_EQ(count(FirmwareTest::blockWrite(5, 0)), 1);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(controller->selectedIndex(Step::Profile), 1);
    EXPECT_EQ(surface.profileStep, 1);
    EXPECT_EQ(messages, (std::vector<Message>{{101, -1}}));
}

TEST_F(MainViewLogic, AFailedResetKeepsTheDefaultsOnThePageToApply)
{
    start(0);
    // The page had no unsaved edits before, so the flag and the enabled Apply button found
    // afterwards come from the failed reset, which leaves the defaults waiting to be applied.
    mouse->device.failNext(2);
    controller->buttonAction(MainViewController::kReDefBtn);
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningReset?"}));
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_TRUE(isNeedSave);
    EXPECT_TRUE(surface.applyEnabled);
    EXPECT_TRUE(messages.empty());
}

} // namespace
