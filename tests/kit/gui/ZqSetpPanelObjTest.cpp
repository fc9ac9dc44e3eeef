// The one-of-n selector's contract with its delegate: asked first, told at once with the old
// position, refusals keep the old selection, reset selects nothing without asking.
#include "KitGuiTestImages.h"
#include "ZqButton.h"
#include "ZqSetpPanelObj.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One entry of the delegate's log: "should" for the question and "on" for the notice, with the new
// and the old position. The defaulted comparison lets whole logs be compared with a single
// EXPECT_EQ.
struct Call {
    std::string what;
    int index;
    int old;
    bool operator==(const Call &) const = default;
};

// Logs the question before allow decides, so refused selections appear in the log too. By default
// it allows everything; a test replaces allow to refuse certain positions.
struct RecordingDelegate : ZqSetpPanelDelegate {
    std::vector<Call> calls;
    std::function<bool(int, int)> allow = [](int, int) { return true; };
    ZqSetpPanelObj *seenSender = nullptr;
    // Positions start at 1 and 0 means nothing selected, so -1 can only mean that the delegate was
    // never told.
    int currentDuringOnSelect = -1;
    bool shouldSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override
    {
        seenSender = Sender;
        calls.push_back({"should", index, OldIndex});
        return allow(index, OldIndex);
    }
    void onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override
    {
        // Asks the panel during the callback, which shows whether the new position is already
        // current at that moment.
        currentDuringOnSelect = Sender->currentSetp();
        calls.push_back({"on", index, OldIndex});
    }
};

class ZqSetpPanelObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(300, 100);
        for (int i = 0; i < 3; ++i) {
            auto *button = new ZqButton(&host);
            button->setGeometry(10 + 50 * i, 10, 40, 20);
            button->setNormalImage(KitGuiTest::solid(Qt::red));
            button->setDownImage(KitGuiTest::solid(Qt::blue));
            auto *page = new QWidget(&host);
            buttons.push_back(button);
            pages.push_back(page);
            // The panel numbers its items from 1 in the order they are added, while the vectors
            // count from 0: position 2 is buttons[1] and pages[1].
            panel.addSetp(button, page);
        }
        // Set after the items are added, so each test begins with an empty log.
        panel.setDelegate(&delegate);
        host.show();
    }

    QWidget host;
    ZqSetpPanelObj panel;
    RecordingDelegate delegate;
    std::vector<ZqButton *> buttons;
    std::vector<QWidget *> pages;
};

TEST_F(ZqSetpPanelObjTest, ProgramSelectionAsksThenTellsWithTheOldIndex)
{
    EXPECT_EQ(panel.currentSetp(), 0);
    EXPECT_TRUE(panel.selectindex(2));
    EXPECT_TRUE(panel.selectindex(3));
    EXPECT_TRUE(panel.selectindex(3)) << "selecting the selected item runs the contract again";
    // The old position is 0 for the first selection, then 2, then 3. Choosing 3 while it is
    // selected still asks and tells, with both positions equal.
    EXPECT_EQ(delegate.calls, (std::vector<Call>{{"should", 2, 0}, {"on", 2, 0}, {"should", 3, 2}, {"on", 3, 2},
                                                 {"should", 3, 3}, {"on", 3, 3}}));
    EXPECT_EQ(delegate.seenSender, &panel);
    EXPECT_EQ(delegate.currentDuringOnSelect, 3) << "the new position is current when the delegate is told";
}

TEST_F(ZqSetpPanelObjTest, RefusalKeepsTheOldSelectionAndLook)
{
    panel.selectindex(1);
    delegate.calls.clear();
    delegate.allow = [](int index, int) { return index != 2; };
    // The second button is position 2, the one that allow refuses. The log then holds the question
    // without a notice, and button and page 1 keep their state.
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(delegate.calls, (std::vector<Call>{{"should", 2, 1}}));
    EXPECT_EQ(panel.currentSetp(), 1);
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_FALSE(buttons[1]->isSelected());
    EXPECT_EQ(KitGuiTest::drawnAt(buttons[1]), QColor(Qt::red)) << "not drawn as chosen";
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
}

TEST_F(ZqSetpPanelObjTest, ClickSelectsAndShowsOnlyThatPage)
{
    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panel.currentSetp(), 3);
    EXPECT_EQ(delegate.calls, (std::vector<Call>{{"should", 3, 0}, {"on", 3, 0}}));
    for (int i = 0; i < 3; ++i) {
        // The third button, index 2, is position 3; the other two must be neither selected nor
        // have a visible page.
        EXPECT_EQ(buttons[static_cast<size_t>(i)]->isSelected(), i == 2);
        EXPECT_EQ(pages[static_cast<size_t>(i)]->isVisible(), i == 2);
    }
}

TEST_F(ZqSetpPanelObjTest, ResetSelectsNothingSilentlyAndNextSelectionCountsAsFirst)
{
    panel.selectindex(2);
    delegate.calls.clear();
    // Reset hides all pages and leaves the log empty: the delegate is neither asked nor told.
    panel.resetSetp();
    EXPECT_EQ(panel.currentSetp(), 0);
    EXPECT_TRUE(delegate.calls.empty());
    for (auto *page : pages)
        EXPECT_FALSE(page->isVisible());
    panel.selectindex(2);
    // The old position is 0, not the 2 that was selected before the reset.
    EXPECT_EQ(delegate.calls, (std::vector<Call>{{"should", 2, 0}, {"on", 2, 0}}));
}

TEST_F(ZqSetpPanelObjTest, PositionsOutsideTheItemsAreRefusedWithoutAsking)
{
    // With three items the valid positions are 1 to 3, so these are the values just outside both
    // ends and a negative one. None of them reaches the delegate.
    for (int index : {0, -1, 4})
        EXPECT_FALSE(panel.selectindex(index)) << index;
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(panel.currentSetp(), 0);
}

TEST_F(ZqSetpPanelObjTest, DelegateMaySelectAgainFromItsCallback)
{
    // A delegate that moves on to another item while told of a selection (as a page change
    // that is cancelled by the mouse would) ends with the later choice.
    bool redirected = false;
    struct Redirect : RecordingDelegate {
        // A local struct cannot use the function's local variables, so the flag is reached through
        // a pointer.
        bool *done = nullptr;
        void onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override
        {
            RecordingDelegate::onSelectIndex(index, OldIndex, Sender);
            // The flag allows one redirection only, so a later selection of position 1 would
            // stand.
            if (index == 1 && !*done) {
                *done = true;
                Sender->selectindex(3);
            }
        }
    } redirect;
    redirect.done = &redirected;
    panel.setDelegate(&redirect);
    // The selection of 3 runs completely inside the notice for 1. When control returns to the
    // outer call, that call must not put position 1 back, which the checks below would reveal.
    panel.selectindex(1);
    EXPECT_EQ(panel.currentSetp(), 3);
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_FALSE(buttons[0]->isSelected());
}

} // namespace
