// The pop-up list shows a node's current children and hands the chosen node to its delegate.
#include "ZqMenuData.h"
#include "ZqMenulist.h"
#include "ZqTreeNode.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds the last sender and node, plus a count that tells "never called" from "called more than
// once".
struct RecordingDelegate : ZqMenulistDelegate {
    ZqMenulist *list = nullptr;
    ZqTreeNode *chosen = nullptr;
    int calls = 0;
    void onMenulistSelected(ZqMenulist *sender, ZqTreeNode *SelNode) override
    {
        list = sender;
        chosen = SelNode;
        ++calls;
    }
};

// Qt can only track the destruction of a QObject, which the plain RecordingDelegate is not. This
// variant is for the test that destroys the delegate before the list.
struct QObjectDelegate : QObject, RecordingDelegate {};

void addChild(ZqTreeNode &root, const QString &title)
{
    // The returned node is not needed: passing the root as parent attaches it, and the tests reach
    // it again through childAtIndex.
    ZqTreeNode::initWithData(std::make_shared<ZqMenuData>(title, 0), &root);
}

QStringList shownTitles(ZqMenulist &list)
{
    QStringList titles;
    for (int i = 0; i < list.listWidget()->count(); ++i)
        titles << list.listWidget()->item(i)->text();
    return titles;
}

void clickRow(ZqMenulist &list, int row)
{
    QListWidget *widget = list.listWidget();
    // visualItemRect answers in viewport coordinates, and item views take their mouse input on the
    // viewport, so the click must go there and not to the list widget. The row has to exist, or
    // there is no item to locate.
    const QRect rect = widget->visualItemRect(widget->item(row));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, rect.center());
}

TEST(ZqMenulist, ShowsTheChildrenAndReportsTheChosenNode)
{
    ZqTreeNode root;
    addChild(root, QStringLiteral("Left click"));
    addChild(root, QStringLiteral("Right click"));
    addChild(root, QStringLiteral("Middle click"));
    // The factory returns a raw pointer that the caller owns here; unique_ptr deletes the list at
    // the end of the test.
    std::unique_ptr<ZqMenulist> list(ZqMenulist::menulistWithNode(&root));
    RecordingDelegate delegate;
    list->setDelegate(&delegate);
    list->setMenuWidth(150);
    list->showMenulist(QPoint(40, 60));
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->width(), 150);
    EXPECT_EQ(list->pos(), QPoint(40, 60));
    EXPECT_EQ(shownTitles(*list), (QStringList{"Left click", "Right click", "Middle click"}));

    clickRow(*list, 1);
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(delegate.list, list.get());
    // Rows and children share the same zero-based order, so row 1 is the second child, "Right
    // click".
    EXPECT_EQ(delegate.chosen, root.childAtIndex(1));
    EXPECT_FALSE(list->isVisible()) << "a choice closes the list";
}

TEST(ZqMenulist, ShowingAgainReadsTheNodesCurrentChildren)
{
    ZqTreeNode root;
    addChild(root, QStringLiteral("Macro A"));
    ZqMenulist list(&root);
    list.showMenulist(QPoint(0, 0));
    list.hide();
    // The children change while the list is hidden and nobody tells it. The next showMenulist has
    // to read the node again, or "Macro A" would still be listed.
    root.removeAllChild();
    addChild(root, QStringLiteral("Macro B"));
    addChild(root, QStringLiteral("Macro C"));
    list.showMenulist(QPoint(0, 0));
    EXPECT_EQ(shownTitles(list), (QStringList{"Macro B", "Macro C"}));
}

TEST(ZqMenulist, KeyboardChoiceAndEscape)
{
    ZqTreeNode root;
    addChild(root, QStringLiteral("One"));
    addChild(root, QStringLiteral("Two"));
    ZqMenulist list(&root);
    RecordingDelegate delegate;
    list.setDelegate(&delegate);
    list.showMenulist(QPoint(0, 0));
    // The key goes to the inner list widget, which has the entries, yet the whole pop-up must
    // close, and without reporting a choice.
    QTest::keyClick(list.listWidget(), Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(delegate.calls, 0);

    // The same list opens again after being dismissed, and Return then chooses the current row
    // just as a click would.
    list.showMenulist(QPoint(0, 0));
    list.listWidget()->setCurrentRow(1);
    QTest::keyClick(list.listWidget(), Qt::Key_Return);
    EXPECT_EQ(delegate.chosen, root.childAtIndex(1));
}

TEST(ZqMenulist, ForgetsADelegateThatIsDestroyed)
{
    ZqTreeNode root;
    addChild(root, QStringLiteral("One"));
    ZqMenulist list(&root);
    auto delegate = std::make_unique<QObjectDelegate>();
    list.setDelegate(delegate.get());
    // The list still has the delegate registered at this moment; it must drop it by itself, as no
    // setDelegate(nullptr) follows.
    delegate.reset();
    EXPECT_EQ(list.delegate(), nullptr);
    list.showMenulist(QPoint(0, 0));
    clickRow(list, 0); // must not reach the destroyed delegate
    // A choice closes the list even when there is no delegate left to tell.
    EXPECT_FALSE(list.isVisible());
}

TEST(ZqMenulist, EmptyOrMissingNodeShowsNoEntries)
{
    // A null node is accepted: the list can still be shown and simply has no rows.
    ZqMenulist list(nullptr);
    list.showMenulist(QPoint(0, 0));
    EXPECT_EQ(list.listWidget()->count(), 0);
}

} // namespace
