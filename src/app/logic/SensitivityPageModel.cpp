/*
 * Holds a working copy of one button record and turns it into what the sensitivity page shows,
 * then back. The record is set first, fillSettingData unpacks it, the setters edit the values and
 * saveData packs them again. Until saveData runs, edits stay out of the record.
 */
#include "SensitivityPageModel.h"

#include "OstrixActionCatalog.h"
#include "OstrixCatalogMenus.h"

namespace {
constexpr int kDpiShift = 1;
constexpr int kDpiLock = 4;
} // namespace

// Both limits are accepted: 2 and 163 stay, while 0 or 164 opens as 64.
int SensitivityPageModel::openedValue(std::uint32_t stored)
{
    return stored < kMinValue || stored > kMaxValue ? kFallbackValue : static_cast<int>(stored);
}

void SensitivityPageModel::chooseEntry(const MenuInfo &entry)
{
    m_selMenuInfo = entry;
    m_selTitle = entry.titleStr;
    m_showsXYPart = entry.functionID == kDpiShift;
    m_showsLevelSettingBtn = entry.functionID != kDpiShift && entry.functionID != kDpiLock;
}

void SensitivityPageModel::fillSettingData()
{
    if (const MenuInfo *entry = OstrixAction::getMenuInfoByFunId(static_cast<int>(m_tmpBtnInfo.FuncID), sensitivityMenuNode.get())) {
        chooseEntry(*entry);
    } else {
        m_selMenuInfo.reset();
        m_selTitle.clear();
        m_showsXYPart = false;
        m_showsLevelSettingBtn = true;
    }
    const int x = openedValue(m_tmpBtnInfo.KeyBit[0]);
    const int y = openedValue(m_tmpBtnInfo.KeyBit[1]);
    // The comparison uses the opened values, so stored 0 and 64 both open as 64 and show as one
    // common value.
    if (x == y) {
        m_enableXY = false;
        m_common = x;
    } else {
        m_enableXY = true;
        m_x = x;
        m_y = y;
    }
}

void SensitivityPageModel::setEnableXY(bool on)
{
    if (on == m_enableXY)
        return;
    m_enableXY = on;
    if (on) {
        // Turning off keeps X alone: X 80 and Y 120 become a common 80.
        m_y = m_common;
        m_x = m_common;
    } else {
        m_common = m_x;
    }
}

void SensitivityPageModel::setXValue(int value)
{
    if (m_enableXY)
        m_x = value;
    else
        m_common = value;
}

void SensitivityPageModel::setYValue(int value)
{
    if (m_enableXY)
        m_y = value;
    else
        m_common = value;
}

void SensitivityPageModel::saveData()
{
    // Without a chosen entry, a default MenuInfo supplies both function numbers.
    const MenuInfo entry = m_selMenuInfo.value_or(MenuInfo());
    m_tmpBtnInfo.FuncID = static_cast<std::uint32_t>(entry.functionID);
    m_tmpBtnInfo.FuncTableId = static_cast<std::uint32_t>(entry.functionTableID);
    m_tmpBtnInfo.KeyBit[0] = static_cast<std::uint32_t>(xValue());
    m_tmpBtnInfo.KeyBit[1] = static_cast<std::uint32_t>(yValue());
}
