// The layout tables hold together: frames inside their views, tags unique, every button index
// bound to one caption, hot spots and line numbers that exist, and the two origins agree.
#include "ButtonMapLayout.h"
#include "KeyAssignLayout.h"
#include "MainViewLayout.h"
#include "MessageDialogLayout.h"

#include <gtest/gtest.h>

#include <set>

using namespace OstrixLayout;

namespace {
// A frame flush with the right or bottom edge still counts as contained, one point further does
// not. QRect::contains also refuses a null rectangle, so a frame left at zero size fails the
// checks that use this.
QRect viewRect(QSize size)
{
    return {QPoint(0, 0), size};
}
} // namespace

TEST(LayoutFrame, TopOffsetFramesAndFlippedRectsAgree)
{
    // The second number is the distance from the view's top down to the frame's lower edge. So the
    // top is 143 - 27 = 116, and in a view 155 high the bottom-left y is 155 - 143 = 12.
    const TopOffsetFrame ok{395, 143, 120, 27};
    EXPECT_EQ(ok.bottomLeft(155), kMessageDialogOkRect);
    EXPECT_EQ(ok.topLeft(), QRect(395, 116, 120, 27));
    EXPECT_EQ(flippedRect(kMessageDialogOkRect, 155), ok.topLeft());
    // Flipping twice with the same height must give the rectangle back, so one function serves
    // both directions.
    EXPECT_EQ(flippedRect(flippedRect(kMessageDialogCancelRect, 155), 155), kMessageDialogCancelRect);
    // A frame measured from the top keeps its top-left place whatever the view's height.
    const TopOffsetFrame close = mainViewControl(103)->frame;
    // At height 300 the bottom-left y is 264, and flipping gives 300 - 264 - 34 = 2. The height
    // cancels out, so the other two must give the same place.
    for (int height : {300, 660, 1000})
        EXPECT_EQ(flippedRect(close.bottomLeft(height), height), QRect(794, 2, 35, 34));
}

TEST(MainViewLayout, ControlsLieInsideTheViewWithUniqueTagsAndNames)
{
    std::set<int> tags;
    // insert().second is false for a value already in the set, which is how duplicates show up
    // here and in the tests below.
    std::set<std::string> names;
    for (const MainViewControl &control : mainViewControls()) {
        SCOPED_TRACE(control.name);
        EXPECT_TRUE(viewRect(kMainViewSize).contains(control.frame.topLeft()));
        EXPECT_TRUE(names.insert(control.name).second);
        // Zero means "no tag" and may repeat, so it stays out of the uniqueness check.
        if (control.tag != 0) {
            EXPECT_TRUE(tags.insert(control.tag).second);
        }
        const bool ownImage = control.kind == ControlKind::OwnImageButton;
        // The picture name and the kind must agree in both directions: an own-image button without
        // a name fails, and so does another kind that carries one.
        EXPECT_EQ(ownImage, control.ownImage != nullptr);
        // Everything but text fields and subviews needs both a tag and a tooltip key; those two
        // kinds must have neither.
        const bool tagged = control.kind != ControlKind::TextField && control.kind != ControlKind::SubView;
        EXPECT_EQ(tagged, control.tag != 0);
        EXPECT_EQ(tagged, control.tooltipKey != nullptr);
    }
    // Tags 100-132 without 116, which is not used.
    for (int tag = 100; tag <= 132; ++tag)
        EXPECT_EQ(tag != 116, tags.count(tag) == 1) << tag;
    EXPECT_EQ(mainViewControl(116), nullptr);
    // Untagged controls store 0, yet looking up 0 must find none of them.
    EXPECT_EQ(mainViewControl(0), nullptr);
    EXPECT_STREQ(mainViewControl(123)->tooltipKey, "export profile");
    EXPECT_STREQ(mainViewControlNamed(u"goRightBtn")->ownImage, "MainGoRight");
    EXPECT_EQ(mainViewControlNamed(u"subView2")->frame.topLeft(), QRect(119, 200, 420, 405));
}

TEST(ButtonMapLayout, EveryButtonIndexHasOneCaptionWithAHotSpotAndALine)
{
    // Declared outside the view loop, so an index used in both maps counts as a duplicate. The
    // line numbers below are collected per view, because each map numbers its lines from 1.
    std::set<int> indexes;
    for (const ButtonMapLayout *view : {&topButtonMap(), &sideButtonMap()}) {
        SCOPED_TRACE(view->viewName);
        EXPECT_TRUE(viewRect(view->size).contains(view->lineImageFrame.topLeft()));
        std::set<int> lines;
        for (const ButtonCaption &caption : view->captions) {
            SCOPED_TRACE(caption.name);
            EXPECT_TRUE(viewRect(view->size).contains(caption.frame.topLeft()));
            EXPECT_TRUE(indexes.insert(caption.btnIndex).second);
            EXPECT_NE(hotSpotWithTag(*view, caption.hotSpotTag), nullptr);
            // Addresses are compared, not contents: the lookups must return the table's own entry.
            // A repeated tag would also fail, since one of the two entries could not be found by
            // it.
            EXPECT_EQ(captionWithTag(*view, caption.tag), &caption);
            lines.insert(caption.lineNumber);
            // The index lookup searches both maps and reports through this pointer which one holds
            // the caption.
            const ButtonMapLayout *found = nullptr;
            EXPECT_EQ(captionOfBtnIndex(caption.btnIndex, &found), &caption);
            EXPECT_EQ(found, view);
        }
        for (const HotSpot &spot : view->hotSpots) {
            SCOPED_TRACE(spot.name);
            EXPECT_TRUE(viewRect(view->size).contains(spot.frame.topLeft()));
            // Every hot spot reaches the line image, so its line can start on it.
            EXPECT_TRUE(view->lineImageFrame.topLeft().intersects(spot.frame.topLeft()));
            lines.insert(spot.lineNumber);
        }
        // Three checks together prove there are no gaps: eleven distinct numbers with lowest 1 and
        // highest 11 can only be 1 to 11. Captions and hot spots may share a number, as the set
        // keeps it once.
        EXPECT_EQ(int(lines.size()), view->lineCount);
        EXPECT_EQ(*lines.begin(), 1);
        EXPECT_EQ(*lines.rbegin(), view->lineCount);
        EXPECT_TRUE(lineImageName(*view, 0).isNull());
        EXPECT_TRUE(lineImageName(*view, view->lineCount + 1).isNull());
    }
    EXPECT_EQ(indexes.size(), 16u);
    EXPECT_EQ(captionOfBtnIndex(16), nullptr);
    EXPECT_EQ(lineImageName(topButtonMap(), 11), QStringLiteral("MainView1_Line11"));
    EXPECT_EQ(lineImageName(sideButtonMap(), 6), QStringLiteral("MainView2_Line6"));
    // The wheel's three buttons share one hot spot.
    for (int index : {2, 14, 15})
        EXPECT_EQ(captionOfBtnIndex(index)->hotSpotTag, 180);
}

TEST(MessageDialogLayout, EveryKeyHasTextsAndItsButtons)
{
    // The two sets must sort every key: one found in neither set fails one of the two hasCancel
    // checks below, whichever value it has.
    const std::set<std::string> withCancel{"WarningNoDevice", "WarningNeedSave", "WarningReset", "WarningNeedLeft"};
    const std::set<std::string> okOnly{"WarningBattle", "WarningNoItem", "WarningLongPath"};
    ASSERT_EQ(messageDialogs().size(), 7u);
    for (const MessageDialog &dialog : messageDialogs()) {
        SCOPED_TRACE(dialog.key);
        EXPECT_EQ(dialog.hasCancel, withCancel.count(dialog.key) == 1);
        EXPECT_EQ(!dialog.hasCancel, okOnly.count(dialog.key) == 1);
        EXPECT_FALSE(QString::fromUtf8(dialog.message).trimmed().isEmpty());
        // The address check also catches a repeated key, because both entries would look up to the
        // same one.
        EXPECT_EQ(messageDialog(QString::fromLatin1(dialog.key)), &dialog);
    }
    EXPECT_EQ(messageDialog(u"WarningMissing"), nullptr);
    // The button rectangles keep their bottom-left origin here. Containment and overlap come out
    // the same whether or not they are flipped.
    const QRect dialogRect = viewRect(kMessageDialogSize);
    EXPECT_TRUE(dialogRect.contains(kMessageDialogOkRect));
    EXPECT_TRUE(dialogRect.contains(kMessageDialogCancelRect));
    EXPECT_FALSE(kMessageDialogOkRect.intersects(kMessageDialogCancelRect));
}

TEST(KeyAssignLayout, ControlsLieInsideTheirViewsWithoutOverlapAndThePagesFitTheirPlaces)
{
    for (const AssignViewLayout *view : assignLayouts()) {
        SCOPED_TRACE(view->picture);
        // Tags and names need to be unique only within one view, so both sets start afresh for
        // each layout.
        std::set<int> tags;
        std::set<std::string> names;
        for (const AssignControl &control : view->controls) {
            SCOPED_TRACE(control.name);
            EXPECT_TRUE(viewRect(view->size).contains(control.frame.topLeft()));
            EXPECT_TRUE(names.insert(control.name).second);
            if (control.tag != 0) {
                EXPECT_TRUE(tags.insert(control.tag).second);
            }
            EXPECT_EQ(view->control(QString::fromLatin1(control.name)), &control);
            // Anything the user clicks stays clear of the band that drags the window.
            if (view->dragHeight > 0 && control.tag != 0) {
                // A top edge equal to the band's height is allowed: with a band of 45, a control
                // may start at 45 but not at 44.
                EXPECT_GE(control.frame.topLeft().top(), view->dragHeight);
            }
            // Controls are told apart by address, so one is not compared with itself. Subviews are
            // exempt because they mark places that other content fills.
            for (const AssignControl &other : view->controls) {
                if (&other != &control && control.kind != AssignKind::SubView && other.kind != AssignKind::SubView) {
                    EXPECT_FALSE(control.frame.topLeft().intersects(other.frame.topLeft())) << other.name;
                }
            }
        }
    }
    // The pages must match their place exactly, not merely fit into it, and the sensitivity page's
    // inner view follows the same rule one level down.
    const QRect pages = keyAssignLayout().control(u"keyAssignSetp")->frame.topLeft();
    for (const AssignViewLayout *page : {&tkeyPageLayout(), &singleKeyPageLayout(), &sensitivityPageLayout(), &launchPageLayout()})
        EXPECT_EQ(pages.size(), page->size) << page->picture;
    EXPECT_EQ(sensitivityPageLayout().control(u"subView")->frame.topLeft().size(), sensitivitySubLayout().size);
    EXPECT_EQ(keyAssignLayout().size, QSize(548, 359));
    EXPECT_EQ(keyAssignLayout().dragHeight, 45);
    EXPECT_EQ(repeatCountLayout().size, QSize(363, 105));
    EXPECT_EQ(repeatCountLayout().dragHeight, 50);
}
