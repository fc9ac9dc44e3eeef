// The pop-up list operations: one list per variable, styled once, always showing the node it
// was last handed; opening under a button; and the shared macro list following the library.
#include "MacroInfo.h"
#include "MenuInfo.h"
#include "OstrixActionMacros.h"
#include "OstrixActionMenus.h"
#include "OstrixMacroLibrary.h"
#include "ZqButton.h"
#include "ZqMenuData.h"
#include "ZqTreeNode.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds small trees of ZqTreeNode, hands them to the pop-up list operations and checks what the
// resulting ZqMenulist shows and reports. refreshMenuListData creates the list into the caller's
// pointer on the first call and afterwards only changes its node. A click on an entry comes back
// through the delegate as the chosen node, which RecordingDelegate keeps for comparison. The macro
// tests use process-wide state instead, so their fixture resets it before and after.
struct RecordingDelegate : ZqMenulistDelegate {
    ZqTreeNode *chosen = nullptr;
    void onMenulistSelected(ZqMenulist *, ZqTreeNode *SelNode) override { chosen = SelNode; }
};

void addChild(ZqTreeNode &root, const QString &title)
{
    // Passing the root as parent attaches the new node to it, so the returned node is not needed.
    ZqTreeNode::initWithData(std::make_shared<ZqMenuData>(title, 0), &root);
}

QStringList shownTitles(ZqMenulist *list)
{
    QStringList titles;
    // Fills the widget from the current node first; otherwise the titles could be those of a node
    // set earlier.
    list->reloadEntries();
    for (int i = 0; i < list->listWidget()->count(); ++i)
        titles << list->listWidget()->item(i)->text();
    return titles;
}

TEST(RefreshMenuListData, CreatesOnceStylesOnceAndFollowsTheNode)
{
    ZqTreeNode first, second;
    addChild(first, QStringLiteral("Profile A"));
    addChild(second, QStringLiteral("Profile B"));
    addChild(second, QStringLiteral("Profile C"));
    RecordingDelegate firstDelegate, secondDelegate;

    // Must start as null: that is how the operation knows the list has yet to be created.
    ZqMenulist *list = nullptr;
    OstrixAction::refreshMenuListData(list, &firstDelegate, nullptr, 188);
    EXPECT_EQ(list, nullptr) << "no node: nothing";

    OstrixAction::refreshMenuListData(list, &firstDelegate, &first, 188);
    ASSERT_NE(list, nullptr);
    // Kept to prove that the second call reuses the object and does not build another.
    ZqMenulist *const created = list;
    EXPECT_EQ(list->menuWidth(), 188);
    EXPECT_EQ(list->delegate(), &firstDelegate);
    EXPECT_EQ(list->attributes().selectedBackgroundColor, QColor::fromRgbF(0.492f, 0.022f, 0.031f));
    EXPECT_EQ(list->attributes().backgroundColor, QColor::fromRgbF(0.222f, 0.222f, 0.222f));
    EXPECT_EQ(list->attributes().textColor, QColor(Qt::white));
    EXPECT_EQ(list->attributes().captionAlignment, Qt::AlignCenter);
    EXPECT_EQ(shownTitles(list), QStringList{"Profile A"});

    // Everything differs from the first call, but only the node takes effect: the width stays 188
    // and not 214.
    OstrixAction::refreshMenuListData(list, &secondDelegate, &second, 214);
    EXPECT_EQ(list, created);
    EXPECT_EQ(list->menuWidth(), 188) << "width of the first call";
    EXPECT_EQ(list->delegate(), &firstDelegate) << "delegate of the first call";
    EXPECT_EQ(list->menuNode(), &second);
    EXPECT_EQ(shownTitles(list), (QStringList{"Profile B", "Profile C"}));
    delete list;
}

TEST(ShowMenulistWithBtn, OpensUnderTheButtonAndReportsTheChoice)
{
    QWidget host;
    host.resize(300, 200);
    // Moved off the screen's origin so that positions in the window and on the screen differ, and
    // a missing conversion would show.
    host.move(50, 40);
    auto *button = new ZqButton(&host);
    button->setGeometry(20, 30, 188, 25);
    OstrixAction::setBtnAtr(button);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    ZqTreeNode root;
    addChild(root, QStringLiteral("One"));
    addChild(root, QStringLiteral("Two"));
    RecordingDelegate delegate;
    ZqMenulist *list = nullptr;
    OstrixAction::refreshMenuListData(list, &delegate, &root, 188);
    OstrixAction::showMenulistWithBtn(button, list);
    ASSERT_TRUE(list->isVisible());
    // The list's corner meets the button's lower left: 30 + 25 puts it at (20, 55) within the
    // host.
    EXPECT_EQ(list->pos(), button->mapToGlobal(QPoint(0, button->height())));

    QListWidget *entries = list->listWidget();
    // Qt's item views take mouse events on their viewport, and visualItemRect is given in viewport
    // coordinates, so the two fit together.
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(1)).center());
    // Compares node addresses, so the delegate must receive the tree's own node, not a copy.
    EXPECT_EQ(delegate.chosen, root.childAtIndex(1));
    delete list;
}

TEST(SetBtnAtr, LeavesRoomForTheArrowAndElidesLongTitles)
{
    QWidget host;
    auto *button = new ZqButton(&host);
    button->setGeometry(0, 0, 100, 25);
    OstrixAction::setBtnAtr(button);
    button->setText(QStringLiteral("A profile name far too long for the button"));
    EXPECT_EQ(button->titleColor(), QColor(Qt::white));
    EXPECT_EQ(button->font().pixelSize(), 12);
    // The title is drawn in the 58 points left of the arrow area: nothing lands right of it.
    QImage drawn = button->grab().toImage();
    // The bottom right corner serves as the background colour; the area right of the title has to
    // be uniform for the comparison to hold.
    const QColor ground = drawn.pixelColor(99, 24);
    // Covers columns 61 to 99 over the full height, 39 by 25 pixels. ASSERT stops at the first
    // stray pixel instead of reporting hundreds.
    for (int x = 61; x < 100; ++x)
        for (int y = 0; y < 25; ++y)
            ASSERT_EQ(drawn.pixelColor(x, y), ground) << x << "," << y;
}

// The macro library and its list are globals shared by the process, so each test begins and ends
// with both reset.
class MacroMenuList : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetMacroLibrary();
        resetMacroMenuList();
    }
    void TearDown() override
    {
        // The list refers to the library's node, so it goes before the library does.
        resetMacroMenuList();
        resetMacroLibrary();
    }
    static void addMacro(const QString &name, int id, bool hidden)
    {
        auto macro = std::make_shared<MacroInfo>();
        macro->nameStr = name;
        macro->macroId = id;
        macro->isNoDisplay = hidden;
        // Only the library's array changes here; the list learns of the macro at the next
        // refreshMenuList.
        macroListArrs.push_back(macro);
    }
};

TEST_F(MacroMenuList, FollowsEveryRebuildOfTheLibrary)
{
    OstrixAction::attachMacroMenuList();
    EXPECT_EQ(macroMenuList, nullptr) << "comes into being at the first rebuild";
    addMacro(QStringLiteral("Combo"), 1, false);
    addMacro(QStringLiteral("Hidden"), 2, true);
    addMacro(QStringLiteral("Burst"), 3, false);
    OstrixAction::refreshMenuList();
    ASSERT_NE(macroMenuList, nullptr);
    EXPECT_EQ(macroMenuList->menuWidth(), 195);
    EXPECT_EQ(macroMenuList->menuNode(), macroNode.get());
    // Three macros were added but two are shown: the one with isNoDisplay set gets no entry.
    EXPECT_EQ(shownTitles(macroMenuList), (QStringList{"Combo", "Burst"}));

    ZqMenulist *const first = macroMenuList;
    addMacro(QStringLiteral("Reload"), 4, false);
    OstrixAction::refreshMenuList();
    // A rebuild keeps the list object, so pointers to it held elsewhere stay valid.
    EXPECT_EQ(macroMenuList, first);
    EXPECT_EQ(shownTitles(macroMenuList), (QStringList{"Combo", "Burst", "Reload"}));

    // A dialog makes itself the delegate and its width while open; choices carry the macro.
    RecordingDelegate dialog;
    macroMenuList->setDelegate(&dialog);
    macroMenuList->setMenuWidth(214);
    macroMenuList->showMenulist(QPoint(0, 0));
    QListWidget *entries = macroMenuList->listWidget();
    // Entry 2 is Reload although it is the fourth macro in the library, because the hidden one
    // takes no row.
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(2)).center());
    ASSERT_NE(dialog.chosen, nullptr);
    // The node carries the macro itself, so a choice need not be looked up by title or row.
    const auto entry = dialog.chosen->nodeDataAs<MenuInfo>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->macroInfo->nameStr, QStringLiteral("Reload"));
    // Reads the real width of the shown widget, which must follow the dialog's 214 and not the 195
    // set at creation.
    EXPECT_EQ(macroMenuList->width(), 214);
}

} // namespace
