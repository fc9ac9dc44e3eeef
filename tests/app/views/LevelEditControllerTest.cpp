// The sensitivity editors' logic (performance window and level window) against the in-process
// mouse: what a record opens as, the value rules, the level count, separate X and Y, the report
// rate written at once, Apply, OK and Cancel with the mouse's running page and message 122.
#include "FirmwareLayout.h"
#include "LevelEditController.h"
#include "LevelEditSurface.h"
#include "MouseOnBus.h"
#include "OstrixActionChannel.h"
#include "OstrixActionFirmware.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using Window = LevelEditController::Window;
// The profile slot selected on the mouse in SetUp and read back by running(), so both must use the
// same number.
constexpr int kSlot = 2;

// Stands in for the window and keeps only the latest arguments of each call. The starting values
// differ from what the tests expect, so a call that was not made shows up.
struct RecordingLevelSurface : LevelEditSurface {
    void showLevelViews(bool isXy, int n) override
    {
        xy = isXy;
        count = n;
    }
    // Stored as single value, X, Y. at() throws for a level outside 0 to 4; a negative level turns
    // into a huge index and throws too.
    void showLevelValues(int level, int s, int x, int y) override { values.at(size_t(level)) = {s, x, y}; }
    void setActiveLevel(int level) override { active = level; }
    void showSelectedBackground(int level) override { background = level; }
    void showSlider(int type, int v, int x, int y) override { slider = {type, v, x, y}; }
    void setXYChecked(bool c) override { checked = c; }
    void setLevelCountTitle(const QString &t) override { title = t; }
    void showRate(int r) override { rate = r; }
    void showLift(int l) override { lift = l; }
    // The tests expect 1 after OK and 0 after Cancel; -1 means the window was not closed.
    void closeWindow(int code) override { closed = code; }

    bool xy = false;
    int count = -1;
    std::array<std::array<int, 3>, 5> values{};
    int active = -2;
    int background = -1;
    std::array<int, 4> slider{};
    bool checked = false;
    QString title;
    int rate = -1;
    int lift = -1;
    int closed = -1;
};

// The controller runs without widgets: selProfile is the saved page it opens from, currSetProfile
// the copy being edited, and the mouse's profile block what is live. The tests check which of the
// three each action changes.
class LevelEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<ProfieController>(home.root() + QStringLiteral("/no-defaults"));
        // The global holds a plain pointer into the fixture. TearDown resets the globals while the
        // store still exists, since members are destroyed afterwards.
        sysProCon = store.get();
        OstrixAction::setProfileIndexToDevice(kSlot);
        // The page starts as a copy of what the mouse holds in the slot, so the saved and running
        // settings agree before a test changes either.
        ASSERT_TRUE(OstrixAction::getFWProfileData(kSlot));
        selProfile = currFWProfile;
        isNeedSave = false;
        // Drops the traffic of reading the profile, so the tests count only what the controller
        // sends.
        mouse.clear();
    }
    void TearDown() override { resetOstrixGlobals(); }

    // A window of that kind opened on selProfile.
    std::unique_ptr<LevelEditController> open(Window window)
    {
        LevelEditEnvironment e;
        e.setIsDpiTem = [this](bool flag) { dpiTem.push_back(flag); };
        e.showInfoMessage = [this](const QString &text) { infos.push_back(text); };
        auto controller = std::make_unique<LevelEditController>(window, e);
        // The surface must be set before filling, because filling already shows the levels,
        // slider, rate and lift on it.
        controller->setSurface(&surface);
        controller->fillSettingData();
        return controller;
    }
    // Writes to selProfile, so it has to come before open(), which reads the record once. It
    // clamps nothing, which lets tests pass a count of 0 or codes out of range.
    void setLevels(int count, int active, std::array<int, 5> x, std::array<int, 5> y)
    {
        selProfile.dpiLevel = std::uint32_t(count);
        selProfile.currSelectDPI = std::uint32_t(active);
        for (size_t n = 0; n < 5; ++n) {
            selProfile.xSensArr[n] = std::uint32_t(x[n]);
            selProfile.ySensArr[n] = std::uint32_t(y[n]);
        }
    }
    // The cast keeps bytes above 127 positive; a top level of 164 could otherwise read as a
    // negative number.
    int running(int byte) const { return std::uint8_t(mouse.profileBlock(kSlot).at(byte)); }
    // A level takes five bytes, with Y first and X right after it: level 2 has Y at offset 10 and
    // X at offset 11 from the start of the levels.
    int runningX(int level) const { return running(FirmwareLayout::kDpiLevelsByte + 1 + 5 * level); }
    int runningY(int level) const { return running(FirmwareLayout::kDpiLevelsByte + 5 * level); }
    int count(const std::string &what) const
    {
        int n = 0;
        for (const auto &t : mouse.timeline())
            n += t.what == what ? 1 : 0;
        return n;
    }

    OstrixTest::TempHome home;
    FirmwareTest::MouseOnBus mouse;
    std::unique_ptr<ProfieController> store;
    RecordingLevelSurface surface;
    std::vector<bool> dpiTem;
    std::vector<QString> infos;
};

// The last byte is the report interval in milliseconds: 1 for 1000 Hz, 8 for 125 Hz (1000 / 125).
const std::string kRate1000 = FirmwareTest::commandText({0xC4, 0x0F, 0x00, 0x00, 0x01});
const std::string kRate125 = FirmwareTest::commandText({0xC4, 0x0F, 0x00, 0x00, 0x08});

TEST_F(LevelEdit, TheCheckBoxComparesTheLevelsInUse)
{
    struct Case {
        const char *name;
        int count;
        std::array<int, 5> x, y;
        bool performance, levelWindow;
    };
    // The two windows compare different ranges. The performance window looks at the levels in use,
    // the level window at one fewer: with three in use a difference in the third does not count
    // there, and with one level it compares nothing.
    const Case cases[] = {
        {"all equal", 5, {8, 16, 32, 64, 128}, {8, 16, 32, 64, 128}, false, false},
        {"a difference beyond the levels in use", 3, {8, 16, 32, 64, 128}, {8, 16, 32, 65, 128}, false, false},
        {"only the last level in use differs", 3, {8, 16, 32, 64, 128}, {8, 16, 33, 64, 128}, true, false},
        {"the first level differs", 3, {8, 16, 32, 64, 128}, {9, 16, 32, 64, 128}, true, true},
        {"one level, differing", 1, {8, 16, 32, 64, 128}, {9, 16, 32, 64, 128}, true, false},
        {"no level", 0, {8, 16, 32, 64, 128}, {9, 16, 32, 64, 128}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setLevels(c.count, 0, c.x, c.y);
        auto performance = open(Window::Performance);
        EXPECT_EQ(performance->isSeparate(), c.performance);
        EXPECT_EQ(surface.checked, c.performance);
        EXPECT_EQ(performance->sliderShowType(), c.performance ? 2 : 1);
        // Both controllers share one surface, so what the first showed must be checked before the
        // second opens.
        auto levels = open(Window::LevelSetting);
        EXPECT_EQ(levels->isSeparate(), c.levelWindow);
        EXPECT_EQ(surface.checked, c.levelWindow);
    }
}

TEST_F(LevelEdit, OpeningShowsTheRecordClampedAndWritesTheRateOnce)
{
    // Codes are held between 2 and 164. Level 0 becomes 2/2; level 1 has X raised from 1 to 2
    // while Y stays 3; level 3 drops from 200/170 to 164/164. The single value follows X.
    setLevels(4, 2, {0, 1, 20, 200, 164}, {0, 3, 21, 170, 2});
    selProfile.liftHeight = 7;
    selProfile.poRate = 0;
    auto c = open(Window::Performance);
    EXPECT_EQ(surface.values[0], (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(surface.values[1], (std::array<int, 3>{2, 2, 3}));
    EXPECT_EQ(surface.values[3], (std::array<int, 3>{164, 164, 164}));
    EXPECT_TRUE(surface.xy);
    EXPECT_EQ(surface.count, 4);
    EXPECT_EQ(surface.active, 2);
    EXPECT_EQ(surface.background, 2);
    EXPECT_EQ(surface.slider, (std::array<int, 4>{2, 20, 20, 21})) << "the slider block holds level 3";
    EXPECT_EQ(surface.title, "4");
    EXPECT_EQ(surface.lift, 7);
    EXPECT_EQ(surface.rate, 0);
    // Rate 0 in the record stands for 125 Hz, and 3 for 1000 Hz in the tests below.
    EXPECT_EQ(count(kRate125), 1);
    EXPECT_EQ(mouse.timeline().size(), 1u) << "nothing but the rate reaches the mouse while opening";

    // The level window writes nothing at all.
    mouse.clear();
    open(Window::LevelSetting);
    EXPECT_TRUE(mouse.timeline().empty());

    // Saved clamped.
    c = open(Window::Performance);
    c->buttonAction(LevelEditController::kOkBtn);
    EXPECT_EQ(selProfile.xSensArr[0], 2u);
    EXPECT_EQ(selProfile.xSensArr[3], 164u);
    EXPECT_EQ(selProfile.ySensArr[3], 164u);
}

TEST_F(LevelEdit, TypedNumbersFollowTheValueRule)
{
    struct Case {
        long long typed;
        int code;
    };
    // A code is the typed DPI divided by 50, rounded down, then held between 2 and 164: 1234 gives
    // 24, 99 gives 1 and is raised to 2, 8249 still gives 164, and 9999 gives 199 and is cut to
    // 164.
    for (const Case t : {Case{99, 2}, Case{1234, 24}, Case{120, 2}, Case{150, 3}, Case{0, 2}, Case{8200, 164},
                         Case{8249, 164}, Case{9999, 164}, Case{-400, 2}}) {
        SCOPED_TRACE(t.typed);
        EXPECT_EQ(LevelEditController::codeOfTypedDpi(t.typed), t.code);
    }
    setLevels(5, 1, {8, 16, 32, 64, 128}, {8, 16, 32, 64, 128});
    auto c = open(Window::Performance);
    // The second argument names the field: 0 the single value, 1 X, 2 Y. While X and Y are joined,
    // the single value sets all three.
    c->onDpiChange(1, 0, 1234);
    EXPECT_EQ(surface.values[1], (std::array<int, 3>{24, 24, 24}));
    EXPECT_EQ(c->sliderValue(), 24) << "the slider block takes the typed level";
    // Separate: X and Y each their own, the single view follows X.
    c->setSeparate(true);
    c->onDpiChange(1, 2, 99);
    c->onDpiChange(1, 1, 3000);
    EXPECT_EQ(surface.values[1], (std::array<int, 3>{60, 60, 2}));
    // The slider's own single value stays at 24 from the earlier entry, although the level's
    // single view has followed X to 60.
    EXPECT_EQ(surface.slider, (std::array<int, 4>{2, 24, 60, 2}));
    // Sliders deliver codes, not DPI, so 41 is stored without dividing. 1002 is the Y slider and
    // 1001 the X slider, and both act on the active level.
    c->onSliderChange(1002, 41);
    EXPECT_EQ(surface.values[1], (std::array<int, 3>{60, 60, 41}));
    c->buttonAction(LevelEditController::kOkBtn);
    EXPECT_EQ(selProfile.xSensArr[1], 60u);
    EXPECT_EQ(selProfile.ySensArr[1], 41u);
    EXPECT_EQ(selProfile.xSensArr[2], 32u) << "other levels untouched";
}

TEST_F(LevelEdit, FewerLevelsMoveTheActiveLevelIntoRange)
{
    setLevels(5, 3, {8, 16, 32, 64, 128}, {8, 16, 32, 64, 128});
    auto c = open(Window::Performance);
    EXPECT_EQ(c->activeLevel(), 3);
    // Level index 3 no longer exists with two levels, so the last one left, index 1, becomes
    // active.
    c->onLevelCountChosen(2, "2");
    EXPECT_EQ(c->activeLevel(), 1);
    EXPECT_EQ(surface.active, 1);
    EXPECT_EQ(surface.background, 1);
    EXPECT_EQ(surface.count, 2);
    EXPECT_EQ(surface.title, "2");
    EXPECT_EQ(c->sliderValue(), 16) << "the slider block holds level 2 now";
    // A count the catalog should not hold changes the record only.
    c->onLevelCountChosen(7, "7");
    // The edited copy takes the count while the views keep the last count that could be shown.
    EXPECT_EQ(currSetProfile.dpiLevel, 7u);
    EXPECT_EQ(surface.count, 2);
    EXPECT_EQ(c->activeLevel(), 1);
    c->onLevelCountChosen(4, "4");
    EXPECT_EQ(surface.count, 4);
    EXPECT_EQ(c->activeLevel(), 1) << "more levels keep the active one";
    c->buttonAction(LevelEditController::kOkBtn);
    EXPECT_EQ(selProfile.dpiLevel, 4u);
    EXPECT_EQ(selProfile.currSelectDPI, 1u);
}

TEST_F(LevelEdit, SwitchingSeparateOffMakesEveryYItsX)
{
    setLevels(3, 0, {8, 16, 32, 64, 128}, {9, 17, 33, 65, 129});
    auto c = open(Window::Performance);
    ASSERT_TRUE(c->isSeparate());
    // The levels start with every Y one above its X, so a Y that was not copied would be noticed.
    c->setSeparate(false);
    EXPECT_FALSE(surface.xy);
    EXPECT_EQ(c->sliderShowType(), 1);
    EXPECT_EQ(c->sliderValue(), 8) << "the single value is the current X";
    c->buttonAction(LevelEditController::kOkBtn);
    // Goes through all five levels, not just the three in use: level 4 had Y 129 and must end at
    // its X, 128.
    for (size_t n = 0; n < 5; ++n)
        EXPECT_EQ(selProfile.ySensArr[n], selProfile.xSensArr[n]) << n;
    EXPECT_EQ(selProfile.xSensArr[4], 128u);
    EXPECT_TRUE(isNeedSave);
    EXPECT_EQ(surface.closed, 1);
    // OK without a preceding Apply reports false once, with no true before it.
    EXPECT_EQ(dpiTem, (std::vector<bool>{false}));
}

TEST_F(LevelEdit, ApplyWritesTheLevelsLiveAndCancelPutsTheSavedOnesBack)
{
    setLevels(4, 0, {8, 16, 32, 64, 128}, {8, 16, 32, 64, 128});
    selProfile.poRate = 3;
    selProfile.liftHeight = 2;
    auto c = open(Window::Performance);
    // The record opens with X and Y joined, so they must be separated before the two sliders can
    // give one level different values.
    c->setSeparate(true);
    // The sliders edit the active level, so this choice sends 100 and 50 to level 2 and leaves
    // level 0 at 8.
    c->onLevelChange(2);
    c->onSliderChange(1001, 100);
    c->onSliderChange(1002, 50);
    c->setLift(9);
    c->chooseRate(0);
    mouse.clear();
    c->buttonAction(LevelEditController::kApplyBtn);
    EXPECT_EQ(runningX(2), 100);
    EXPECT_EQ(runningY(2), 50);
    EXPECT_EQ(runningX(0), 8);
    // The level count sits in the high four bits and the active level in the low four: 4 * 16 + 2
    // = 66.
    EXPECT_EQ(running(FirmwareLayout::kDpiByte), 4 * 16 + 2);
    // The lift shares its byte with a fixed mark, so the expected value needs both.
    EXPECT_EQ(running(FirmwareLayout::kLiftByte), 9 | FirmwareLayout::kLiftMark);
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 8) << "125 Hz since it was chosen";
    EXPECT_EQ(dpiTem, (std::vector<bool>{true}));
    EXPECT_TRUE(mouse.allAccepted());
    EXPECT_FALSE(isNeedSave) << "Apply tries it on the mouse; the page is not changed";
    EXPECT_EQ(selProfile.xSensArr[2], 32u);

    // Cancel writes the saved page back to the mouse. Level 2 returns to 32/32, the active level
    // to 0, the lift to 2 and the rate to 1000 Hz, which chooseRate had already changed.
    c->buttonAction(LevelEditController::kCancelBtn);
    EXPECT_EQ(runningX(2), 32);
    EXPECT_EQ(runningY(2), 32);
    EXPECT_EQ(running(FirmwareLayout::kDpiByte), 4 * 16 + 0);
    EXPECT_EQ(running(FirmwareLayout::kLiftByte), 2 | FirmwareLayout::kLiftMark);
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 1) << "the saved 1000 Hz again";
    EXPECT_EQ(dpiTem, (std::vector<bool>{true, false}));
    EXPECT_EQ(surface.closed, 0);
    EXPECT_FALSE(isNeedSave);
    // The edited copy is put back as well, not just the mouse.
    EXPECT_EQ(currSetProfile.xSensArr[2], 32u);
    EXPECT_TRUE(mouse.allAccepted());
}

TEST_F(LevelEdit, TheRateChosenIsKeptByOk)
{
    selProfile.poRate = 1;
    auto c = open(Window::Performance);
    // Opening has already sent the old rate; clearing here leaves only the commands that follow
    // the choice.
    mouse.clear();
    c->chooseRate(3);
    EXPECT_EQ(count(kRate1000), 1) << "at once, before Apply or OK";
    c->buttonAction(LevelEditController::kOkBtn);
    EXPECT_EQ(selProfile.poRate, 3u);
    // Still one, the command from choosing; OK only stores the rate in the page.
    EXPECT_EQ(count(kRate1000), 1) << "OK writes nothing";
}

TEST_F(LevelEdit, TheLevelWindowHasNoRateAndNoMessage)
{
    setLevels(3, 0, {8, 16, 32, 64, 128}, {8, 16, 32, 64, 128});
    auto c = open(Window::LevelSetting);
    EXPECT_EQ(surface.count, 3);
    c->onDpiChange(0, 0, 2500);
    c->buttonAction(LevelEditController::kLevelApplyBtn);
    // 2500 DPI is code 50, live on the mouse after Apply while the page still holds 8, which is
    // what Cancel brings back.
    EXPECT_EQ(runningX(0), 50);
    c->buttonAction(LevelEditController::kLevelCancelBtn);
    EXPECT_EQ(runningX(0), 8);
    EXPECT_EQ(surface.closed, 0);
    EXPECT_EQ(count(kRate1000) + count(kRate125), 0);
    // A new controller starts from the page, which the cancelled one left unchanged, so the value
    // has to be typed again.
    c = open(Window::LevelSetting);
    c->onDpiChange(0, 0, 2500);
    c->buttonAction(LevelEditController::kLevelOkBtn);
    EXPECT_EQ(surface.closed, 1);
    EXPECT_EQ(selProfile.xSensArr[0], 50u);
    EXPECT_TRUE(isNeedSave);
    // Apply, Cancel and OK in this window do not report through setIsDpiTem, unlike those of the
    // performance window.
    EXPECT_TRUE(dpiTem.empty());
}

TEST_F(LevelEdit, AWriteTheMouseRefusesIsSaid)
{
    auto c = open(Window::Performance);
    // Armed after opening, because the rate written while opening would otherwise use up the one
    // refusal.
    mouse.device.failNext(1);
    c->buttonAction(LevelEditController::kApplyBtn);
    // Stops the test if there is no message, since the next line reads the first entry.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_TRUE(infos[0].contains("sensitivity settings")) << infos[0].toStdString();
    mouse.device.failNext(1);
    c->chooseRate(2);
    EXPECT_EQ(infos.size(), 2u);
}

TEST_F(LevelEdit, TheOpeningRateWaitsForTheWindowButNotForAnotherWrite)
{
    selProfile.poRate = 0;
    for (const bool applyFirst : {false, true}) {
        SCOPED_TRACE(applyFirst ? "Apply before the window is up" : "the window comes up");
        mouse.clear();
        // The environment is left empty, so opening, Apply and flushing must also work with none
        // of the callbacks set.
        LevelEditController c(Window::Performance, {});
        c.setSurface(&surface);
        // Has to be set before filling, which is where the opening rate would otherwise be sent.
        c.setDeferLiveWrites(true);
        c.fillSettingData();
        EXPECT_TRUE(mouse.timeline().empty());
        if (applyFirst)
            c.buttonAction(LevelEditController::kApplyBtn);
        // When Apply came first it has already sent the waiting rate, ahead of its own writes, and
        // neither flush may repeat it. Otherwise the first flush sends it and the second finds
        // nothing waiting.
        c.flushLiveWrites();
        c.flushLiveWrites();
        EXPECT_EQ(count(kRate125), 1) << "written once";
        ASSERT_FALSE(mouse.timeline().empty());
        EXPECT_EQ(mouse.timeline().front().what, kRate125) << "the rate goes first";
        EXPECT_TRUE(mouse.allAccepted());
    }
}

} // namespace
