// The macro page's state without widgets: the chosen macro, the repeat mode and count, what its
// two buttons show, and how it fills from and saves into its copy of the button record.
#pragma once

#include "MenuInfo.h"
#include "OstrixRecords.h"

#include <QString>

class TKeyPageModel {
public:
    void setTmpBtnInfo(const BTN_INFO &info) { m_tmpBtnInfo = info; }
    const BTN_INFO &tmpBtnInfo() const { return m_tmpBtnInfo; }

    void fillSettingData();
    // An entry of the shared macro list.
    void chooseMacro(const MenuInfo &entry);
    // An entry of the repeat list; true when the repeat-count window is to open.
    bool chooseRepeat(const MenuInfo &entry);
    // The repeat-count window ended with OK.
    void setMacroCount(int count) { m_macroCount = count; }
    void saveData();

    int selMacroId() const { return m_selMacroId; }
    int macroType() const { return m_macroType; }
    int macroCount() const { return m_macroCount; }
    QString macroTitle() const { return m_macroTitle; }
    QString repeatTitle() const { return m_repeatTitle; }

private:
    BTN_INFO m_tmpBtnInfo{};
    int m_selMacroId = 0; // 0: none chosen
    int m_macroType = 0;
    int m_macroCount = 0;
    QString m_macroTitle;
    QString m_repeatTitle;
};
