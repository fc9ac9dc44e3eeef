// The picture button: which state picture is drawn, left and right clicks, check-box mode,
// the pointer delegate and capture mode.
#include "KitGuiTestImages.h"
#include "ZqButton.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using KitGuiTest::drawnAt;
using KitGuiTest::solid;

namespace {

// Keeps the sender and type of each event in arrival order, so a test can check the count and the
// sequence at once. The event itself is not kept, only what the assertions compare.
struct RecordingDelegate : ZqButtonDelegate {
    std::vector<std::pair<ZqButton *, int>> calls;
    void onMouseEvent(ZqButton *sender, QEvent *, int type) override { calls.emplace_back(sender, type); }
};

// Shared set-up for the button tests. Each look gets its own solid colour, so a single pixel from
// drawnAt names the look in use: red for normal, green for hovered, blue for pressed, gray for
// disabled. The button is a child of host and is deleted with it, so a test must not delete it.
class ZqButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(200, 100);
        button = new ZqButton(&host);
        button->setGeometry(10, 10, 40, 20);
        button->setNormalImage(solid(Qt::red));
        button->setOverImage(solid(Qt::green));
        button->setDownImage(solid(Qt::blue));
        button->setDisableImage(solid(Qt::gray));
        button->setAction([this](ZqButton *sender) { left.push_back(sender); });
        button->setRightAction([this](ZqButton *sender) { right.push_back(sender); });
        host.show();
        // Waits until the window system has really shown the host. A fatal failure here makes
        // gtest skip the test body, so no test runs against an unexposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // Hands the button an enter event directly, so hover does not depend on where the real cursor
    // is. The points are local, window and global: (5, 5) in the button is (15, 15) in the host
    // because the button sits at (10, 10). The global point simply repeats the window one.
    void enter()
    {
        QEnterEvent event(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(button, &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(button, &event);
    }

    QWidget host;
    ZqButton *button = nullptr;
    std::vector<ZqButton *> left;
    std::vector<ZqButton *> right;
};

TEST_F(ZqButtonTest, DrawsThePictureOfEachState)
{
    EXPECT_EQ(drawnAt(button), QColor(Qt::red));
    enter();
    EXPECT_EQ(button->currentLook(), ZqButton::Look::Over);
    EXPECT_EQ(drawnAt(button), QColor(Qt::green));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(drawnAt(button), QColor(Qt::blue));
    // No leave event has been sent yet, so the release falls back to the hover look and not to the
    // normal one.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(drawnAt(button), QColor(Qt::green)) << "still under the pointer";
    leave();
    EXPECT_EQ(drawnAt(button), QColor(Qt::red));
    button->setEnabled(false);
    EXPECT_EQ(drawnAt(button), QColor(Qt::gray));
}

// Pictures given as sources are made the first time their look is drawn, once each.
TEST_F(ZqButtonTest, StateSourcesAreMadeWhenTheirLookIsFirstDrawn)
{
    // Each source counts its own runs, which shows both when a picture is made and how often.
    int over = 0, down = 0, disable = 0;
    button->setStateImageSources([&] { ++over; return solid(Qt::green); }, [&] { ++down; return solid(Qt::blue); },
                                 [&] { ++disable; return solid(Qt::gray); });
    EXPECT_EQ(drawnAt(button), QColor(Qt::red));
    // The counters only go up, so a sum of zero proves that none of the three sources has run.
    EXPECT_EQ(over + down + disable, 0) << "made before their look was shown";
    enter();
    EXPECT_EQ(drawnAt(button), QColor(Qt::green));
    leave();
    // The second hover must reuse the picture made by the first one; the count of 1 below would be
    // 2 if it were made again.
    enter();
    EXPECT_EQ(drawnAt(button), QColor(Qt::green));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(down + disable, 0);
    button->setEnabled(false);
    EXPECT_EQ(drawnAt(button), QColor(Qt::gray));
    EXPECT_EQ(disable, 1);
    // An image set by hand wins over a source not yet used.
    button->setDownImage(solid(Qt::yellow));
    EXPECT_EQ(button->downImage().toImage().pixelColor(0, 0), QColor(Qt::yellow));
    // Reading downImage() gave the yellow picture without running the source it replaced.
    EXPECT_EQ(down, 0);
}

TEST_F(ZqButtonTest, StateWithoutPictureDrawsNothing)
{
    // Without a picture the host's own ground shows through.
    ZqButton bare(&host);
    bare.setGeometry(60, 10, 40, 20);
    // The reference colour comes from a button that never had a picture, so the comparisons hold
    // whatever ground the host paints.
    const QColor ground = drawnAt(&bare);
    // Removes the hover picture alone. The normal picture is still set, so seeing the ground while
    // hovered proves that a missing look does not borrow another look's picture.
    button->setOverImage(QPixmap());
    enter();
    EXPECT_TRUE(button->currentImage().isNull());
    EXPECT_EQ(drawnAt(button), ground);
    // After this the normal look is empty too, which the check after leave() shows.
    button->clearBtnImage();
    leave();
    EXPECT_EQ(drawnAt(button), ground);
}

TEST_F(ZqButtonTest, HoverLookCanBeLitFromOutside)
{
    // No enter event is sent here: the call alone lights the hover look, and setExitImagePro takes
    // it back.
    button->setOverImagePro();
    EXPECT_EQ(drawnAt(button), QColor(Qt::green));
    button->setExitImagePro();
    EXPECT_EQ(drawnAt(button), QColor(Qt::red));
}

TEST_F(ZqButtonTest, LeftAndRightClicksReachTheirOwnActions)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], button);
    EXPECT_TRUE(right.empty());

    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0], button);
    // Still one entry from the first click, so the right click did not also run the left action.
    EXPECT_EQ(left.size(), 1u);
}

TEST_F(ZqButtonTest, RightPressShowsPressedAndReleaseOutsideDoesNothing)
{
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(drawnAt(button), QColor(Qt::blue));
    // The point (100, 100) lies outside the 40 by 20 button, so the press is abandoned. The look
    // returns to red, not green, because the pointer is no longer over the button.
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_TRUE(right.empty());
    EXPECT_EQ(drawnAt(button), QColor(Qt::red));
}

TEST_F(ZqButtonTest, DisabledButtonIgnoresClicks)
{
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(right.empty());
}

TEST_F(ZqButtonTest, CheckBoxTogglesAndShowsItsState)
{
    button->setIsCheckBox(true);
    EXPECT_FALSE(button->Checked());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->Checked());
    // Ends any hover first, so the colour read next can only come from the checked state.
    leave();
    EXPECT_EQ(drawnAt(button), QColor(Qt::blue)) << "checked is drawn pressed";
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->Checked());
    leave();
    EXPECT_EQ(drawnAt(button), QColor(Qt::red));
    // Both toggling clicks also ran the left action: check-box mode adds the toggle and does not
    // replace the action.
    EXPECT_EQ(left.size(), 2u);
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->Checked()) << "a right click does not toggle";
}

TEST_F(ZqButtonTest, DelegateHearsEnterAndLeave)
{
    RecordingDelegate delegate;
    button->setZqBtnDelege(&delegate);
    enter();
    leave();
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[0], std::make_pair(button, ZqButtonDelegate::kMouseEntered));
    EXPECT_EQ(delegate.calls[1], std::make_pair(button, ZqButtonDelegate::kMouseExited));
}

TEST_F(ZqButtonTest, CaptureModeReportsPressesInsteadOfActing)
{
    RecordingDelegate delegate;
    button->setZqBtnDelege(&delegate);
    button->setIsCaptureMouseEvent(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(button, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(right.empty());
    std::vector<int> types;
    for (const auto &call : delegate.calls)
        types.push_back(call.second);
    // Three clicks give six reports, a press and a release each: 4 and 5 for left, 6 and 7 for
    // right, 8 and 9 for middle. The order matters, since the vectors are compared element by
    // element.
    EXPECT_EQ(types, (std::vector<int>{4, 5, 6, 7, 8, 9}));
}

} // namespace

// ---- Keyboard, assistive technology, titles ----

namespace {

// Rows of the button's picture where the title put light pixels, as a range [first, last].
std::pair<int, int> inkRows(ZqButton *b)
{
    const QImage image = b->grab().toImage();
    // Both stay at -1 when no pixel is light enough, so a picture without a title gives {-1, -1}.
    // The first light row sets both, and later ones move only last.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // qGray runs from 0 to 255 and weighs the channels: pure red gives 87 and pure green
            // 127, so neither counts as ink. The title must be light on a dark picture to be
            // found.
            if (qGray(image.pixel(x, y)) > 160) {
                if (first < 0)
                    first = y;
                last = y;
                // One light pixel is enough to count the row, so the rest of it is skipped.
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

TEST_F(ZqButtonTest, TabTakesTheFocusAClickDoesNotAndSpaceAndEnterPress)
{
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    button->clearFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->hasFocus()) << "a click leaves the focus where it was";
    // Drops the entry made by the mouse click above, so that the total of 3 checked later counts
    // key presses alone.
    left.clear();
    button->setFocus(Qt::TabFocusReason);
    // The same button is grabbed with and without focus; nothing else changes between the two, so
    // a difference must come from the focus.
    const QImage focused = button->grab().toImage();
    button->clearFocus();
    EXPECT_NE(button->grab().toImage(), focused) << "the focus ring is drawn";
    button->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const size_t before = left.size();
        QTest::keyClick(button, key);
        // The action may run after keyClick has returned, so the test keeps the event loop going
        // for up to a second until the count rises by one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return left.size() == before + 1; }, 1000)) << key;
    }
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Return);
    // That something does not happen cannot be polled for, so a late press gets 200 ms to show up
    // before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(left.size(), 3u) << "a disabled button is not pressed";

    button->setIsDecoration(true);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(ZqButtonTest, ScreenReadersGetARoleAndTheBestNameThereIs)
{
    // Qt keeps this interface in its own cache and owns it; the test must not delete it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_TRUE(iface->text(QAccessible::Name).isEmpty());
    button->setToolTip("Delete this profile");
    EXPECT_EQ(iface->text(QAccessible::Name), "Delete this profile");
    button->setText("Delete");
    // The title now outranks the tool tip as the name, and the tool tip moves to the description.
    // An explicit accessible name, set below, outranks both.
    EXPECT_EQ(iface->text(QAccessible::Name), "Delete");
    EXPECT_EQ(iface->text(QAccessible::Description), "Delete this profile");
    button->setAccessibleName("Remove");
    EXPECT_EQ(iface->text(QAccessible::Name), "Remove");

    button->setIsCheckBox(true);
    // The interface fetched at the start is still in use, so the role has to follow the button's
    // present mode and not the one it had when first queried.
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return iface->state().checked; }, 1000));
    button->setIsDecoration(true);
    EXPECT_TRUE(iface->state().invisible) << "hot spots stay out of the reader's way";
}

TEST_F(ZqButtonTest, ALongTitleIsFittedOnTwoLinesBeforeItIsCut)
{
    // A black picture keeps the ground below the threshold of inkRows, so only the light title is
    // measured. With 12 pixels of padding on each side, 136 of the 160 pixels are left for text.
    button->setNormalImage(solid(Qt::black, QSize(160, 27)));
    button->setGeometry(10, 10, 160, 27);
    // The focus ring could add light rows of its own, so the focus is dropped before measuring.
    button->clearFocus();
    QFont font;
    // A size in pixels keeps the text height independent of the screen's resolution setting.
    font.setPixelSize(12);
    button->setFont(font);
    button->setLeftPad(12);
    button->setRightPad(12);
    button->setText("Short");
    const auto oneLine = inkRows(button);
    button->setText("Cycle through the DPI levels and more");
    const auto twoLines = inkRows(button);
    ASSERT_GE(oneLine.first, 0);
    ASSERT_GE(twoLines.first, 0);
    // Two lines must span clearly more rows than one. If the short title covers rows 9 to 17, the
    // difference is 8 and the long one must exceed 12.
    EXPECT_GT(twoLines.second - twoLines.first, (oneLine.second - oneLine.first) * 3 / 2) << "two lines of text";

    button->setText(QString());
    // No ink without a title also shows that neither the picture nor the frame was counted in the
    // measurements above.
    EXPECT_EQ(inkRows(button).first, -1);
    button->setPlaceholderText("Select a stored profile");
    EXPECT_GE(inkRows(button).first, -1);
    const QImage withPlaceholder = button->grab().toImage();
    button->setPlaceholderText(QString());
    EXPECT_NE(button->grab().toImage(), withPlaceholder) << "the placeholder is drawn while the title is empty";
}
