// List trees: appending under a parent, sibling walks, removals and typed node data.
#include "ZqTreeNode.h"

#include <gtest/gtest.h>

namespace {

// A derived kind of node data with one extra field, used to show that a node can hand its data
// back as the type it was created with. The type number is fixed at 3, so it can also be checked
// through the base.
struct CatalogEntry : ZqMenuData {
    CatalogEntry(QString title, int functionID_) : ZqMenuData(std::move(title), 3), functionID(functionID_) {}
    int functionID;
};

std::shared_ptr<ZqMenuData> entry(const char *title, int type = 1)
{
    return std::make_shared<ZqMenuData>(QString::fromLatin1(title), type);
}

// Only direct children are listed, and each of them must have data because the pointer is used
// unchecked. The node passed in may have none.
QStringList titlesOf(const ZqTreeNode &node)
{
    QStringList titles;
    for (const ZqTreeNode *child : node.children())
        titles.append(child->nodeData()->titleStr);
    return titles;
}

TEST(ZqTreeNode, NodesAreAppendedInOrderAndWalkedBySibling)
{
    ZqTreeNode root(entry("root"));
    // The parent owns the new node, and the returned pointer only refers to it.
    ZqTreeNode *mouse = ZqTreeNode::initWithData(entry("Mouse"), &root);
    ZqTreeNode *keys = ZqTreeNode::initWithData(entry("Keys"), &root);
    ZqTreeNode *macro = ZqTreeNode::initWithData(entry("Macro"), &root);
    ASSERT_TRUE(mouse && keys && macro);

    EXPECT_EQ(root.numberOfChildren(), 3);
    EXPECT_EQ(titlesOf(root), (QStringList{"Mouse", "Keys", "Macro"}));
    EXPECT_EQ(mouse->parentNode(), &root);
    EXPECT_EQ(mouse->nextNode(), keys);
    EXPECT_EQ(keys->nextNode(), macro);
    EXPECT_EQ(macro->nextNode(), nullptr);
    // A root has no parent and therefore no siblings.
    EXPECT_EQ(root.nextNode(), nullptr);
    EXPECT_EQ(keys->indexInParent(), 1);

    // Without a parent nobody would own the node, so none is returned.
    EXPECT_EQ(ZqTreeNode::initWithData(entry("orphan"), nullptr), nullptr);
}

TEST(ZqTreeNode, GivenChildrenAreAdopted)
{
    ZqTreeNode root;
    ZqTreeNode::Children children;
    children.push_back(std::make_unique<ZqTreeNode>(entry("Left")));
    children.push_back(std::make_unique<ZqTreeNode>(entry("Right")));
    // The list holds unique pointers, so it has to be moved in. The children were built without a
    // parent and get group as theirs here.
    ZqTreeNode *group = ZqTreeNode::initWithData(entry("Buttons"), &root, std::move(children));

    ASSERT_EQ(group->numberOfChildren(), 2);
    EXPECT_EQ(group->childAtIndex(0)->parentNode(), group);
    EXPECT_EQ(group->childAtIndex(0)->nextNode(), group->childAtIndex(1));
    // With two children the valid indexes are 0 and 1; anything outside gives null.
    EXPECT_EQ(group->childAtIndex(2), nullptr);
    EXPECT_EQ(group->childAtIndex(-1), nullptr);
    EXPECT_EQ(root.nodeData(), nullptr);
}

TEST(ZqTreeNode, RemovalsKeepTheOrderOfTheRest)
{
    ZqTreeNode root;
    for (const char *title : {"a", "b", "c", "d"})
        ZqTreeNode::initWithData(entry(title), &root);

    EXPECT_TRUE(root.removeChildAtIndex(1));
    EXPECT_EQ(titlesOf(root), (QStringList{"a", "c", "d"}));
    // After b is removed, c moves up to index 1 and is the next sibling of a.
    EXPECT_EQ(root.childAtIndex(0)->nextNode(), root.childAtIndex(1));
    // Index 3 was valid before the removal, but three children now end at index 2.
    EXPECT_FALSE(root.removeChildAtIndex(3));
    EXPECT_FALSE(root.removeChildAtIndex(-1));
    EXPECT_EQ(root.numberOfChildren(), 3);

    root.removeAllChild();
    EXPECT_EQ(root.numberOfChildren(), 0);
    EXPECT_TRUE(root.children().isEmpty());
}

TEST(ZqTreeNode, NodeDataIsSharedAndCastToItsKind)
{
    ZqTreeNode root;
    auto data = std::make_shared<CatalogEntry>(QStringLiteral("Forward"), 0x15);
    ZqTreeNode *node = ZqTreeNode::initWithData(data, &root);
    ZqTreeNode *plain = ZqTreeNode::initWithData(entry("Separator", 0), &root);

    ASSERT_NE(node->nodeDataAs<CatalogEntry>(), nullptr);
    EXPECT_EQ(node->nodeDataAs<CatalogEntry>()->functionID, 0x15);
    EXPECT_EQ(node->nodeData()->type, 3);
    // Data of another kind gives null rather than a wrongly typed pointer, so callers have to
    // check the result.
    EXPECT_EQ(plain->nodeDataAs<CatalogEntry>(), nullptr);

    // The entry outlives the tree when someone else still holds it.
    root.removeAllChild();
    // The node held the second reference and gave it up when it was destroyed. The pointers node
    // and plain are dangling from here on.
    EXPECT_EQ(data.use_count(), 1);
    EXPECT_EQ(data->titleStr, QStringLiteral("Forward"));
}

} // namespace
