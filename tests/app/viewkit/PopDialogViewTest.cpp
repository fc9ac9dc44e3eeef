// The message dialog: its window, its buttons cut from the key's pictures at the artwork's
// rectangles, and the answer of the modal run (driven by a timer that clicks).
#include "OstrixActionViews.h"
#include "PopDialogView.h"
#include "TestPictures.h"
#include "ZqNoTitleWindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ViewKitTest::pixel;

// Runs the real message dialog through OstrixAction::showPopView and answers it from within.
// clickWhenShown queues a timer before the call; it fires in the dialog's event loop, copies what
// is on show into a SeenDialog and clicks a button, which ends the run and lets showPopView return
// the answer. The pictures encode their own coordinates as colours, so one pixel of a button tells
// which spot of which picture it was cut from.
struct SeenDialog {
    QSize windowSize;
    bool frameless = false;
    int dragHeight = 0;
    QRect okFrame, cancelFrame;
    bool hasCancel = false;
    QColor okNormal, okOver;
};

// Once the dialog runs, records what it shows and clicks the button of tag.
void clickWhenShown(int tag, SeenDialog *seen)
{
    // A zero timer waits for the next event loop, which is the dialog's. seen must outlive that
    // run, as it does when it is a local of the calling test.
    QTimer::singleShot(0, [tag, seen] {
        auto *window = qobject_cast<ZqNoTitleWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        auto *dialog = qobject_cast<PopDialogView *>(window->contentView());
        ASSERT_NE(dialog, nullptr);
        // All values are copied before the click, since the dialog may be gone after it.
        seen->windowSize = window->size();
        seen->frameless = window->windowFlags().testFlag(Qt::FramelessWindowHint);
        seen->dragHeight = window->dragHeight();
        seen->okFrame = dialog->okBtn()->geometry();
        seen->okNormal = pixel(dialog->okBtn()->normalImage(), QPoint(0, 0));
        seen->okOver = pixel(dialog->okBtn()->overImage(), QPoint(0, 0));
        seen->hasCancel = dialog->cancelBtn() != nullptr;
        if (dialog->cancelBtn())
            seen->cancelFrame = dialog->cancelBtn()->geometry();
        ZqButton *target = tag == PopDialogView::kOkTag ? dialog->okBtn() : dialog->cancelBtn();
        // Asking for Cancel in a dialog without a choice ends up here with null.
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
    });
}

class PopDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument becomes the blue part of each pixel, so 10 marks the normal picture
        // and 20 the one for the pointer over it.
        pictures.coordinates("WarningTest_Normal.png", QSize(545, 155), 10);
        pictures.coordinates("WarningTest_Over.png", QSize(545, 155), 20);
    }
    ViewKitTest::TestPictures pictures;
};

TEST_F(PopDialog, WithoutChoiceOnlyOkAtTheRightAndAlwaysYes)
{
    SeenDialog seen;
    clickWhenShown(PopDialogView::kOkTag, &seen);
    EXPECT_TRUE(OstrixAction::showPopView("WarningTest", false));
    EXPECT_EQ(seen.windowSize, QSize(545, 155));
    EXPECT_TRUE(seen.frameless);
    EXPECT_EQ(seen.dragHeight, 50);
    EXPECT_FALSE(seen.hasCancel);
    EXPECT_EQ(seen.okFrame, QRect(395, 116, 120, 27));
    // Red is x modulo 256 and green is y: the button's corner at (395, 116) gives 395 - 256 = 139,
    // so the colour is (139, 116, 10).
    EXPECT_EQ(seen.okNormal, QColor(395 % 256, 116, 10)) << "cut from the dialog picture at the button";
    EXPECT_EQ(seen.okOver, QColor(395 % 256, 116, 20));
}

TEST_F(PopDialog, WithChoiceCancelIsNoAndOkIsYes)
{
    SeenDialog seen;
    clickWhenShown(PopDialogView::kCancelTag, &seen);
    EXPECT_FALSE(OstrixAction::showPopView("WarningTest", true));
    EXPECT_TRUE(seen.hasCancel);
    EXPECT_EQ(seen.cancelFrame, QRect(259, 116, 120, 27));
    // QRect::right is the last column inside: 259 + 120 - 1 = 378, which leaves a gap before OK at
    // 395.
    EXPECT_LT(seen.cancelFrame.right(), seen.okFrame.left()) << "Cancel left of OK";

    // A second run with the same key shows that an earlier No leaves nothing behind.
    clickWhenShown(PopDialogView::kOkTag, &seen);
    EXPECT_TRUE(OstrixAction::showPopView("WarningTest", true));
}

TEST_F(PopDialog, ClosingTheWindowOtherwiseCountsAsNo)
{
    QTimer::singleShot(0, [] {
        // Closes the window without pressing a button, so no answer is ever given and the result
        // must fall back to No.
        if (QWidget *window = QApplication::activeModalWidget())
            window->close();
    });
    EXPECT_FALSE(OstrixAction::showPopView("WarningTest", true));
}

TEST_F(PopDialog, UnknownKeyStillAnswers)
{
    // No pictures at all: the buttons exist without images and the run still ends.
    SeenDialog seen;
    clickWhenShown(PopDialogView::kOkTag, &seen);
    EXPECT_TRUE(OstrixAction::showPopView("WarningMissing", false));
    EXPECT_EQ(seen.okFrame, QRect(395, 116, 120, 27));
}

TEST(PopDialogViewAlone, StoresItsSettingsAndCreatesNoInputField)
{
    // Created directly, without a window or a modal run, so only the view's own set-up is checked.
    auto *view = BrafoImageView::create<PopDialogView>(QRect(0, 0, 545, 155), QStringLiteral("WarningReset"),
                                                       QStringLiteral("text"), true);
    EXPECT_EQ(view->imageNameStr(), QStringLiteral("WarningReset"));
    EXPECT_EQ(view->showStr(), QStringLiteral("text"));
    EXPECT_TRUE(view->isChoose());
    EXPECT_EQ(view->okBtn()->tag(), 6000);
    EXPECT_EQ(view->cancelBtn()->tag(), 6001);
    EXPECT_EQ(view->inPutTxt(), nullptr);
    // Must return without harm when there is no window whose run it could end.
    view->buttonAction(view->okBtn()); // outside a window: nothing to end
    delete view;
}

} // namespace
