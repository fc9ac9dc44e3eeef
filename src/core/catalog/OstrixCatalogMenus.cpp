// Storage of the catalog menus.
#include "OstrixCatalogMenus.h"

// Holds one owning root pointer per catalog menu; all start null, and resetCatalogMenus returns
// them to null, freeing each tree and ending the use of raw pointers into it.
std::unique_ptr<ZqTreeNode> macroInsertMenuNode;
std::unique_ptr<ZqTreeNode> keyAssignMenuNode;
std::unique_ptr<ZqTreeNode> singleMenuNode;
std::unique_ptr<ZqTreeNode> repeatMenuNode;
std::unique_ptr<ZqTreeNode> sensitivityMenuNode;
std::unique_ptr<ZqTreeNode> levelMenuNode;

void resetCatalogMenus()
{
    macroInsertMenuNode.reset();
    keyAssignMenuNode.reset();
    singleMenuNode.reset();
    repeatMenuNode.reset();
    sensitivityMenuNode.reset();
    levelMenuNode.reset();
}
