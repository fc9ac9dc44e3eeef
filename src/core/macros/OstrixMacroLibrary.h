// The macro library, process-wide: every macro (hidden ones included) in library order, and the
// tree of the displayed ones that the shared pop-up macro list shows. The pop-up list itself is
// the application's; it attaches through setMacroNodeListener.
#pragma once

#include "MacroInfo.h"
#include "ZqTreeNode.h"

#include <functional>
#include <memory>
#include <vector>

// All macros; the library owns them. The editor may append, remove and edit them in place and
// then calls OstrixAction::refreshMenuList.
extern std::vector<std::shared_ptr<MacroInfo>> macroListArrs;
// Children: one MenuInfo (MenuInfo::initWithMacroData) per displayed macro, in library order.
// Null until the first refreshMenuList.
extern std::unique_ptr<ZqTreeNode> macroNode;

// Empties the library, drops macroNode and detaches the listener (for tests).
void resetMacroLibrary();
