/*
 * Holds a macro assignment while it is edited. fillSettingData takes the macro id from MacroID,
 * the repeat mode from KeyBit[0] and the count from KeyBit[1]; the choose methods and
 * setMacroCount change those values, and saveData puts them back in the same places. The record
 * must be set before filling.
 */
#include "TKeyPageModel.h"

#include "AssignText.h"
#include "MacroBlockCodec.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionMacros.h"
#include "OstrixCatalogMenus.h"

namespace {

constexpr std::uint32_t kMacroFunction = 6;
constexpr int kFirstRepeatMode = 1;
constexpr int kRepeatCountEntry = 2;

QString shownName(const MacroInfo &macro)
{
    if (macro.nameStr.startsWith(QLatin1String(MacroBlockCodec::kGeneratedNamePrefix)))
        return AssignText::localized("MACRO KEY");
    return macro.nameStr;
}

} // namespace

void TKeyPageModel::fillSettingData()
{
    m_selMacroId = 0;
    m_macroType = 0;
    m_macroCount = 0;
    m_macroTitle.clear();
    m_repeatTitle.clear();
    // The fields are cleared first, so a button with another function shows an empty page instead
    // of the previous macro.
    if (m_tmpBtnInfo.FuncTableId != kMacroFunction)
        return;
    if (const MacroInfo *macro = OstrixAction::getMacroById(static_cast<int>(m_tmpBtnInfo.MacroID))) {
        m_selMacroId = macro->macroId;
        m_macroTitle = shownName(*macro);
    }
    m_macroType = static_cast<int>(m_tmpBtnInfo.KeyBit[0]);
    m_macroCount = static_cast<int>(m_tmpBtnInfo.KeyBit[1]);
    m_repeatTitle = OstrixAction::getMenuNameByFunTableId(m_macroType, repeatMenuNode.get());
}

void TKeyPageModel::chooseMacro(const MenuInfo &entry)
{
    m_selMacroId = entry.macroInfo->macroId;
    m_macroTitle = entry.titleStr.startsWith(QLatin1String(MacroBlockCodec::kGeneratedNamePrefix)) || entry.titleStr.isEmpty()
                       ? shownName(*entry.macroInfo)
                       : entry.titleStr;
    // A first choice gets repeat mode 1, as 0 means none was set; a mode already picked stays.
    if (m_macroType == 0) {
        m_macroType = kFirstRepeatMode;
        m_repeatTitle = OstrixAction::getMenuNameByFunTableId(kFirstRepeatMode, repeatMenuNode.get());
    }
}

bool TKeyPageModel::chooseRepeat(const MenuInfo &entry)
{
    m_repeatTitle = entry.titleStr;
    m_macroType = entry.functionTableID;
    // The mode comes from functionTableID, while functionID 2 only signals that a count must be
    // asked for; the old count stays until setMacroCount.
    return entry.functionID == kRepeatCountEntry;
}

void TKeyPageModel::saveData()
{
    m_tmpBtnInfo.FuncID = kMacroFunction;
    m_tmpBtnInfo.FuncTableId = kMacroFunction;
    m_tmpBtnInfo.KeyBit[0] = static_cast<std::uint32_t>(m_macroType);
    m_tmpBtnInfo.KeyBit[1] = static_cast<std::uint32_t>(m_macroCount);
    m_tmpBtnInfo.MacroID = static_cast<std::uint32_t>(m_selMacroId);
}
