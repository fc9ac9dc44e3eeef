// The function catalog: loading "MenuInfo.xml" from the support folder into the menus of
// OstrixCatalogMenus.h, localizing their titles, and the lookups by number. The pop-up lists
// that show the menus belong to the widget kit; the macro list of the file to the macro library.
#pragma once

#include "MenuInfo.h"
#include "OstrixRecords.h"
#include "ZqTreeNode.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <optional>

namespace OstrixAction {

inline constexpr char kMenuInfoFileName[] = "MenuInfo.xml";

// The catalog file in the support folder (getSysPath).
QString getMenuInfoPath();

// Loads the whole catalog: empties the macro library, installs the shipped file into the support
// folder when it is missing there, then reads the first element of each menu name (and
// "MacroList") under the root. A missing or unparsable file changes no menu.
void initMenuList();

// The document the catalog file's bytes hold, for a save. When they are the very bytes the last
// initMenuList read, what that load made of them: its document (handed out once, so a save that
// finds the file unchanged edits it instead of parsing the file again), or nothing when they
// were not XML. Other bytes are parsed (path names the file in the messages).
std::optional<QDomDocument> catalogDocumentFor(const QByteArray &bytes, const QString &path);

// Each replaces its menu with the "Item" children of the element; all but the level menu
// localize their titles.
void initMacroInsertMenulist(const QDomElement &element);
void initKeyAssignMenulist(const QDomElement &element);
void initSingleMenulist(const QDomElement &element);
void initRepeatMenulist(const QDomElement &element);
void initSensitivityMenulist(const QDomElement &element);
void initLevelMenulist(const QDomElement &element);

// Appends one entry per direct "Item" child of SelElem to root; then, when IsTooltip is set,
// localizes the titles of root's children.
void initMenuPro(ZqTreeNode *root, const QDomElement &SelElem, bool IsTooltip);
// A new node with the MenuInfo read from the element's attributes, appended to ParNode.
// Returns nullptr (and reads nothing) without a parent.
ZqTreeNode *addNodeByEle(const QDomElement &element, ZqTreeNode *ParNode);
// Every child whose entry has a toolTipTag with a non-empty text gets that text as title. The
// texts come from sysTooltip, or the shared tooltip manager while sysTooltip is not set.
void initNodeTooltip(ZqTreeNode *root);

// Lookups: the first direct child of the node that matches; nullptr / a null QString for an
// absent node or no match. The pointers stay valid until the menu is loaded again.
MenuInfo *getMenuInfoByFunId(int funId, ZqTreeNode *ParNode);
MenuInfo *getMenuInfoByFunTableId(int funTableId, ZqTreeNode *ParNode);
QString getMenuNameByFunId(int funId, ZqTreeNode *ParNode);
QString getMenuNameByFunTableId(int funTableId, ZqTreeNode *ParNode);
// In singleMenuNode by functionID.
MenuInfo *getSingleById(int funId);
// In singleMenuNode: functionTableID = FuncTableId and KeyBit1..4 = KeyBit[0..3]; FuncID is
// not compared.
MenuInfo *getSingleByBtnInfo(const BTN_INFO &btnInfo);
// In macroInsertMenuNode by functionID.
MenuInfo *getMacroMenuByFunid(int funId);
QString getMacroMenuNameById(int funId);

} // namespace OstrixAction
