/*
 * Moves one button record into the choices a page shows and back again. The record has to be set
 * with setTmpBtnInfo and the index with setBtnIndex before fillSettingData, which reads both.
 * After that, setChoice, chooseEntry and keyEvent change the pending choice alone, and the record
 * keeps its old assignment until saveData writes it.
 */
#include "SingleKeyPageModel.h"

#include "AssignText.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionLive.h"
#include "OstrixCatalogMenus.h"
#include "ZqKey.h"

namespace {
constexpr std::uint32_t kMouseTable = 1;
constexpr std::uint32_t kKeyboardTable = 2;
constexpr std::uint32_t kKindMouse = 1;
constexpr std::uint32_t kKindKey = 2;
} // namespace

void SingleKeyPageModel::fillSettingData()
{
    m_selMenuData.reset();
    m_selTitle.clear();
    m_newKeyText.clear();
    if (m_tmpBtnInfo.FuncTableId != kMouseTable && m_tmpBtnInfo.FuncTableId != kKeyboardTable) {
        m_choice = MouseFunction;
        m_selKeyCode = -1;
    } else {
        m_selKeyCode = static_cast<int>(m_tmpBtnInfo.KeyBit[0]);
        // MacroID holds the kind here, not a macro: 2 with KeyBit[0] 4 gives the keyboard choice
        // and key code 4, while 1 drops the code to -1.
        if (m_tmpBtnInfo.MacroID == kKindMouse) {
            m_choice = MouseFunction;
            m_selKeyCode = -1;
        } else {
            m_choice = KeyboardKey;
        }
        if (const MenuInfo *entry = OstrixAction::getMenuInfoByFunId(static_cast<int>(m_tmpBtnInfo.FuncID), singleMenuNode.get())) {
            m_selMenuData = *entry;
            m_selTitle = entry->titleStr;
        }
    }
    refreshOldKey();
}

void SingleKeyPageModel::refreshOldKey()
{
    const QString caption = OstrixAction::getBtnCaption(m_tmpBtnInfo, m_btnIndex);
    m_oldKeyText = caption == AssignText::localized("Disable") ? QString() : caption;
}

void SingleKeyPageModel::chooseEntry(const MenuInfo &entry)
{
    m_selMenuData = entry;
    m_selTitle = entry.titleStr;
}

bool SingleKeyPageModel::keyEvent(quint32 nativeScanCode, KeyCapture::Change change)
{
    if (m_choice != KeyboardKey)
        return false;
    // An event that yields no key leaves the last captured one in place but is still taken, so it
    // does not reach the ordinary handling.
    if (const std::optional<int> key = KeyCapture::capturedKey(nativeScanCode, change)) {
        m_selKeyCode = *key & 0xFFFF;
        const QString name = ZqKey::getStrByKeycode(m_selKeyCode);
        m_newKeyText = name.isNull() ? QString() : name;
    }
    return true;
}

void SingleKeyPageModel::saveData()
{
    if (m_choice == MouseFunction) {
        const MenuInfo entry = m_selMenuData.value_or(MenuInfo());
        const bool chosen = m_selMenuData.has_value();
        // With no entry chosen the function, table and key fields become 0; fillSettingData then
        // finds table 0 and shows the mouse choice with nothing selected.
        m_tmpBtnInfo.FuncID = chosen ? static_cast<std::uint32_t>(entry.functionID) : 0;
        m_tmpBtnInfo.FuncTableId = chosen ? static_cast<std::uint32_t>(entry.functionTableID) : 0;
        m_tmpBtnInfo.KeyBit = {static_cast<std::uint32_t>(chosen ? entry.KeyBit1 : 0), static_cast<std::uint32_t>(chosen ? entry.KeyBit2 : 0),
                               static_cast<std::uint32_t>(chosen ? entry.KeyBit3 : 0), static_cast<std::uint32_t>(chosen ? entry.KeyBit4 : 0)};
        m_tmpBtnInfo.MacroID = kKindMouse;
    } else {
        m_tmpBtnInfo.FuncID = kKeyboardTable;
        m_tmpBtnInfo.FuncTableId = kKeyboardTable;
        m_tmpBtnInfo.KeyBit[0] = static_cast<std::uint32_t>(m_selKeyCode);
        m_tmpBtnInfo.MacroID = kKindKey;
    }
}
