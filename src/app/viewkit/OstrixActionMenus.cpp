// The suite's pop-up list style and the shared macro list that follows the macro library.
#include "OstrixActionMenus.h"

#include "OstrixActionMacros.h"
#include "ZqButton.h"
#include "ZqTreeNode.h"

// A list is built and styled on its first non-null node and afterwards only handed new nodes. The
// listener set by attachMacroMenuList works on this pointer by reference, so successive nodes
// refresh one shared list until resetMacroMenuList ends it.
ZqMenulist *macroMenuList = nullptr;

namespace OstrixAction {

void refreshMenuListData(ZqMenulist *&list, ZqMenulistDelegate *Delegate, ZqTreeNode *Node, int Width)
{
    if (!Node)
        return;
    // Delegate and Width take effect only on this first call; later calls with other values leave
    // the existing list's look and delegate alone.
    if (!list) {
        list = ZqMenulist::menulistWithNode(Node);
        ZqMenulistAttributes &look = list->attributes();
        look.borderColor = Qt::red;
        look.textColor = Qt::white;
        look.backgroundColor = QColor::fromRgbF(0.222f, 0.222f, 0.222f);
        look.selectedTextColor = Qt::white;
        look.selectedBackgroundColor = QColor::fromRgbF(0.492f, 0.022f, 0.031f);
        look.listBorderColor = QColor::fromRgbF(0.0f, 0.0f, 0.017f);
        QFont font;
        font.setPixelSize(12);
        look.font = font;
        look.menuWidth = Width;
        look.captionAlignment = Qt::AlignCenter;
        list->setDelegate(Delegate);
    }
    list->setMenuNode(Node);
}

void showMenulistWithBtn(ZqButton *btn, ZqMenulist *list)
{
    if (!btn || !list)
        return;
    // A button 20 high whose corner is at global (100, 50) opens the list at (100, 70).
    list->showMenulist(btn->mapToGlobal(QPoint(0, btn->height())));
}

void setBtnAtr(ZqButton *btn)
{
    if (!btn)
        return;
    btn->setElideMode(Qt::ElideRight);
    btn->setLeftPad(2);
    btn->setRightPad(40);
    btn->setTitleColor(Qt::white);
    btn->setTitleAlignment(Qt::AlignCenter);
    QFont font;
    font.setPixelSize(12);
    btn->setFont(font);
}

void attachMacroMenuList()
{
    setMacroNodeListener([](ZqTreeNode *node) { refreshMenuListData(macroMenuList, nullptr, node, 195); });
}

} // namespace OstrixAction

void resetMacroMenuList()
{
    // Detached before the delete, so a later rebuild cannot create the list again behind the
    // caller.
    OstrixAction::setMacroNodeListener({});
    delete macroMenuList;
    macroMenuList = nullptr;
}
