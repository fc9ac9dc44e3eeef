// The catalog's menus, process-wide: one root node per menu of "MenuInfo.xml", its children the
// entries in file order, each holding a MenuInfo. Null until the menu was loaded; a process that
// never loads the catalog (the agent) finds nothing in any of them.
#pragma once

#include "ZqTreeNode.h"

#include <memory>

extern std::unique_ptr<ZqTreeNode> macroInsertMenuNode; // "MacroInsertMenu"
extern std::unique_ptr<ZqTreeNode> keyAssignMenuNode;   // "KeyAssignMenu"
extern std::unique_ptr<ZqTreeNode> singleMenuNode;      // "SingleMenu"
extern std::unique_ptr<ZqTreeNode> repeatMenuNode;      // "MacroRepeatMenu"
extern std::unique_ptr<ZqTreeNode> sensitivityMenuNode; // "SensitivityMenu"
extern std::unique_ptr<ZqTreeNode> levelMenuNode;       // "LevelMenu"

// Drops every menu (for tests).
void resetCatalogMenus();
