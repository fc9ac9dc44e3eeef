// The performance window and the level window as a user drives them, on the offscreen platform
// against the in-process mouse: opened from the main window, typed into, clicked, slid, closed
// with OK, Cancel or Escape; what the page and the mouse hold afterwards. With OSTRIX_SHOTS set
// to a folder, each state is also saved there as a picture for looking at.
#include "FirmwareLayout.h"
#include "LevelSettingView.h"
#include "MainSubWindows.h"
#include "MainView.h"
#include "MouseOnBus.h"
#include "OstrixActionCatalog.h"
#include "OstrixGlobals.h"
#include "PerformanceView.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "TempHome.h"
#include "ZqButton.h"
#include "ZqMenulist.h"
#include "ZqNoTitleWindow.h"
#include "ZqNumberTextField.h"
#include "ZqProgressBar.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = MainSubWindows::Kind;
using Tag = LevelEditController::Tag;

// Does nothing unless the variable is set, so the tests can call it freely. The result of the save
// is ignored: a folder that does not exist costs the picture, not the test.
void shoot(QWidget *window, const char *name)
{
    const QString folder = qEnvironmentVariable("OSTRIX_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + QLatin1StringView(name) + QStringLiteral(".png"));
}

// Types text into a field as a user does: click into it, replace its text, press Enter.
void typeInto(ZqNumberTextField *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
    // The tests read the field's corrected text right after this returns, so the entry must be
    // finished by this key press.
    QTest::keyClick(field, Qt::Key_Return);
}

// Each test gets its own mouse, profile store and exposed main window. The tests then act only
// through widgets and check three places: the page in selProfile, the isNeedSave flag and the
// bytes the mouse holds.
class LevelWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made before the main window and dropped after it in TearDown, so whatever the window
        // does while starting or closing meets the in-process mouse.
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        MainViewEnvironment e;
        // The fixture owns the store and the view gets a bare pointer. The store outlives the view
        // because TearDown drops the window first. A second call would replace the store and leave
        // the earlier pointer dangling.
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        // Answers yes to every question at once, so no dialog can hold up a test.
        e.showPopView = [](const QString &, bool) { return true; };
        e.quit = [] {};
        window = std::make_unique<ZqNoTitleWindow>(QSize(870, 660));
        main = BrafoImageView::create<MainView>(QRect(0, 0, 870, 660), e);
        window->setContentView(main);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Gives the event loop time for work queued at startup, so that its traffic is recorded
        // before the clear below and not during the test.
        QTest::qWait(20);
        mouse->clear();
    }
    void TearDown() override
    {
        // The window goes first, while the mouse and the store it may still use are alive. The raw
        // pointer main is not valid after this line.
        window.reset();
        mouse.reset();
    }

    // Opens the window by its button in the main window and returns its content. The result is
    // null if no window was registered or its content is of another type, so callers assert on it
    // before use.
    PerformanceView *openPerformance()
    {
        QTest::mouseClick(main->buttonWithTag(MainViewController::kPreformanceBtn), Qt::LeftButton);
        ZqNoTitleWindow *sub = main->subWindows()->window(Kind::Performance);
        if (sub == nullptr)
            return nullptr;
        // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sub));
        return qobject_cast<PerformanceView *>(sub->contentView());
    }
    // One byte of profile block 0 as the mouse holds it now. The cast matters because char may be
    // signed: a stored 200 would otherwise read as -56.
    int running(int byte) const { return std::uint8_t(mouse->profileBlock(0).at(byte)); }

    // Declared first and so destroyed last, after the store and the windows declared below it.
    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<ZqNoTitleWindow> window;
    MainView *main = nullptr;
};

// One long session in which every step builds on the one before: level count, typed values,
// separate axes, lift height and rate, then OK to the page and Apply to the mouse. Moving a step
// changes the numbers expected further down.
TEST_F(LevelWindows, FourLevelsWithSeparateXAndYAndARateReachThePage)
{
    PerformanceView *view = openPerformance();
    ASSERT_NE(view, nullptr);
    QWidget *sub = view->window();
    EXPECT_EQ(sub->size(), QSize(545, 493));
    shoot(sub, "performance-single");
    EXPECT_EQ(view->buttonWithTag(Tag::kLevelSelBtn)->text(), QString::number(selProfile.dpiLevel));
    EXPECT_TRUE(view->buttonWithTag(Tag::kRate1000Btn)->isSelected()) << "the page's 1000 Hz";
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 1) << "opening wrote the saved rate";

    // Four levels from the list.
    QTest::mouseClick(view->buttonWithTag(Tag::kLevelSelBtn), Qt::LeftButton);
    QListWidget *entries = view->levelMenuList()->listWidget();
    ASSERT_TRUE(view->levelMenuList()->isVisible());
    // The click below needs the entry at index 3, and the levels run up to five.
    ASSERT_GE(entries->count(), 5);
    shoot(view->levelMenuList(), "performance-level-list");
    // List entries are not widgets of their own, so the click goes to the viewport at the middle
    // of the entry's rectangle. Index 3 is the fourth entry, "4".
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(3)).center());
    EXPECT_EQ(view->buttonWithTag(Tag::kLevelSelBtn)->text(), "4");
    // Level views count from 0: index 4 is the fifth level, index 3 the last one in use.
    EXPECT_FALSE(view->levelView(4)->isVisible());
    EXPECT_TRUE(view->levelView(3)->isVisible());
    EXPECT_FALSE(view->levelBackground(4)->isEnabled()) << "a level not in use cannot be chosen";
    // The click on the disabled background must change nothing, so the active level is still the
    // page's.
    QTest::mouseClick(view->levelBackground(4), Qt::LeftButton);
    EXPECT_EQ(view->controller()->activeLevel(), int(selProfile.currSelectDPI));

    // Level 2 typed: 1234 becomes 1200.
    typeInto(view->levelView(1)->dpiEdt(), "1234");
    // The slider counts in steps of 50, so 1200 is 24 steps. The expected value is below what was
    // typed, although 1250 would be nearer to 1234.
    EXPECT_EQ(view->levelView(1)->dpiEdt()->text(), "1200");
    EXPECT_TRUE(view->levelView(1)->isActive());
    EXPECT_EQ(view->dpiSliderView()->dpiValue(), 24);
    EXPECT_EQ(view->dpiSliderView()->upLab()->text(), "1200");

    // Separate X and Y, then level 3's Y typed and level 3's X moved with the keyboard.
    QTest::mouseClick(view->buttonWithTag(Tag::kEnableXYChk), Qt::LeftButton);
    // With separate axes the X and Y view takes the place of the single one for the same level,
    // and the second bar, for Y, appears.
    EXPECT_TRUE(view->levelXYView(1)->isVisible());
    EXPECT_FALSE(view->levelView(1)->isVisible());
    EXPECT_TRUE(view->dpiSliderView()->downPro()->isVisible());
    typeInto(view->levelXYView(2)->dpiYEdt(), "99");
    // 100 is 2 steps of 50, the value looked for in ySensArr[2] after OK.
    EXPECT_EQ(view->levelXYView(2)->dpiYEdt()->text(), "100");
    // Typing into a level also makes it the active one, so the bars below now belong to level 3.
    EXPECT_TRUE(view->levelXYView(2)->isActive());
    EXPECT_FALSE(view->levelXYView(1)->isActive());
    ZqProgressBar *x = view->dpiSliderView()->upPro();
    x->setFocus();
    // Level 3's X comes from the saved page and is not fixed here, so the expectations are
    // relative to it. One press of Right is one step: a bar at 16 would go to 17 and the field
    // would read 850.
    const int before = x->intValue();
    QTest::keyClick(x, Qt::Key_Right);
    EXPECT_EQ(view->levelXYView(2)->dpiXEdt()->text(), QString::number((before + 1) * 50));
    EXPECT_EQ(view->dpiSliderView()->downLab()->text(), "100");
    // Lift height with the keyboard, and 500 Hz at once.
    view->liftPro()->setFocus();
    QTest::keyClick(view->liftPro(), Qt::Key_End);
    QTest::mouseClick(view->buttonWithTag(Tag::kRate1000Btn - 1), Qt::LeftButton);
    // The byte holds the interval, 1000 divided by the rate: 1 for 1000 Hz, 2 for 500 Hz, 8 for
    // 125 Hz. It changes on the click, before OK or Apply.
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 2);
    shoot(sub, "performance-separate");

    const int level3X = before + 1;
    QTest::mouseClick(view->buttonWithTag(Tag::kOkBtn), Qt::LeftButton);
    // Carries out pending deferred deletions now, since no event loop runs here to do it. After
    // this, view, sub and the bar x must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->subWindows()->window(Kind::Performance), nullptr);
    EXPECT_TRUE(isNeedSave);
    EXPECT_TRUE(main->buttonWithTag(MainViewController::kApplyBtn)->isEnabled());
    EXPECT_EQ(selProfile.dpiLevel, 4u);
    // The active level counts from 0, so 2 is level 3, while dpiLevel above is a plain count.
    EXPECT_EQ(selProfile.currSelectDPI, 2u);
    // Level 2 was typed before the axes were separated, so its 24 steps stand in both arrays.
    EXPECT_EQ(selProfile.xSensArr[1], 24u);
    EXPECT_EQ(selProfile.ySensArr[1], 24u);
    EXPECT_EQ(selProfile.xSensArr[2], std::uint32_t(level3X));
    EXPECT_EQ(selProfile.ySensArr[2], 2u);
    EXPECT_EQ(selProfile.poRate, 2u);
    EXPECT_EQ(selProfile.liftHeight, 30u);

    // The main window's Apply writes the whole slot.
    QTest::mouseClick(main->buttonWithTag(MainViewController::kApplyBtn), Qt::LeftButton);
    EXPECT_FALSE(isNeedSave);
    // The level count sits in the upper four bits and the active level, from 0, in the lower four:
    // 4 * 16 + 2 = 66.
    EXPECT_EQ(running(FirmwareLayout::kDpiByte), 4 * 16 + 2);
    // Each level takes five bytes, so level 3 starts at offset 10. Its first byte is Y and the
    // next one X, both in steps of 50.
    EXPECT_EQ(running(FirmwareLayout::kDpiLevelsByte + 5 * 2), 2);
    EXPECT_EQ(running(FirmwareLayout::kDpiLevelsByte + 5 * 2 + 1), level3X);
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 2);
    EXPECT_TRUE(mouse->allAccepted());
}

// Rate and Apply both reach the mouse while the window is open, but the page is left alone. That
// is what lets Escape write the saved values back.
TEST_F(LevelWindows, EscapeCancelsAndPutsTheSavedRateBack)
{
    PerformanceView *view = openPerformance();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->buttonWithTag(Tag::kRate125Btn), Qt::LeftButton);
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 8);
    typeInto(view->levelView(0)->dpiEdt(), "5000");
    // Apply from the keyboard: Tab reaches it, Space presses it.
    ZqButton *apply = view->buttonWithTag(Tag::kApplyBtn);
    apply->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(apply->currentLook(), ZqButton::Look::Over) << "the keyboard's place shows";
    QTest::keyClick(apply, Qt::Key_Space);
    // 5000 / 50 = 100, in the X byte of level 1, which is the second byte of its entry.
    EXPECT_EQ(running(FirmwareLayout::kDpiLevelsByte + 1), 100);
    // Apply in this window only tries the values on the mouse, so there is nothing to save yet.
    EXPECT_FALSE(isNeedSave);
    QTest::keyClick(view, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->subWindows()->window(Kind::Performance), nullptr);
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 1);
    // The page was never changed, so it still gives the value the mouse must be back to.
    EXPECT_EQ(running(FirmwareLayout::kDpiLevelsByte + 1), int(selProfile.xSensArr[0]));
    EXPECT_FALSE(isNeedSave);
    EXPECT_FALSE(main->buttonWithTag(MainViewController::kApplyBtn)->isEnabled());
    EXPECT_TRUE(mouse->allAccepted());
}

TEST_F(LevelWindows, ClosedByTheWindowManagerItCancels)
{
    PerformanceView *view = openPerformance();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->buttonWithTag(Tag::kRate125Btn), Qt::LeftButton);
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 8);
    // Closes the window directly instead of through Cancel or Escape, and has to undo the same
    // live changes.
    view->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->subWindows()->window(Kind::Performance), nullptr);
    // The main window's count of modal windows must return to 0 on this path too.
    EXPECT_EQ(main->controller()->isModalSeron(), 0);
    EXPECT_EQ(running(FirmwareLayout::kIntervalByte), 1) << "the saved rate is back";
    EXPECT_FALSE(isNeedSave);
    EXPECT_TRUE(mouse->allAccepted());
}

// Runs the window twice, once for each button, and checks the returned code, the flag, the page
// and the mouse after each run.
TEST_F(LevelWindows, TheLevelWindowRunsModallyAndEndsWithItsCode)
{
    struct Case {
        const char *name;
        int closeTag;
        int code;
    };
    for (const Case c : {Case{"OK", Tag::kLevelOkBtn, 1}, Case{"Cancel", Tag::kLevelCancelBtn, 0}}) {
        SCOPED_TRACE(c.name);
        // The OK round leaves the flag set, which would spoil the check in the Cancel round.
        isNeedSave = false;
        const std::uint32_t saved = selProfile.xSensArr[0];
        bool seen = false;
        // runModalWindow blocks until the window closes, so the steps are queued beforehand and
        // run inside its event loop. The captured references stay valid because the call returns
        // within the same round.
        QTimer::singleShot(0, [&] {
            auto *modal = qobject_cast<ZqNoTitleWindow *>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            auto *view = qobject_cast<LevelSettingView *>(modal->contentView());
            ASSERT_NE(view, nullptr);
            // An ASSERT in the lambda leaves only the lambda. This flag tells the outer test that
            // the window was found and the steps were reached.
            seen = true;
            EXPECT_EQ(modal->size(), QSize(548, 359));
            EXPECT_EQ(modal->dragHeight(), 70);
            EXPECT_EQ(view->buttonWithTag(Tag::kLevelSelBtn), nullptr) << "no level count here";
            EXPECT_EQ(view->liftPro(), nullptr);
            shoot(modal, "level-window");
            typeInto(view->levelView(0)->dpiEdt(), "2500");
            QTest::mouseClick(view->buttonWithTag(Tag::kLevelApplyBtn), Qt::LeftButton);
            // 2500 / 50 = 50 steps, on the mouse while the window is still open.
            EXPECT_EQ(running(FirmwareLayout::kDpiLevelsByte + 1), 50);
            QTest::mouseClick(view->buttonWithTag(Tag::kLevelEnableXYChk), Qt::LeftButton);
            shoot(modal, "level-window-separate");
            // Ends the modal run, so the blocked call below returns with the code that goes with
            // this button.
            QTest::mouseClick(view->buttonWithTag(c.closeTag), Qt::LeftButton);
        });
        EXPECT_EQ(LevelSettingView::runModalWindow(main), c.code);
        EXPECT_TRUE(seen);
        EXPECT_EQ(isNeedSave, c.code == 1);
        EXPECT_EQ(selProfile.xSensArr[0], c.code == 1 ? 50u : saved);
        EXPECT_EQ(running(FirmwareLayout::kDpiLevelsByte + 1), int(selProfile.xSensArr[0])) << "Cancel put it back";
    }
    EXPECT_TRUE(mouse->allAccepted());
}

} // namespace
