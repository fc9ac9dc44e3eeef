// The macro library's operations: loading the "MacroList" of the catalog file, lookups,
// naming and numbering, adding, rebuilding the displayed list and writing the list back.
// Recording and editing steps are the editor's; the firmware form is the macro codec's.
#pragma once

#include "MacroInfo.h"
#include "ZqTreeNode.h"

#include <QDomElement>
#include <QString>

#include <functional>

namespace OstrixAction {

// At most this many displayed macros (hidden ones not counted).
inline constexpr int kMaxDisplayedMacros = 100;

// Appends one macro per "Item" child of the "MacroList" element, in document order.
void initMacroList(const QDomElement &element);
// Appends the macro of one "Item" element (attributes "title", "MacroID"; children
// "LoopTime" and "KeyItem" with "keyCode", "keyFlag", "delay"). Numbers read with leading-digit
// parsing; absent ones read as 0. Returns the new macro.
MacroInfo *addMacroInfoByEle(const QDomElement &element);

// First macro in library order (hidden ones included) with that number / exactly that name.
MacroInfo *getMacroById(int macroId);
MacroInfo *getMacroByName(const QString &name);
// Its name, or a null QString when there is no such macro.
QString getMacroNameById(int macroId);

// One more than the largest number of any macro; 1 when none is above 0. Should the largest
// number be the int maximum, the smallest positive number not in use.
int getNewMacorId();
// False when a displayed macro (a child of macroNode as last refreshed) has exactly this name.
bool checkMacroName(const QString &name);
// "NewMacro_1", or "NewMacro_%d" with the first of 2, 3, ... that checkMacroName accepts.
QString getNewMacroName();

// A new empty macro with the next number, appended to the library; nullptr (and no change)
// when macroNode already holds kMaxDisplayedMacros entries. The displayed list is not rebuilt.
MacroInfo *addMacorByName(const QString &name);

// Rebuilds macroNode from the library (created on first use), then tells the listener.
void refreshMenuList();
// Called with macroNode at the end of every refreshMenuList: the shared pop-up macro list
// attaches here (created with the list style and width 195 on the first call, then handed the
// node again each time). An empty function detaches.
using MacroNodeListener = std::function<void(ZqTreeNode *macroNode)>;
void setMacroNodeListener(MacroNodeListener listener);

// Writes the displayed macros into the "MacroList" of the catalog file, keeping every other
// part of the document, pretty-printed and atomically. Nothing is written when the file cannot
// be read or has no "MacroList"; a failed write leaves the old file. Returns whether the file
// now holds the macros (every failure is logged).
bool saveMenuList();

} // namespace OstrixAction
