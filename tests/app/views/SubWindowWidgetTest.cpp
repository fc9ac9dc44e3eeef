// The main window's sub-window opener and the busy write on the offscreen platform: a sub-window
// is borderless, of its kind's size, modal and centred; the main view stays still until it
// closes; its OK marks the page; a write shows the busy cursor and drops the clicks that arrive
// meanwhile.
#include "BusyDeviceWrite.h"
#include "MainSubWindows.h"
#include "MainView.h"
#include "MouseOnBus.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "TempHome.h"
#include "ZqButton.h"
#include "ZqNoTitleWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = MainSubWindows::Kind;

// Shows a real MainView in a window on top of an in-process mouse, then opens and closes
// sub-windows or clicks its buttons. Device writes go through BusyDeviceWrite, with a hook that
// lets a test act in the middle of a write. Results are read from the widgets, the controller, the
// lists of dialogs and messages, and the globals selProfile and isNeedSave. Posted clicks and
// deferred deletes take effect only when events are processed, so the tests do that explicitly
// before checking.
class SubWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        MainViewEnvironment e;
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        e.showPopView = [this](const QString &key, bool) {
            dialogs.push_back(key);
            return true;
        };
        e.quit = [this] { ++quits; };
        e.showInfoMessage = [this](const QString &text) { infos.push_back(text); };
        e.runDeviceWrite = [this](const std::function<void()> &write) {
            // The hook runs inside the busy section and before the real write, so it sees the
            // cursor and can post clicks at that moment. It is tested first because calling an
            // empty std::function throws.
            BusyDeviceWrite::run([&] {
                if (duringWrite)
                    duringWrite();
                write();
            });
        };
        window = std::make_unique<ZqNoTitleWindow>(QSize(870, 660));
        view = BrafoImageView::create<MainView>(QRect(0, 0, 870, 660), e);
        window->setContentView(view);
        window->show();
        // A failure here ends SetUp and keeps the test body from running on a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(20);
    }
    void TearDown() override
    {
        // The window goes first, while the mouse and the store, a member, still exist.
        window.reset();
        mouse.reset();
    }

    // A click as the window system delivers it: press and release on the widget's centre.
    static void postClick(QWidget *widget)
    {
        // Posted events wait in the queue until the event loop runs, unlike QTest::mouseClick,
        // which delivers at once. The queue takes ownership of the events, so nothing deletes them
        // here.
        const QPointF at = QRectF(widget->rect()).center();
        const QPointF global = widget->mapToGlobal(at);
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    }

    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<ZqNoTitleWindow> window;
    MainView *view = nullptr;
    std::vector<QString> dialogs, infos;
    std::function<void()> duringWrite;
    int quits = 0;
};

TEST_F(SubWindows, ASubWindowIsModalTillItsOkMarksThePage)
{
    MainSubWindows *host = view->subWindows();
    ZqButton *apply = view->buttonWithTag(MainViewController::kApplyBtn);
    ASSERT_NE(apply, nullptr);
    // Apply starts disabled, so finding it enabled after OK shows that closing the sub-window did
    // it.
    EXPECT_FALSE(apply->isEnabled());

    auto *content = new QWidget;
    ZqNoTitleWindow *sub = host->open(Kind::Performance, content);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(sub->size(), QSize(545, 493));
    EXPECT_EQ(sub->dragHeight(), 45);
    EXPECT_EQ(sub->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(sub->contentView(), content);
    EXPECT_EQ(host->window(Kind::Performance), sub);
    EXPECT_EQ(view->controller()->isModalSeron(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(sub));

    // A second one waits; the main view's own buttons do nothing meanwhile.
    EXPECT_EQ(host->open(Kind::Light, new QWidget), nullptr);
    view->controller()->buttonAction(MainViewController::kCloseBtn);
    EXPECT_EQ(quits, 0);

    // A QPointer becomes null when its object is destroyed, so it can be asked safely after the
    // close.
    const QPointer<ZqNoTitleWindow> closing(sub);
    MainSubWindows::closeSubWindow(content, true);
    // Deferred deletes normally wait for the event loop. Sending just that event type carries them
    // out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull()) << "a closed sub-window is deleted";
    EXPECT_EQ(view->controller()->isModalSeron(), 0);
    EXPECT_TRUE(isNeedSave);
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(view->buttonWithTag(MainViewController::kOkBtn)->isEnabled());

    // Cancel leaves the page as it was.
    isNeedSave = false;
    // Changing the global flag does not touch the button, so the button is brought in line before
    // Cancel is tried.
    view->controller()->refreshApplyBtn();
    auto *other = new QWidget;
    ASSERT_NE(host->open(Kind::Light, other), nullptr);
    EXPECT_EQ(host->window(Kind::Light)->size(), QSize(678, 493));
    MainSubWindows::closeSubWindow(other, false);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(view->controller()->isModalSeron(), 0);
}

TEST_F(SubWindows, TheKeyAssignmentWindowHandsItsRecordBack)
{
    // Button 9 is the one that receives the record: the checks below look at btnInfo[9] and
    // caption 9.
    view->controller()->setSelBtnIndex(9);
    auto *content = new QWidget;
    int asked = 0;
    // The callback supplies the assignment when the window closes with OK, and is to be asked
    // exactly once. Its 6 is what arrives as btnType.
    ASSERT_NE(view->subWindows()->open(Kind::KeyAssign, content,
                                       [&] {
                                           ++asked;
                                           return std::optional<BTN_INFO>(BTN_INFO{255, 0xFF, 6, {}});
                                       }),
              nullptr);
    EXPECT_EQ(view->subWindows()->window(Kind::KeyAssign)->size(), QSize(548, 359));
    MainSubWindows::closeSubWindow(content, true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(selProfile.btnInfo[9].btnType, 6u);
    EXPECT_EQ(view->captionButton(9)->text(), "Disabled");
}

TEST_F(SubWindows, AWriteShowsTheBusyCursorAndDropsTheClicksOfItsTime)
{
    ZqButton *apply = view->buttonWithTag(MainViewController::kApplyBtn);
    // Gives the page an edit to write.
    selProfile.btnInfo[5] = BTN_INFO{255, 0xFF, 6, {}};
    isNeedSave = true;
    view->controller()->refreshApplyBtn();
    // The write fails, so the page stays unsaved and Apply enabled: a click that slipped through
    // would write again.
    mouse->device.failNext(1);
    int writes = 0;
    bool busyCursor = false;
    duringWrite = [&] {
        ++writes;
        // overrideCursor() is null when no cursor is set, so the pointer is tested before its
        // shape.
        busyCursor = QApplication::overrideCursor() != nullptr && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        postClick(apply);
        postClick(view->buttonWithTag(MainViewController::kOkBtn));
    };
    // Delivered at once, so the write and the hook inside it are over when this returns.
    QTest::mouseClick(apply, Qt::LeftButton);
    // Any click that was still queued would arrive here and raise writes to 2, or quits through
    // OK.
    QCoreApplication::processEvents();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(busyCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The failed write is reported once.
    EXPECT_EQ(infos.size(), 1u);
    EXPECT_TRUE(isNeedSave);
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(quits, 0);

    // A click after the write is a click.
    postClick(apply);
    // failNext(1) covered only the first write, so this one succeeds and clears the flag. The hook
    // is still set and posts its clicks again, and a count of 2 shows that they started no third
    // write.
    QCoreApplication::processEvents();
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(isNeedSave);
}

} // namespace
