// A node of a list tree (pop-up menus of the catalog and the profile list): data plus ordered
// children. A parent owns its children; a root is owned by whoever created it. No signals.
#pragma once

#include "ZqMenuData.h"

#include <QList>

#include <memory>
#include <vector>

class ZqTreeNode {
public:
    using Children = std::vector<std::unique_ptr<ZqTreeNode>>;

    // A root node (no parent), taking over the given children.
    explicit ZqTreeNode(std::shared_ptr<ZqMenuData> nodeData = nullptr, Children children = {});
    ~ZqTreeNode();

    ZqTreeNode(const ZqTreeNode &) = delete;
    ZqTreeNode &operator=(const ZqTreeNode &) = delete;

    // A node appended as the last child of parent, which owns it; it takes over the given
    // children. Returns the new node, or nullptr (and nothing is created) without a parent.
    static ZqTreeNode *initWithData(std::shared_ptr<ZqMenuData> nodeData, ZqTreeNode *parent,
                                    Children children = {});

    // Appends child as the last child; returns it.
    ZqTreeNode *appendChild(std::unique_ptr<ZqTreeNode> child);

    QList<ZqTreeNode *> children() const;
    ZqTreeNode *childAtIndex(int index) const; // nullptr outside 0..numberOfChildren()-1
    int numberOfChildren() const;
    void removeAllChild();
    bool removeChildAtIndex(int index); // false (nothing removed) outside the range

    ZqTreeNode *parentNode() const { return m_parent; }
    // The next sibling; nullptr for the last child and for a root.
    ZqTreeNode *nextNode() const;
    int indexInParent() const; // -1 for a root

    std::shared_ptr<ZqMenuData> nodeData() const { return m_nodeData; }
    void setNodeData(std::shared_ptr<ZqMenuData> nodeData) { m_nodeData = std::move(nodeData); }
    // The data as a subclass, or nullptr when it is of another kind.
    template <typename T>
    std::shared_ptr<T> nodeDataAs() const
    {
        return std::dynamic_pointer_cast<T>(m_nodeData);
    }

private:
    void adopt(Children children);

    std::shared_ptr<ZqMenuData> m_nodeData;
    ZqTreeNode *m_parent = nullptr;
    Children m_children;
};
