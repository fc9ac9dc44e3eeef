// The main view's widgets on the offscreen platform against the in-process mouse: the caption
// buttons are bound to the right records, the radio groups show what the logic decided (also
// when it refuses), the view switch, the pointer's highlight on the mouse pictures.
#include "ButtonMapLayout.h"
#include "MainSubView1.h"
#include "MainSubView2.h"
#include "MainView.h"
#include "MouseOnBus.h"
#include "OstrixActionLive.h"
#include "OstrixActionViews.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "TempHome.h"
#include "ZqButton.h"
#include "ZqImageView.h"
#include "ZqNoTitleWindow.h"
#include "ZqTextField.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPixmapCache>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// Fixture with the real main view in a shown window over the virtual mouse. Tests click widgets by
// tag and then check three places against each other: the widgets' look, the controller's state
// and the slot active on the mouse.
class MainViewWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mouse has to exist before the view, which shows the page of the active slot as soon
        // as it is built.
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        MainViewEnvironment e;
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        // The choose flag is ignored here, so the recorded keys carry no suffix, unlike in the
        // controller's own tests. An empty queue again means OK.
        e.showPopView = [this](const QString &key, bool) {
            dialogs.push_back(key);
            if (answers.empty())
                return true;
            const bool a = answers.front();
            answers.pop_front();
            return a;
        };
        e.quit = [this] { ++quits; };
        window = std::make_unique<ZqNoTitleWindow>(QSize(870, 660));
        view = BrafoImageView::create<MainView>(QRect(0, 0, 870, 660), e);
        // From here on the view belongs to the window; the fixture keeps a bare pointer that is
        // valid until the window is reset.
        window->setContentView(view);
        window->show();
        // A failed assertion in SetUp skips the test body, so no test runs against a window that
        // did not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Runs the event loop a little longer to let remaining start-up events through before a
        // test looks at the widgets.
        QTest::qWait(20);
    }
    void TearDown() override
    {
        // The window takes the view and its controller with it, so they are gone before the mouse
        // is.
        window.reset();
        mouse.reset();
    }

    void enter(ZqButton *button)
    {
        // The event is made by hand, so no real pointer has to move. It is delivered
        // synchronously, which is why it can live on the stack and the effect can be checked right
        // after the call.
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), button->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(button, &event);
    }
    void leave(ZqButton *button)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(button, &event);
    }

    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<ZqNoTitleWindow> window;
    MainView *view = nullptr;
    std::vector<QString> dialogs;
    std::deque<bool> answers;
    int quits = 0;
};

// Ties the three numberings together for the 16 buttons: record index, widget tag and object name.
// A mix-up here would make a caption edit another button's record.
TEST_F(MainViewWidgets, CaptionsAreBoundToTheirButtonsInIndexOrder)
{
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const OstrixLayout::ButtonCaption *caption = OstrixLayout::captionOfBtnIndex(i);
        ZqButton *button = view->captionButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->tag(), caption->tag);
        EXPECT_EQ(button->objectName(), QString::fromLatin1(caption->name));
        const QString expected = OstrixAction::getBtnCaption(selProfile.btnInfo[size_t(i)], i);
        // A button without a caption is expected to show an empty text.
        EXPECT_EQ(button->text(), expected.isNull() ? QString("") : expected);
        EXPECT_EQ(button->toolTip(), button->text());
    }
    // Spot checks through the named accessors: index 14 lies on the first picture and index 3 on
    // the second.
    EXPECT_EQ(view->subView1()->WhellUpBtn(), view->captionButton(14));
    EXPECT_EQ(view->subView2()->bomBtn2(), view->captionButton(3));
    EXPECT_EQ(view->profileNameTxt()->text(), "Profile 1");
    EXPECT_FALSE(view->buttonWithTag(128)->isEnabled()) << "Apply";
    EXPECT_FALSE(view->buttonWithTag(129)->isEnabled()) << "OK";
    EXPECT_FALSE(view->buttonWithTag(100)->toolTip().isEmpty());
    // Page buttons have the tags from 104 and mode buttons those from 114, so these two are page 1
    // and the first mode.
    EXPECT_TRUE(view->buttonWithTag(104)->isSelected());
    EXPECT_TRUE(view->buttonWithTag(114)->isSelected());
}

TEST_F(MainViewWidgets, PageButtonsShowWhatTheLogicDecided)
{
    // Tag 107 is page 4 (107 - 103), which is slot 3 on the mouse.
    QTest::mouseClick(view->buttonWithTag(107), Qt::LeftButton);
    EXPECT_EQ(mouse->device.firmware().activeSlot(), 3);
    EXPECT_TRUE(view->buttonWithTag(107)->isSelected());
    EXPECT_FALSE(view->buttonWithTag(104)->isSelected());
    EXPECT_EQ(view->profileNameTxt()->text(), "Profile 4");

    // Unsaved edits and Cancel: the old page keeps its look, the clicked one does not take it.
    isNeedSave = true;
    answers = {false};
    // The click alone would select the new button, so the view has to put the group back to the
    // page the logic kept.
    QTest::mouseClick(view->buttonWithTag(112), Qt::LeftButton);
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningNeedSave"}));
    EXPECT_TRUE(view->buttonWithTag(107)->isSelected());
    EXPECT_FALSE(view->buttonWithTag(112)->isSelected());
    EXPECT_EQ(mouse->device.firmware().activeSlot(), 3);

    // An open sub-window: nothing moves.
    isNeedSave = false;
    view->controller()->subWindowOpened();
    QTest::mouseClick(view->buttonWithTag(105), Qt::LeftButton);
    QTest::mouseClick(view->buttonWithTag(115), Qt::LeftButton);
    EXPECT_TRUE(view->buttonWithTag(107)->isSelected());
    EXPECT_TRUE(view->buttonWithTag(114)->isSelected());
    EXPECT_FALSE(view->buttonWithTag(115)->isSelected());
    EXPECT_EQ(mouse->device.firmware().activeSlot(), 3);
}

TEST_F(MainViewWidgets, TheViewSwitchShowsOneMousePicture)
{
    EXPECT_TRUE(view->subView1()->isVisible());
    EXPECT_FALSE(view->subView2()->isVisible());
    // Tag 132 leads to the second picture and 131 back to the first; one is hidden whenever the
    // other is shown.
    QTest::mouseClick(view->buttonWithTag(132), Qt::LeftButton);
    EXPECT_FALSE(view->subView1()->isVisible());
    EXPECT_TRUE(view->subView2()->isVisible());
    QTest::mouseClick(view->buttonWithTag(131), Qt::LeftButton);
    EXPECT_TRUE(view->subView1()->isVisible());
}

TEST_F(MainViewWidgets, PointingAtTheWheelLightsItsThreeCaptions)
{
    MainSubView1 *top = view->subView1();
    // The hot spot over the wheel. It has no caption of its own but stands for three: the wheel
    // click, scrolling up and scrolling down.
    ZqButton *wheel = top->getBtnByTag(180);
    ASSERT_NE(wheel, nullptr);
    enter(wheel);
    EXPECT_EQ(top->currSelectedBtn(), 11);
    for (ZqButton *caption : {top->WhellBtn(), top->WhellUpBtn(), top->WhellDownBtn()})
        EXPECT_EQ(caption->currentLook(), ZqButton::Look::Over) << caption->objectName().toStdString();
    EXPECT_EQ(top->leftClickBtn()->currentLook(), ZqButton::Look::Normal);
    // The line picture may not be available where the test runs, so the view is expected to show
    // one exactly when the image can be loaded.
    const bool haveLine = !OstrixAction::imageNamed("MainView1_Line11.png").isNull();
    EXPECT_EQ(!top->lineImgView()->image().isNull(), haveLine);
    leave(wheel);
    // Zero means that no place is pointed at.
    EXPECT_EQ(top->currSelectedBtn(), 0);
    EXPECT_TRUE(top->lineImgView()->image().isNull());
    for (ZqButton *caption : {top->WhellBtn(), top->WhellUpBtn(), top->WhellDownBtn()})
        EXPECT_EQ(caption->currentLook(), ZqButton::Look::Normal);

    // A hot spot click reaches the main view and does nothing; a caption click runs the rule.
    QTest::mouseClick(top->getBtnByTag(170), Qt::LeftButton);
    EXPECT_TRUE(dialogs.empty());
    QTest::mouseClick(top->leftClickBtn(), Qt::LeftButton);
    EXPECT_EQ(dialogs, (std::vector<QString>{"WarningNeedLeft"}));
    EXPECT_EQ(view->controller()->selBtnIndex(), 0);
}

// A line picture should occupy the pixmap cache just while its place is pointed at. The test walks
// over three places and checks after each move that the new line is cached and the previous one
// has gone.
TEST_F(MainViewWidgets, OnlyTheLineOfThePlacePointedAtStaysDecoded)
{
    MainSubView1 *top = view->subView1();
    struct Spot {
        int tag;
        const char *line;
    };
    // The line number follows from the tag: 170 gives 1, 178 gives 9 and 180 gives 11, thus tag
    // minus 169.
    const Spot spots[] = {{170, "MainView1_Line1.png"}, {178, "MainView1_Line9.png"}, {180, "MainView1_Line11.png"}};
    // Looks the line up by its file name. The local pixmap is released on return, so the check
    // itself keeps nothing alive.
    auto cached = [](const char *line) {
        QPixmap found;
        return QPixmapCache::find(QString::fromLatin1(line), &found);
    };
    std::vector<QImage> shown;
    const Spot *before = nullptr;
    for (const Spot &spot : spots) {
        // Leave comes before the next enter, in the order a moving pointer produces them. On the
        // first round there is nothing to leave.
        if (before)
            leave(top->getBtnByTag(before->tag));
        enter(top->getBtnByTag(spot.tag));
        ASSERT_FALSE(top->lineImgView()->image().isNull()) << spot.line;
        // Kept as an image because images can be compared by their pixels later on.
        shown.push_back(top->lineImgView()->image().toImage());
        EXPECT_TRUE(cached(spot.line)) << spot.line;
        if (before) {
            EXPECT_FALSE(cached(before->line)) << before->line << " after " << spot.line;
        }
        before = &spot;
    }
    leave(top->getBtnByTag(before->tag));
    EXPECT_TRUE(top->lineImgView()->image().isNull());
    // After the last leave none of the three lines may remain cached, the final one included.
    for (const Spot &spot : spots)
        EXPECT_FALSE(cached(spot.line)) << spot.line;
    // Pointed at again, each line is decoded again, the same picture.
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        enter(top->getBtnByTag(spots[i].tag));
        EXPECT_EQ(top->lineImgView()->image().toImage(), shown[i]) << spots[i].line;
        leave(top->getBtnByTag(spots[i].tag));
    }
}

} // namespace
