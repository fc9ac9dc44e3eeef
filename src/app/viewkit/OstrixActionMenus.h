// The pop-up list operations of OstrixAction: creating and styling a list over a tree node,
// opening it under a button, the look of the buttons that open lists, and the shared list of
// the macro library, which follows the library's rebuilds.
#pragma once

#include "ZqMenulist.h"

class ZqButton;
class ZqTreeNode;

namespace OstrixAction {

// Nothing for a null Node. When list is null, creates the list (owned by the caller, who keeps
// it in list) over Node with the suite's dark style, Delegate and Width; then, every time,
// hands Node to the list so it shows Node's current children.
void refreshMenuListData(ZqMenulist *&list, ZqMenulistDelegate *Delegate, ZqTreeNode *Node, int Width);

// Opens list with its top-left corner at the lower-left corner of btn.
void showMenulistWithBtn(ZqButton *btn, ZqMenulist *list);

// The look of a button that opens a list: title elided at the end, insets 2 and 40, white,
// centred, system font 12.
void setBtnAtr(ZqButton *btn);

// Makes the macro library's rebuilds create (width 195) and refresh macroMenuList. Idempotent;
// the application calls it at start-up before the first refreshMenuList.
void attachMacroMenuList();

} // namespace OstrixAction

// The shared pop-up list of the displayed macros; null until the first refreshMenuList after
// attachMacroMenuList. Lives until the process ends.
extern ZqMenulist *macroMenuList;
// Deletes macroMenuList and detaches it (tests).
void resetMacroMenuList();
