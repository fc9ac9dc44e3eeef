// The application shell on the offscreen platform: the main window's size and drag band, the
// application menu with the on-screen-display item and its right-click opening, and the help
// page found beside the programs of the build tree.
#include "AppDelegate.h"
#include "AppResources.h"
#include "DeferredPacer.h"
#include "MainView.h"
#include "MainViewLayout.h"
#include "MouseOnBus.h"
#include "OstrixActionChannel.h"
#include "ProfieController.h"
#include "TempHome.h"
#include "ZqButton.h"
#include "ZqTextField.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts the shell against a mouse on a test bus and waits until its window is exposed. The mouse
// must exist before the delegate and outlive it, so TearDown destroys the delegate first.
class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        MainViewEnvironment e;
        // The fixture keeps ownership and hands out a plain pointer, so tests can inspect the same
        // store the shell uses. A second call would destroy the first store and leave earlier
        // pointers dangling.
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        // Answers true at once, so no test has to wait for somebody to close a dialog.
        e.showPopView = [](const QString &, bool) { return true; };
        e.sendFlagToDaemon = [this](int code, bool flag) { messages.push_back({code, flag}); };
        delegate = std::make_unique<AppDelegate>(e);
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    }
    void TearDown() override
    {
        delegate.reset();
        mouse.reset();
    }

    // Declared first, so it is set up before the other members and destroyed after them, the store
    // included.
    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<AppDelegate> delegate;
    std::vector<std::pair<int, bool>> messages;
};

// The program's own start reads the mouse while the window is built: the window appears only
// with the mouse's page in it, and a second start's Activate does not show it sooner.
TEST(ShellStart, TheWindowAppearsOnlyWithTheMousesOwnPage)
{
    OstrixTest::TempHome home;
    FirmwareTest::MouseOnBus mouse;
    // The device counts profiles from 0 and the window from 1, so index 3 must appear below as
    // selection 4 and "Profile 4".
    OstrixAction::setProfileIndexToDevice(3);
    // Waits advance the mouse's own clock by the requested milliseconds.
    FirmwareTest::DeferredPacer pacer([&mouse](int ms) { mouse.now += ms; });
    std::unique_ptr<ProfieController> store;
    MainViewEnvironment e;
    e.profileStore = [&store] {
        store = std::make_unique<ProfieController>();
        return store.get();
    };
    e.showPopView = [](const QString &, bool) { return true; };
    e.readPageWhileBuilding = true;
    AppDelegate delegate(e);
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.window(), nullptr);
    EXPECT_FALSE(delegate.window()->isVisible());
    delegate.Activate();
    EXPECT_FALSE(delegate.window()->isVisible()) << "not before the page is read";

    // The spy counts only signals emitted after it is created, and wait() runs the event loop
    // until one arrives or five seconds pass. If the page had already been shown by now, this wait
    // would time out.
    QSignalSpy shown(delegate.mainView()->controller(), &MainViewController::pageShown);
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_TRUE(delegate.window()->isVisible());
    EXPECT_EQ(delegate.mainView()->controller()->selectedIndex(MainViewController::Step::Profile), 4);
    EXPECT_EQ(delegate.mainView()->profileNameTxt()->text(), "Profile 4");
    EXPECT_NE(delegate.applicationMenu(), nullptr);
    EXPECT_FALSE(delegate.mainView()->captionButton(0)->text().isEmpty());
    EXPECT_TRUE(mouse.allAccepted());
}

TEST_F(Shell, TheMainWindowIsDraggableByItsTopBand)
{
    ZqNoTitleWindow *window = delegate->window();
    EXPECT_EQ(window->size(), OstrixLayout::kMainViewSize);
    EXPECT_TRUE(window->isCanDrag());
    EXPECT_EQ(window->dragHeight(), 130);
    EXPECT_EQ(window->windowTitle(), "Ostrix Option");
    EXPECT_FALSE(window->windowIcon().pixmap(32, 32).isNull()) << "the window has its own icon";
    EXPECT_EQ(window->contentView(), delegate->mainView());
    EXPECT_TRUE(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(Shell, TheApplicationMenuSwitchesTheOnScreenDisplay)
{
    QMenu *menu = delegate->applicationMenu();
    // Separators are skipped here but counted by actions().at(1) below, so that lookup relies on
    // no separator standing before the display item.
    QStringList titles;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            titles << action->text();
    }
    // The texts of Tooltip.xml, not its keys.
    EXPECT_EQ(titles, (QStringList{"About Ostrix Option", "Turn off the on-screen display", "Register your Ostrix",
                                   "Quit Ostrix Option"}));
    delegate->osdClick();
    EXPECT_FALSE(store->isOSD());
    EXPECT_EQ(menu->actions().at(1)->text(), "Turn on the on-screen display");
    delegate->osdClick();
    EXPECT_TRUE(store->isOSD());
    // The whole list is compared, so the order matters and a further message, even one sent during
    // start, would fail.
    EXPECT_EQ(messages, (std::vector<std::pair<int, bool>>{{110, false}, {110, true}}));
}

TEST_F(Shell, ARightClickOnTheTopBandOpensTheMenu)
{
    MainView *view = delegate->mainView();
    // The band is 130 high, so y 200 lies below it and y 60 inside.
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(120, 200));
    EXPECT_FALSE(delegate->applicationMenu()->isVisible()) << "below the band";
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(120, 60));
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate->applicationMenu()->isVisible(); }, 1000));
    // The menu has to be closed before the button is tried, or the second wait would pass on the
    // menu still open from the right-click.
    delegate->applicationMenu()->hide();
    auto *button = view->findChild<ZqButton *>("applicationMenuBtn");
    // findChild returns null when no child has that name, so this has to stop the test before the
    // click uses the pointer.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate->applicationMenu()->isVisible(); }, 1000));
    delegate->applicationMenu()->hide();
}

TEST(AppResources, TheHelpPageIsFoundBesideTheBuildTree)
{
    // The ending alone would accept a path to nothing, so the file's existence is checked as well.
    const QString path = AppResources::helpPagePath();
    EXPECT_TRUE(path.endsWith("/Help/UserInterfaceSetupGuide_en.html")) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
}

} // namespace
