// Tree node bookkeeping: children are kept in order and told who their parent is.
#include "ZqTreeNode.h"

ZqTreeNode::ZqTreeNode(std::shared_ptr<ZqMenuData> nodeData, Children children)
    : m_nodeData(std::move(nodeData))
{
    // The children go through adopt instead of being moved in as a whole, because each needs
    // m_parent pointed at this node.
    adopt(std::move(children));
}

ZqTreeNode::~ZqTreeNode() = default;

ZqTreeNode *ZqTreeNode::initWithData(std::shared_ptr<ZqMenuData> nodeData, ZqTreeNode *parent,
                                     Children children)
{
    if (!parent)
        return nullptr;
    return parent->appendChild(std::make_unique<ZqTreeNode>(std::move(nodeData), std::move(children)));
}

ZqTreeNode *ZqTreeNode::appendChild(std::unique_ptr<ZqTreeNode> child)
{
    if (!child)
        return nullptr;
    // Set before the move, which leaves child empty. The back pointer does not own anything.
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void ZqTreeNode::adopt(Children children)
{
    // appendChild skips null entries, so positions can shift: {a, null, b} becomes a at 0 and b at
    // 1.
    for (std::unique_ptr<ZqTreeNode> &child : children)
        appendChild(std::move(child));
}

QList<ZqTreeNode *> ZqTreeNode::children() const
{
    QList<ZqTreeNode *> list;
    list.reserve(static_cast<qsizetype>(m_children.size()));
    for (const std::unique_ptr<ZqTreeNode> &child : m_children)
        list.append(child.get());
    return list;
}

ZqTreeNode *ZqTreeNode::childAtIndex(int index) const
{
    if (index < 0 || index >= numberOfChildren())
        return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

int ZqTreeNode::numberOfChildren() const
{
    return static_cast<int>(m_children.size());
}

void ZqTreeNode::removeAllChild()
{
    m_children.clear();
}

bool ZqTreeNode::removeChildAtIndex(int index)
{
    if (index < 0 || index >= numberOfChildren())
        return false;
    // This destroys the node with its whole subtree, and later siblings move down by one. Raw
    // pointers into that subtree, including those from children(), are dangling afterwards.
    m_children.erase(m_children.begin() + index);
    return true;
}

int ZqTreeNode::indexInParent() const
{
    if (!m_parent)
        return -1;
    const Children &siblings = m_parent->m_children;
    // The position is searched for each time rather than stored, so removing a sibling cannot
    // leave it outdated.
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

ZqTreeNode *ZqTreeNode::nextNode() const
{
    const int index = indexInParent();
    if (index < 0)
        return nullptr;
    // For the last of three siblings this asks for index 3, which childAtIndex answers with
    // nullptr.
    return m_parent->childAtIndex(index + 1);
}
