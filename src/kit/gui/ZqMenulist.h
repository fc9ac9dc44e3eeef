// Pop-up list of a tree node's children, shown as a popup window below a point; the chosen
// child goes to the delegate. It reads the node's children each time it is shown and owns
// neither the node nor the delegate (a QObject delegate is forgotten when it is destroyed).
#pragma once

#include "ZqMenulistAttributes.h"
#include "ZqMenulistDelegate.h"

#include <QFrame>

class QListWidget;
class QListWidgetItem;
class ZqTreeNode;

class ZqMenulist : public QFrame {
    Q_OBJECT
public:
    explicit ZqMenulist(ZqTreeNode *node = nullptr, QWidget *parent = nullptr);
    ~ZqMenulist() override;

    // A new list over node, without parent: its creator owns it.
    static ZqMenulist *menulistWithNode(ZqTreeNode *node);

    void setMenuNode(ZqTreeNode *node);
    ZqTreeNode *menuNode() const { return m_node; }

    void setDelegate(ZqMenulistDelegate *delegate);
    ZqMenulistDelegate *delegate() const { return m_delegate; }

    ZqMenulistAttributes &attributes() { return m_attributes; }
    const ZqMenulistAttributes &attributes() const { return m_attributes; }
    void setMenuWidth(int width) { m_attributes.menuWidth = width; }
    int menuWidth() const { return m_attributes.menuWidth; }

    // Shows the list with its top-left corner at a global position (kept on screen).
    void showMenulist(const QPoint &globalTopLeft);
    // Rebuilds the entries from the node's current children.
    void reloadEntries();

    // The inner list (tests drive it; views never need it).
    QListWidget *listWidget() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyAttributes();
    void choose(QListWidgetItem *item);

    ZqTreeNode *m_node = nullptr;
    ZqMenulistDelegate *m_delegate = nullptr;
    QMetaObject::Connection m_delegateWatch;
    ZqMenulistAttributes m_attributes;
    QListWidget *m_list = nullptr;
};
