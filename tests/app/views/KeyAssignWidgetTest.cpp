// The assignment dialog's widgets on the offscreen platform against the in-process mouse: a
// caption click opens it (and the only left click refuses), its record goes back to the page
// when it closes, keys reach the keyboard choice by their native codes, the repeat-count window
// opens for its mode and keeps or drops the count, closing the window acts as Cancel.
#include "ButtonEntryCodec.h"
#include "KeyAssignView.h"
#include "MainSubWindows.h"
#include "MainView.h"
#include "MenuInfo.h"
#include "MouseOnBus.h"
#include "OstrixActionCatalog.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "SingleKeyPageModel.h"
#include "SubSingleKeyView.h"
#include "SubTKeyView.h"
#include "TempHome.h"
#include "TkeyRepeatView.h"
#include "ZqButton.h"
#include "ZqMenulist.h"
#include "ZqNoTitleWindow.h"
#include "ZqNumberTextField.h"
#include "ZqSetpPanelObj.h"
#include "ZqTextField.h"
#include "ZqTreeNode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The tags do not follow the record indices by one offset: 145 goes with index 7 but 140 with
// index 0.
constexpr int kCaptionRightBtn1 = 145; // BTN_INFO index 7
constexpr int kCaptionLeftClick = 140; // BTN_INFO index 0

// Each test gets a fresh mouse, main window and view. The tests act through widgets and direct
// handler calls, then read the outcome from the globals (selProfile, isNeedSave), from the mouse's
// profile block and from the two lists the callbacks fill.
class KeyAssignWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mouse has to exist before the view is created, and TearDown drops it after the
        // window.
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        MainViewEnvironment e;
        // The fixture keeps ownership and hands out a plain pointer; a second call would destroy
        // the store handed out before.
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        // Only records the key and reports success, so no popup has to be answered.
        e.showPopView = [this](const QString &key, bool) {
            dialogs.push_back(key);
            return true;
        };
        e.quit = [] {};
        e.showInfoMessage = [this](const QString &text) { infos.push_back(text); };
        window = std::make_unique<ZqNoTitleWindow>(QSize(870, 660));
        view = BrafoImageView::create<MainView>(QRect(0, 0, 870, 660), e);
        window->setContentView(view);
        window->show();
        // The view is set before this check because TearDown uses it, and TearDown runs even when
        // a fatal failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(20);
    }
    void TearDown() override
    {
        // The dialog closes first, and pending events are handled while the view and the mouse
        // still exist. Only then do the window and, last, the mouse go.
        if (ZqNoTitleWindow *dialog = view->subWindows()->window(MainSubWindows::Kind::KeyAssign))
            dialog->close();
        QCoreApplication::processEvents();
        window.reset();
        mouse.reset();
    }

    ZqButton *caption(int tag) const
    {
        for (ZqButton *button : view->findChildren<ZqButton *>())
            if (button->tag() == tag)
                return button;
        return nullptr;
    }
    // Opens the dialog of a caption; nullptr when none opened.
    KeyAssignView *openDialog(int captionTag)
    {
        // The click is delivered synchronously and the lookup follows without waiting, so the
        // dialog must be open by the time the click handler returns.
        QTest::mouseClick(caption(captionTag), Qt::LeftButton);
        ZqNoTitleWindow *dialog = view->subWindows()->window(MainSubWindows::Kind::KeyAssign);
        return dialog ? qobject_cast<KeyAssignView *>(dialog->contentView()) : nullptr;
    }
    // The category counts from 1 and the node's children from 0, so category 3 picks child 2. The
    // handler is called directly, without opening the list. A failed assertion leaves only this
    // helper, not the calling test.
    void chooseCategory(KeyAssignView *dialog, int category)
    {
        ZqMenulist *list = dialog->keyAssMenuList();
        ZqTreeNode *node = keyAssignMenuNode->childAtIndex(category - 1);
        ASSERT_NE(node, nullptr);
        dialog->onMenulistSelected(list, node);
    }
    // sendEvent returns after the target has handled the event, so callers can check the text at
    // once.
    void key(QWidget *target, QEvent::Type type, quint32 nativeScanCode)
    {
        // The key enum is deliberately wrong: only the native code may count.
        QKeyEvent event(type, Qt::Key_F35, Qt::NoModifier, nativeScanCode, 0, 0, QString());
        QApplication::sendEvent(target, &event);
    }
    // Checks visibility as well as the pointer, because a window that is merely hidden must not
    // count as open.
    bool dialogOpen() const
    {
        ZqNoTitleWindow *dialog = view->subWindows()->window(MainSubWindows::Kind::KeyAssign);
        return dialog && dialog->isVisible();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<ZqNoTitleWindow> window;
    MainView *view = nullptr;
    std::vector<QString> dialogs, infos;
};

TEST_F(KeyAssignWidgets, TheOnlyLeftClickRefusesAndASecondOneLetsTheDialogOpen)
{
    EXPECT_EQ(openDialog(kCaptionLeftClick), nullptr);
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningNeedLeft"}));
    // Button 7 becomes a second left click, so the click that was refused above is now accepted.
    selProfile.btnInfo[7] = selProfile.btnInfo[0];
    KeyAssignView *dialog = openDialog(kCaptionLeftClick);
    ASSERT_NE(dialog, nullptr);
    ZqNoTitleWindow *frame = view->subWindows()->window(MainSubWindows::Kind::KeyAssign);
    EXPECT_EQ(frame->size(), QSize(548, 359));
    EXPECT_EQ(frame->dragHeight(), 45);
    EXPECT_TRUE(frame->isInModalSession());
    EXPECT_EQ(dialog->controller()->btnIndex(), 0);
    EXPECT_EQ(dialog->comSelBtn()->text(), "Mouse function or key");
    EXPECT_TRUE(dialog->singleKeyView()->isVisible());
    EXPECT_FALSE(dialog->tkeyView()->isVisible());
}

TEST_F(KeyAssignWidgets, ShiftThenAOnTheKeyboardChoiceAndOkGivesThePageTheKey)
{
    KeyAssignView *dialog = openDialog(kCaptionRightBtn1);
    ASSERT_NE(dialog, nullptr);
    chooseCategory(dialog, 3);
    SubSingleKeyView *page = dialog->singleKeyView();
    // While the mouse choice is active, keys go on.
    key(page, QEvent::KeyPress, 38);
    EXPECT_TRUE(page->newKeyEdt()->text().isEmpty());
    // Choosing the keyboard swaps the two inputs: the mouse function button is disabled and the
    // key field enabled.
    QTest::mouseClick(page->keybordChk(), Qt::LeftButton);
    EXPECT_FALSE(page->selBtn()->isEnabled());
    EXPECT_TRUE(page->newKeyEdt()->isEnabled());
    key(page, QEvent::KeyPress, 50); // left Shift
    EXPECT_EQ(page->newKeyEdt()->text(), "Left Shift");
    key(page, QEvent::KeyPress, 38); // A
    key(page, QEvent::KeyRelease, 38);
    // Releases leave the field alone. A's press replaced "Left Shift", and "A" stays after both
    // keys are up.
    key(page, QEvent::KeyRelease, 50);
    EXPECT_EQ(page->newKeyEdt()->text(), "A");
    // Tab is assignable too: the page takes it before focus moves.
    key(page, QEvent::KeyPress, 23);
    EXPECT_EQ(page->newKeyEdt()->text(), "Tab");
    // Puts A back in place of Tab, so the record checked after OK is that of the last key pressed.
    key(page, QEvent::KeyPress, 38);

    EXPECT_FALSE(view->buttonWithTag(MainViewController::kApplyBtn)->isEnabled());
    QTest::mouseClick(dialog->okBtn(), Qt::LeftButton);
    // Closing may need the event loop, so this waits rather than checking once.
    QTRY_VERIFY(!dialogOpen());
    EXPECT_EQ(selProfile.btnInfo[7].FuncTableId, 2u);
    EXPECT_EQ(selProfile.btnInfo[7].KeyBit[0], 0u) << "A";
    EXPECT_EQ(selProfile.btnInfo[7].btnType, 3u);
    EXPECT_EQ(view->captionButton(7)->text(), "A");
    EXPECT_TRUE(isNeedSave);
    EXPECT_TRUE(view->buttonWithTag(MainViewController::kApplyBtn)->isEnabled());
}

TEST_F(KeyAssignWidgets, ClosingTheWindowActsAsCancelAfterApply)
{
    // A copy taken before the dialog opens, to compare with the page and the mouse after Cancel.
    const BTN_INFO before = selProfile.btnInfo[7];
    KeyAssignView *dialog = openDialog(kCaptionRightBtn1);
    ASSERT_NE(dialog, nullptr);
    chooseCategory(dialog, 6);
    QTest::mouseClick(dialog->applyBtn(), Qt::LeftButton);
    EXPECT_TRUE(dialogOpen()) << "Apply keeps the window open";
    // The button's entry in the profile block: entries start at byte 58 and take five bytes each,
    // so index 7 starts at 58 + 35 = 93.
    const int at = 58 + 5 * 7;
    EXPECT_EQ(std::uint8_t(mouse->profileBlock(0).at(at)), 0xFFu) << "the disabled button is live";
    view->subWindows()->window(MainSubWindows::Kind::KeyAssign)->close();
    QTRY_VERIFY(!dialogOpen());
    EXPECT_EQ(selProfile.btnInfo[7], before);
    // The expected byte comes from encoding the old record, so the check does not depend on what
    // button 7 holds by default.
    const ButtonEntryCodec::ButtonEntry back = ButtonEntryCodec::encodeLive(before);
    EXPECT_EQ(std::uint8_t(mouse->profileBlock(0).at(at)), back[0]) << "the page's record is live again";
    EXPECT_FALSE(isNeedSave);
    EXPECT_TRUE(mouse->allAccepted());
    EXPECT_TRUE(infos.empty());
}

TEST_F(KeyAssignWidgets, TheRepeatCountWindowOpensForItsModeAndCancelKeepsTheCount)
{
    // Starts as "Play once" with 25 already stored as the count, so the count window has an old
    // value to show.
    selProfile.btnInfo[7] = BTN_INFO{6, 6, 2, {1, 25, 0, 0}, {}, 0};
    KeyAssignView *dialog = openDialog(kCaptionRightBtn1);
    ASSERT_NE(dialog, nullptr);
    SubTKeyView *page = dialog->tkeyView();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->repeatSelBtn()->text(), "Play once");
    ZqTreeNode *countMode = repeatMenuNode->childAtIndex(1);

    // Must be called before the mode is chosen: the timer fires 150 ms after the window's own
    // delay, finds the window by object name, notes the count it shows, types a new one and
    // clicks. If no window is found, shown stays at -1 and the caller's wait fails.
    const auto answer = [](bool ok, int typed, int *shown) {
        QTimer::singleShot(SubTKeyView::kCountWindowDelayMs + 150, [=] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() != "RepeatCountWindow" || !top->isVisible())
                    continue;
                auto *content = qobject_cast<TkeyRepeatView *>(static_cast<ZqNoTitleWindow *>(top)->contentView());
                *shown = content->countTxt()->intValue();
                EXPECT_TRUE(content->countTxt()->hasFocus());
                content->countTxt()->setText(QString::number(typed));
                QTest::mouseClick(ok ? content->okBtn() : content->cancelBtn(), Qt::LeftButton);
            }
        });
    };
    int shown = -1;
    answer(false, 99, &shown);
    page->onMenulistSelected(page->repeatList(), countMode);
    QTRY_COMPARE(shown, 25);
    QTRY_VERIFY(!page->isShowSubMode());
    EXPECT_EQ(dialog->controller()->tkeyPage().macroCount(), 25) << "Cancel keeps the old count";
    // Cancel drops the typed 99 but not the mode, which has already changed.
    EXPECT_EQ(page->repeatSelBtn()->text(), "Repeat a number of times");

    shown = -1;
    answer(true, 12345, &shown);
    page->onMenulistSelected(page->repeatList(), countMode);
    // Seeing 25 again proves that the cancelled 99 was not kept anywhere the window reads from.
    QTRY_COMPARE(shown, 25);
    QTRY_VERIFY(!page->isShowSubMode());
    EXPECT_EQ(dialog->controller()->tkeyPage().macroCount(), 1234) << "four digits at most";

    QTest::mouseClick(dialog->okBtn(), Qt::LeftButton);
    QTRY_VERIFY(!dialogOpen());
    // OK stores the mode and the count side by side: 2 for repeating a number of times, then 1234.
    EXPECT_EQ(selProfile.btnInfo[7].KeyBit[0], 2u);
    EXPECT_EQ(selProfile.btnInfo[7].KeyBit[1], 1234u);
}

} // namespace
