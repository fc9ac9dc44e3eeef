// Storage of the macro library.
#include "OstrixMacroLibrary.h"

#include "OstrixActionMacros.h"

std::vector<std::shared_ptr<MacroInfo>> macroListArrs;
std::unique_ptr<ZqTreeNode> macroNode;

void resetMacroLibrary()
{
    macroListArrs.clear();
    // Without a node, checkMacroName accepts every name until refreshMenuList builds a new one.
    macroNode.reset();
    OstrixAction::setMacroNodeListener(nullptr);
}
